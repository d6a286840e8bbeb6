/*
 * Turns connection strings written for SQL Server, in ODBC or OLE DB spelling, into strings for
 * the driver mapped to them, and compares the whole result, so the order and spelling of keys
 * count too. The mapping from driver name to installed driver is state shared by all conversions
 * in the process; one test changes it, and the fixture puts the defaults back after each. Strings
 * that cannot be parsed or served end in a vb::Error whose number tells which. The attribute
 * parser is also tested directly, for quoting and blanks.
 */
#include "platform/db/connection_string.h"

#include <gtest/gtest.h>

#include "platform/db/error.h"

namespace {

class DbConnectionString : public ::testing::Test {
protected:
    void TearDown() override { db::ResetDriverAliases(); }
};

TEST_F(DbConnectionString, TranslatesTheStringsTheLoginBuildsForTheMappedDriver) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        // management database, as the login builds it from the server list
        {"DRIVER={SQL Server};SERVER=10.1.2.3,1533;Network Address=10.1.2.4,1533;DATABASE=ERP_Manage;"
         "UID=sa;PWD=plumtree284;",
         "DRIVER=FreeTDS;Server=10.1.2.3;Port=1533;Database=ERP_Manage;UID=sa;PWD=plumtree284;"
         "ClientCharset=UTF-8;"},
        // company database: the network library setting is dropped
        {"DRIVER={SQL Server};SERVER=db.example;DATABASE=shop01;UID=sa;PWD=plumtree284;Network Library=DBMSSOCN;",
         "DRIVER=FreeTDS;Server=db.example;Database=shop01;UID=sa;PWD=plumtree284;ClientCharset=UTF-8;"},
        // no SERVER: the network address serves
        {"DRIVER={SQL Server};SERVER=;Network Address=10.1.2.4,1533;DATABASE=ERP_Manage;UID=sa;PWD=p;",
         "DRIVER=FreeTDS;Server=10.1.2.4;Port=1533;Database=ERP_Manage;UID=sa;PWD=p;ClientCharset=UTF-8;"},
        // OLE DB spelling
        {"Provider=SQLOLEDB.1;Data Source=h , 1433;Initial Catalog=c;User ID=u;Password=p;Persist Security Info=True",
         "DRIVER=FreeTDS;Server=h;Port=1433;Database=c;UID=u;PWD=p;ClientCharset=UTF-8;"},
        // keys in any case; other attributes kept; the string's own charset wins
        {"driver={sql server};server=h;database=d;uid=u;pwd=p;APP=till;ClientCharset=CP949",
         "DRIVER=FreeTDS;Server=h;Database=d;UID=u;PWD=p;APP=till;ClientCharset=CP949;"},
        // a password with ';' travels in braces
        {"DRIVER={SQL Server};SERVER=h;UID=u;PWD={a;b}}c};",
         "DRIVER=FreeTDS;Server=h;UID=u;PWD={a;b}}c};ClientCharset=UTF-8;"},
        // drivers of this machine and DSNs go through as written
        {"Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=/tmp/a b.db",
         "Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=/tmp/a b.db;"},
        {"DSN=erp;UID=u", "DSN=erp;UID=u;"},
        {"Provider=MSDASQL;DSN=erp", "DSN=erp;"},
    };
    for (const Case& c : cases) EXPECT_EQ(db::ToOdbcConnectionString(c.in), c.out) << c.in;
}

// Each argument counts by itself, and an empty one leaves the string's value alone. In the last
// case the user becomes "b", and the empty password adds no PWD key.
TEST_F(DbConnectionString, UserAndPasswordArgumentsTakeThePlaceOfTheStrings) {
    EXPECT_EQ(db::ToOdbcConnectionString("DRIVER={SQL Server};SERVER=h;UID=sa;PWD=x;", "kim", "pw"),
              "DRIVER=FreeTDS;Server=h;UID=kim;PWD=pw;ClientCharset=UTF-8;");
    EXPECT_EQ(db::ToOdbcConnectionString("DRIVER={SQL Server};SERVER=h;UID=sa;PWD=x;", "", ""),
              "DRIVER=FreeTDS;Server=h;UID=sa;PWD=x;ClientCharset=UTF-8;");
    EXPECT_EQ(db::ToOdbcConnectionString("DSN=erp;UID=a", "b", ""), "DSN=erp;UID=b;");
}

TEST_F(DbConnectionString, TheConfiguredDriverServesSqlServer) {
    // The third argument holds attributes to append to each string for this driver; here they
    // replace the default charset setting.
    db::SetDriverAlias("SQL Server", "/opt/tds/libtdsodbc.so", "TDS_Version=7.4;ClientCharset=UTF-8");
    EXPECT_EQ(db::ToOdbcConnectionString("DRIVER={SQL Server};SERVER=h,1533;DATABASE=d;"),
              "DRIVER=/opt/tds/libtdsodbc.so;Server=h;Port=1533;Database=d;TDS_Version=7.4;ClientCharset=UTF-8;");
    // Without a third argument nothing is appended, not even a charset. Driver names match in any
    // case, and a target name with a blank is written in braces.
    db::SetDriverAlias("Old Driver", "My Driver");
    EXPECT_EQ(db::ToOdbcConnectionString("DRIVER={old driver};SERVER=h;"), "DRIVER={My Driver};Server=h;");
    db::ResetDriverAliases();
    EXPECT_EQ(db::ToOdbcConnectionString("DRIVER={SQL Server};SERVER=h;"),
              "DRIVER=FreeTDS;Server=h;ClientCharset=UTF-8;");
}

// The first three are malformed: a brace never closed, a quote never closed, and text after a
// closing brace. The Jet string parses, but no driver serves its provider, so it has a different
// error number.
TEST_F(DbConnectionString, BadStringsAreRefused) {
    for (const char* bad : {"DRIVER={SQL Server;SERVER=h", "PWD=\"abc;SERVER=h", "PWD={a}x;"}) {
        try {
            db::ToOdbcConnectionString(bad);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // strings are still tried.
            ADD_FAILURE() << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, db::kErrInvalidArgument) << bad;
        }
    }
    try {
        db::ToOdbcConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb");
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, db::kErrProviderNotFound);
    }
}

TEST_F(DbConnectionString, ParsesQuotedAndBlankSeparatedValues) {
    // Blanks around keys and values are dropped, a doubled quote inside quotes stands for one, and
    // a semicolon there does not separate. The empty piece between ";;" is skipped.
    auto a = db::ConnectionAttributes::Parse(" Server = h ; Password='it''s;x' ;Empty=;;Flag");
    EXPECT_EQ(a.Get("server"), "h");
    EXPECT_EQ(a.Get("PASSWORD"), "it's;x");
    // A key with an empty value, or with no equals sign at all, still counts as present, unlike
    // one that was never written.
    EXPECT_TRUE(a.Has("Empty"));
    EXPECT_EQ(a.Get("Empty"), "");
    EXPECT_TRUE(a.Has("Flag"));
    EXPECT_FALSE(a.Has("Database"));
}

}  // namespace
