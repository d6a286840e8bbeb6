#pragma once
// Connection strings as the program writes them, ODBC style
// ("DRIVER={SQL Server};SERVER=host,1533;DATABASE=x;UID=u;PWD=p;") or OLE DB
// style ("Provider=SQLOLEDB;Data Source=host;Initial Catalog=x;User ID=u;
// Password=p;"), and their translation for the ODBC driver that serves a
// Windows driver name on this machine.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

// The attributes of a connection string in their order; keys compare
// without regard to letter case. Values may be written in braces ({a;b}) or
// quotes ("a;b", 'a;b') to hold ';'.
class ConnectionAttributes {
public:
    ConnectionAttributes() = default;
    // Throws db::Error 3001 for an unterminated brace or quote.
    static ConnectionAttributes Parse(std::string_view text);

    bool Has(std::string_view key) const;
    // The value of the first attribute named key, "" when there is none.
    std::string Get(std::string_view key) const;
    // The value of the first of several synonyms that is present.
    std::string GetAny(std::initializer_list<std::string_view> keys) const;
    // Replaces the first attribute named key (removing later ones), or appends it.
    void Set(std::string_view key, std::string value);
    void Remove(std::string_view key);

    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }
    // ODBC syntax: "key=value;" for each attribute, a value in braces when it
    // holds ';', '{', '}' or surrounding blanks.
    std::string ToString() const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// Names the ODBC driver (as registered in odbcinst.ini, or a driver file's
// path) that serves a Windows driver name, with attributes that driver needs
// (e.g. "ClientCharset=UTF-8"). A connection string whose DRIVER names
// `name` (any letter case), or whose Provider is the SQL Server OLE DB
// provider (for name "SQL Server"), is translated for that driver. Until the
// configuration says otherwise, "SQL Server" is served by "FreeTDS" with
// "ClientCharset=UTF-8".
void SetDriverAlias(std::string name, std::string driver, std::string attributes = {});
// Back to the built-in mapping.
void ResetDriverAliases();

// The ODBC connection string for SQLDriverConnect. For a driver name that has
// an alias: DRIVER becomes the mapped driver; SERVER (or Data Source, or,
// when those are empty, Address/Network Address) becomes Server, with a
// ",port" suffix split into Port; Initial Catalog becomes Database; User
// ID/Password become UID/PWD; the Windows network-library settings are
// dropped (this side speaks TCP); the alias's attributes are added unless the
// string sets them. Other strings go through unchanged (ODBC drivers, DSNs).
// `user` and `password`, when not empty, take the place of UID and PWD.
// Throws db::Error 3706 for an OLE DB provider other than SQL Server's or
// the ODBC provider.
std::string ToOdbcConnectionString(std::string_view connectionString, std::string_view user = {},
                                   std::string_view password = {});

}  // namespace db
