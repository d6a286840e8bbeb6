/*
 * Reads connection strings into ordered key and value pairs, writes them back, and translates them
 * for the ODBC driver that serves a Windows driver name. ToOdbcConnectionString parses the text,
 * settles the driver name and looks it up in a process-wide alias table. With an alias it builds a
 * fresh attribute list from the synonyms it knows; without one it only applies the login
 * arguments. The alias table is guarded by its own mutex, while ConnectionAttributes has no
 * locking.
 */
#include "platform/db/connection_string.h"

#include <map>
#include <mutex>

#include "platform/db/error.h"

namespace db {
namespace {

// Changes only ASCII letters, so key comparison doesn't depend on the locale and bytes of UTF-8
// text pass unchanged.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool SameKey(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Malformed(std::string_view what) { RaiseMalformedConnectionString(std::string(what)); }

struct Alias {
    std::string driver;
    std::string attributes;
};

struct AliasTable {
    std::mutex mutex;
    std::map<std::string, Alias> byName;  // upper-cased Windows driver name
    AliasTable() { Reset(); }
    // Takes no lock itself: the constructor runs before the table is shared, and
    // ResetDriverAliases holds the mutex. Keys must be stored upper-cased and trimmed, because
    // FindAlias looks them up in that form.
    void Reset() {
        byName.clear();
        byName["SQL SERVER"] = {"FreeTDS", "ClientCharset=UTF-8"};
    }
};

AliasTable& Aliases() {
    static AliasTable table;
    return table;
}

bool FindAlias(std::string_view name, Alias& out) {
    AliasTable& t = Aliases();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(Upper(Trim(name)));
    if (it == t.byName.end()) return false;
    // Copied while the lock is held, so the caller's alias stays valid if the table changes
    // afterwards.
    out = it->second;
    return true;
}

bool IsSqlServerProvider(std::string_view provider) {
    std::string p = Upper(Trim(provider));
    // Compares prefixes, so versioned names such as "SQLOLEDB.1" or "SQLNCLI11" match too.
    return p.rfind("SQLOLEDB", 0) == 0 || p.rfind("SQLNCLI", 0) == 0 || p.rfind("MSOLEDBSQL", 0) == 0;
}

bool IsOdbcProvider(std::string_view provider) { return Upper(Trim(provider)).rfind("MSDASQL", 0) == 0; }

}  // namespace

// Walks the text once, one attribute per turn of the loop. For "A=1; B={x;y};C" the pairs are A
// with "1", B with "x;y" and C with an empty value. Duplicate keys are all kept, in order.
ConnectionAttributes ConnectionAttributes::Parse(std::string_view text) {
    ConnectionAttributes out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        // key: up to '=' or ';'
        size_t keyStart = i;
        while (i < n && text[i] != '=' && text[i] != ';') ++i;
        std::string_view key = Trim(text.substr(keyStart, i - keyStart));
        // A key without '=' is kept with an empty value; an empty piece, as between the two
        // semicolons of "a=1;;b=2", is skipped.
        if (i >= n || text[i] == ';') {
            if (!key.empty()) out.pairs_.emplace_back(std::string(key), std::string());
            ++i;
            continue;
        }
        ++i;  // '='
        while (i < n && IsBlank(text[i])) ++i;
        std::string value;
        if (i < n && (text[i] == '{' || text[i] == '"' || text[i] == '\'')) {
            const char close = text[i] == '{' ? '}' : text[i];
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == close) {
                    // The closing character written twice stands for itself, so {a}}b} gives the
                    // value a}b and the scan goes on to the single brace.
                    if (i + 1 < n && text[i + 1] == close) {  // doubled: a literal
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed) Malformed("unterminated value of " + std::string(key));
            // Only blanks may stand between the closing quote or brace and the next ';', so {a}b;
            // is rejected instead of losing the b.
            while (i < n && text[i] != ';') {
                if (!IsBlank(text[i])) Malformed("text after the quoted value of " + std::string(key));
                ++i;
            }
        } else {
            size_t valueStart = i;
            while (i < n && text[i] != ';') ++i;
            value = std::string(Trim(text.substr(valueStart, i - valueStart)));
        }
        ++i;  // ';' or past the end
        // A value without a key, as in "=x;", is dropped here.
        if (!key.empty()) out.pairs_.emplace_back(std::string(key), std::move(value));
    }
    return out;
}

bool ConnectionAttributes::Has(std::string_view key) const {
    for (const auto& [k, v] : pairs_)
        if (SameKey(k, key)) return true;
    return false;
}

std::string ConnectionAttributes::Get(std::string_view key) const {
    for (const auto& [k, v] : pairs_)
        if (SameKey(k, key)) return v;
    return {};
}

// Presence decides, not content: a synonym that is present but empty ends the search and gives "".
std::string ConnectionAttributes::GetAny(std::initializer_list<std::string_view> keys) const {
    for (std::string_view key : keys)
        if (Has(key)) return Get(key);
    return {};
}

// The first match keeps its place in the order and takes the new value; later duplicates are
// erased, so Get and ToString agree on one value.
void ConnectionAttributes::Set(std::string_view key, std::string value) {
    bool done = false;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (SameKey(it->first, key)) {
            if (!done) {
                it->second = value;
                done = true;
                ++it;
            } else {
                it = pairs_.erase(it);
            }
        } else {
            ++it;
        }
    }
    if (!done) pairs_.emplace_back(std::string(key), std::move(value));
}

void ConnectionAttributes::Remove(std::string_view key) {
    std::erase_if(pairs_, [&](const auto& p) { return SameKey(p.first, key); });
}

std::string ConnectionAttributes::ToString() const {
    std::string out;
    for (const auto& [k, v] : pairs_) {
        // Braces keep the value whole when Parse reads it again: a bare ';' would end it and outer
        // blanks would be trimmed. A driver name with a space is braced as well, giving
        // DRIVER={SQL Server}.
        bool brace = v.find_first_of(";{}") != std::string::npos ||
                     (!v.empty() && (IsBlank(v.front()) || IsBlank(v.back()))) ||
                     (SameKey(k, "DRIVER") && v.find(' ') != std::string::npos);
        out += k;
        out += '=';
        if (brace) {
            out += '{';
            for (char c : v) {
                out += c;
                // A closing brace inside the value is doubled, so a}b is written {a}}b}, which
                // Parse turns back into a}b.
                if (c == '}') out += '}';
            }
            out += '}';
        } else {
            out += v;
        }
        out += ';';
    }
    return out;
}

void SetDriverAlias(std::string name, std::string driver, std::string attributes) {
    AliasTable& t = Aliases();
    std::lock_guard lock(t.mutex);
    t.byName[Upper(Trim(name))] = {std::move(driver), std::move(attributes)};
}

void ResetDriverAliases() {
    AliasTable& t = Aliases();
    std::lock_guard lock(t.mutex);
    t.Reset();
}

std::string ToOdbcConnectionString(std::string_view connectionString, std::string_view user,
                                   std::string_view password) {
    ConnectionAttributes in = ConnectionAttributes::Parse(connectionString);

    std::string driverName;
    // Provider is looked at before DRIVER: a SQL Server provider fixes the driver name whatever
    // DRIVER says, and the ODBC provider leaves the choice to DRIVER. Provider is then removed, so
    // it doesn't reach the ODBC driver.
    if (in.Has("Provider")) {
        std::string provider = in.Get("Provider");
        if (IsSqlServerProvider(provider)) {
            driverName = "SQL Server";
        } else if (IsOdbcProvider(provider)) {
            driverName = in.Get("DRIVER");
        } else {
            Raise(kErrProviderNotFound);
        }
        in.Remove("Provider");
    } else {
        driverName = in.Get("DRIVER");
    }

    Alias alias;
    if (driverName.empty() || !FindAlias(driverName, alias)) {
        // An ODBC driver or DSN of this machine: only the login arguments apply.
        if (!user.empty()) in.Set("UID", std::string(user));
        if (!password.empty()) in.Set("PWD", std::string(password));
        return in.ToString();
    }

    // Built from scratch, so that each setting appears once under the name used here. With the
    // built-in alias, "DRIVER={SQL Server};SERVER=host,1533;DATABASE=x;" becomes
    // "DRIVER=FreeTDS;Server=host;Port=1533;Database=x;ClientCharset=UTF-8;".
    ConnectionAttributes out;
    out.Set("DRIVER", alias.driver);

    std::string server = in.GetAny({"SERVER", "Data Source"});
    // GetAny stops at a SERVER that is present but blank, so the address keys need this second
    // look.
    if (Trim(server).empty()) server = in.GetAny({"Address", "Addr", "Network Address"});
    std::string port;
    // Splits at the last comma: "host,1533" gives server "host" and port "1533".
    if (size_t comma = server.rfind(','); comma != std::string::npos) {
        port = std::string(Trim(std::string_view(server).substr(comma + 1)));
        server = std::string(Trim(std::string_view(server).substr(0, comma)));
    }
    out.Set("Server", std::string(Trim(server)));
    // An explicit Port attribute wins over the suffix of the server name.
    if (in.Has("Port")) port = in.Get("Port");
    if (!port.empty()) out.Set("Port", port);

    std::string database = in.GetAny({"DATABASE", "Initial Catalog"});
    if (!database.empty()) out.Set("Database", database);
    std::string uid = user.empty() ? in.GetAny({"UID", "User ID"}) : std::string(user);
    if (!uid.empty()) out.Set("UID", uid);
    std::string pwd = password.empty() ? in.GetAny({"PWD", "Password"}) : std::string(password);
    if (!pwd.empty()) out.Set("PWD", pwd);

    // clang-format off
    static const std::string_view kConsumedOrDropped[] = {
        "DRIVER", "SERVER", "Data Source", "Address", "Addr", "Network Address", "Port",
        "DATABASE", "Initial Catalog", "UID", "User ID", "PWD", "Password",
        "Network Library", "Network", "Net", "Persist Security Info"};
    // clang-format on
    for (const auto& [k, v] : in.Pairs()) {
        bool skip = false;
        for (std::string_view d : kConsumedOrDropped)
            if (SameKey(k, d)) skip = true;
        // Attributes not handled above pass through in their order; of duplicates the first is
        // kept, as Get would choose.
        if (!skip && !out.Has(k)) out.Set(k, v);
    }
    // Added last and only where missing, so a ClientCharset in the connection string overrides the
    // alias's own.
    const ConnectionAttributes extra = ConnectionAttributes::Parse(alias.attributes);
    for (const auto& [k, v] : extra.Pairs())
        if (!out.Has(k)) out.Set(k, v);
    return out.ToString();
}

}  // namespace db
