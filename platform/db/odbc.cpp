#include "platform/db/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/db/connection_string.h"
#include "platform/db/error.h"

namespace db {
namespace {

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

struct Diagnostic {
    std::string state;
    long native = 0;
    std::string message;
};

// The first error record of a handle (a warning record only when there is
// nothing else).
Diagnostic ReadDiagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    Diagnostic first;
    bool haveFirst = false;
    for (SQLSMALLINT rec = 1;; ++rec) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLCHAR> text(1024);
        SQLSMALLINT len = 0;
        SQLRETURN rc =
            SQLGetDiagRec(type, handle, rec, state, &native, text.data(), static_cast<SQLSMALLINT>(text.size()), &len);
        if (rc == SQL_SUCCESS_WITH_INFO && len >= static_cast<SQLSMALLINT>(text.size())) {
            text.resize(static_cast<size_t>(len) + 1);
            rc = SQLGetDiagRec(type, handle, rec, state, &native, text.data(), static_cast<SQLSMALLINT>(text.size()),
                               &len);
        }
        if (!Ok(rc)) break;
        Diagnostic d;
        d.state = reinterpret_cast<const char*>(state);
        d.native = native;
        d.message.assign(reinterpret_cast<const char*>(text.data()),
                         std::min(static_cast<size_t>(len), text.size() - 1));
        if (d.state.rfind("01", 0) != 0) return d;
        if (!haveFirst) {
            first = d;
            haveFirst = true;
        }
    }
    return first;
}

[[noreturn]] void FailWith(SQLSMALLINT type, SQLHANDLE handle, bool onOpen, const char* what) {
    Diagnostic d = ReadDiagnostic(type, handle);
    if (d.message.empty()) d.message = std::string("[ODBC] ") + what + " failed";
    if (d.state.empty()) d.state = "HY000";
    std::string description = d.message + " (SQLSTATE " + d.state + ")";
    throw Error(ErrorNumberForSqlState(d.state, onOpen), std::move(description), d.state, d.native);
}

SQLHENV Environment() {
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            throw Error(kErrGeneralFailure, "[ODBC] the driver manager cannot be used");
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

// The drivers read a statement's text up to its first NUL whatever length
// they are given: a text value holding one would be stored cut at it (or the
// statement fail as unreadable). Such a statement is refused before it is
// sent, naming the value (its NULs shown as "\0").
void RefuseNul(const std::string& sql) {
    const size_t nul = sql.find('\0');
    if (nul == std::string::npos) return;
    // The literal around the NUL: from the apostrophe that opens it to the
    // one that closes it ('' inside is one apostrophe of the value).
    size_t open = std::string::npos;
    for (size_t i = 0; i < nul; ++i) {
        if (sql[i] != '\'') continue;
        if (open == std::string::npos)
            open = i;
        else if (i + 1 < nul && sql[i + 1] == '\'')
            ++i;
        else
            open = std::string::npos;
    }
    size_t from = open == std::string::npos ? (nul > 40 ? nul - 40 : 0) : open;
    size_t to = nul + 1;
    if (open != std::string::npos) {
        for (; to < sql.size(); ++to) {
            if (sql[to] != '\'') continue;
            if (to + 1 < sql.size() && sql[to + 1] == '\'') {
                ++to;
                continue;
            }
            ++to;
            break;
        }
    }
    std::string value;
    for (size_t i = from; i < to && i < sql.size(); ++i) value += sql[i] == '\0' ? std::string("\\0") : std::string(1, sql[i]);
    throw Error(kErrCantConvertValue, "the database cannot take a NUL character in a statement: " + value);
}

class Statement {
public:
    explicit Statement(SQLHDBC dbc) {
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h_))) FailWith(SQL_HANDLE_DBC, dbc, false, "SQLAllocHandle");
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, h_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[noreturn]] void Fail(const char* what) const { FailWith(SQL_HANDLE_STMT, h_, false, what); }

    // Sets the time limit and runs the text. A driver that has no time limit
    // refuses the attribute; the statement then runs without one.
    void Run(const std::string& sql, int timeoutSeconds) {
        RefuseNul(sql);
        SQLSetStmtAttr(h_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)),
                       0);
        SQLRETURN rc = SQLExecDirect(h_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                                     static_cast<SQLINTEGER>(sql.size()));
        if (!Ok(rc) && rc != SQL_NO_DATA) Fail("SQLExecDirect");
    }

    SQLSMALLINT ColumnCount() {
        SQLSMALLINT n = 0;
        if (!Ok(SQLNumResultCols(h_, &n))) Fail("SQLNumResultCols");
        return n;
    }

    // Moves to the next result; false when there is none.
    bool NextResult() {
        SQLRETURN rc = SQLMoreResults(h_);
        if (rc == SQL_NO_DATA) return false;
        if (!Ok(rc)) Fail("SQLMoreResults");
        return true;
    }

    SQLHSTMT handle() const { return h_; }

private:
    SQLHSTMT h_ = SQL_NULL_HSTMT;
};

enum class Fetch { Text, Integer, Double, Decimal, Binary };

struct ColumnPlan {
    Column column;
    Fetch fetch = Fetch::Text;
};

ColumnPlan PlanColumn(SQLSMALLINT sqlType, SQLSMALLINT scale, SQLULEN precision) {
    ColumnPlan p;
    // clang-format off
    switch (sqlType) {
    case SQL_CHAR: p.column.type = adChar; break;
    case SQL_VARCHAR: p.column.type = adVarChar; break;
    case SQL_LONGVARCHAR: p.column.type = adLongVarChar; break;
    case SQL_WCHAR: p.column.type = adWChar; break;
    case SQL_WVARCHAR: p.column.type = adVarWChar; break;
    case SQL_WLONGVARCHAR: p.column.type = adLongVarWChar; break;
    case SQL_TINYINT: p.column.type = adTinyInt; p.fetch = Fetch::Integer; break;
    case SQL_SMALLINT: p.column.type = adSmallInt; p.fetch = Fetch::Integer; break;
    case SQL_INTEGER: p.column.type = adInteger; p.fetch = Fetch::Integer; break;
    case SQL_BIGINT: p.column.type = adBigInt; p.fetch = Fetch::Integer; break;
    case SQL_BIT: p.column.type = adBoolean; p.fetch = Fetch::Integer; break;
    case SQL_REAL: p.column.type = adSingle; p.fetch = Fetch::Double; break;
    case SQL_FLOAT:
    case SQL_DOUBLE: p.column.type = adDouble; p.fetch = Fetch::Double; break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        p.column.type = adNumeric;
        p.fetch = scale == 0 && precision <= 18 ? Fetch::Integer : Fetch::Decimal;
        break;
    case SQL_TYPE_DATE: case SQL_DATE: p.column.type = adDBDate; break;
    case SQL_TYPE_TIME: case SQL_TIME: p.column.type = adDBTime; break;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: p.column.type = adDBTimeStamp; break;
    case SQL_GUID: p.column.type = adGUID; break;
    case SQL_BINARY: p.column.type = adBinary; p.fetch = Fetch::Binary; break;
    case SQL_VARBINARY: p.column.type = adVarBinary; p.fetch = Fetch::Binary; break;
    case SQL_LONGVARBINARY: p.column.type = adLongVarBinary; p.fetch = Fetch::Binary; break;
    default: p.column.type = adVarChar; break;
    }
    // clang-format on
    return p;
}

// Reads one field whole (text in pieces when it is long). Returns false for NULL.
bool ReadField(Statement& st, SQLUSMALLINT col, bool binary, std::string& out) {
    SQLCHAR buf[8192];
    const SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_CHAR;
    const size_t room = binary ? sizeof buf : sizeof buf - 1;  // text ends with a NUL
    out.clear();
    for (;;) {
        SQLLEN ind = 0;
        SQLRETURN rc = SQLGetData(st.handle(), col, cType, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) return true;
        if (!Ok(rc)) st.Fail("SQLGetData");
        if (ind == SQL_NULL_DATA) return false;
        if (ind == SQL_NO_TOTAL || static_cast<size_t>(ind) > room) {
            if (rc == SQL_SUCCESS) {
                // A driver that says no more without a length: text ends at its NUL.
                const std::string_view got(reinterpret_cast<const char*>(buf), room);
                out.append(binary ? got : got.substr(0, got.find('\0')));
                return true;
            }
            out.append(reinterpret_cast<const char*>(buf), room);
            continue;
        }
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(ind));
        return true;
    }
}

// Integers and floating-point numbers come from the driver as text and are
// read here, so that a driver without typed reads (or a value of another
// kind in a loosely typed column) still reads; a text that is not the
// expected number stays text. The reading ignores the process locale (the
// window system may set one whose decimal sign is ","): drivers write "."
// (FreeTDS gives SQL Server's money and decimal as "15000.0000").
Value Convert(Fetch fetch, std::string text) {
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const char* const first = t.data();
    const char* const last = t.data() + t.size();
    if (fetch == Fetch::Integer) {
        long long n = 0;
        const auto [end, ec] = std::from_chars(first, last, n);
        if (!t.empty() && ec == std::errc() && end == last) return Value(n);
        // "12.0" from a driver that widens integers
        fetch = Fetch::Decimal;
    }
    if (fetch == Fetch::Double || fetch == Fetch::Decimal) {
        double d = 0;
        const auto [end, ec] = std::from_chars(first, last, d);
        if (!t.empty() && ec == std::errc() && end == last && std::isfinite(d)) return Value(d + 0.0);
    }
    return Value(std::move(text));
}

ResultSet FetchAll(Statement& st, SQLSMALLINT columnCount) {
    ResultSet result;
    std::vector<ColumnPlan> plans;
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(columnCount); ++i) {
        std::vector<SQLCHAR> name(256);
        SQLSMALLINT nameLen = 0, sqlType = 0, scale = 0, nullable = 0;
        SQLULEN precision = 0;
        SQLRETURN rc = SQLDescribeCol(st.handle(), i, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLen,
                                      &sqlType, &precision, &scale, &nullable);
        if (Ok(rc) && nameLen >= static_cast<SQLSMALLINT>(name.size())) {
            name.resize(static_cast<size_t>(nameLen) + 1);
            rc = SQLDescribeCol(st.handle(), i, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLen, &sqlType,
                                &precision, &scale, &nullable);
        }
        if (!Ok(rc)) st.Fail("SQLDescribeCol");
        ColumnPlan p = PlanColumn(sqlType, scale, precision);
        p.column.name.assign(reinterpret_cast<const char*>(name.data()),
                             std::min(static_cast<size_t>(nameLen), name.size() - 1));
        result.columns.push_back(p.column);
        plans.push_back(std::move(p));
    }
    for (;;) {
        SQLRETURN rc = SQLFetch(st.handle());
        if (rc == SQL_NO_DATA) break;
        if (!Ok(rc)) st.Fail("SQLFetch");
        std::vector<Value> row;
        row.reserve(plans.size());
        for (size_t i = 0; i < plans.size(); ++i) {
            std::string text;
            const bool binary = plans[i].fetch == Fetch::Binary;
            if (!ReadField(st, static_cast<SQLUSMALLINT>(i + 1), binary, text))
                row.emplace_back(Null);
            else if (plans[i].fetch == Fetch::Text || binary)
                row.emplace_back(std::move(text));
            else
                row.push_back(Convert(plans[i].fetch, std::move(text)));
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

class OdbcSession : public Session {
public:
    explicit OdbcSession(SQLHDBC dbc) : dbc_(dbc) {}
    ~OdbcSession() override { Close(); }

    ResultSet Query(const std::string& sql, int timeoutSeconds) override {
        Statement st(dbc_);
        st.Run(sql, timeoutSeconds);
        // Skip the row counts of statements that come before the rows.
        for (;;) {
            SQLSMALLINT n = st.ColumnCount();
            if (n > 0) return FetchAll(st, n);
            if (!st.NextResult()) return ResultSet{};
        }
    }

    void Execute(const std::string& sql, int timeoutSeconds) override {
        Statement st(dbc_);
        st.Run(sql, timeoutSeconds);
        // Go through every result so that an error of a later statement of
        // the batch is reported too.
        while (st.NextResult()) {
        }
    }

    // A transaction is the connection with automatic commit off until
    // SQLEndTran ends it; automatic commit comes back on either way.
    void Begin() override {
        if (!Ok(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
            FailWith(SQL_HANDLE_DBC, dbc_, false, "SQLSetConnectAttr");
    }
    void Commit() override { End(SQL_COMMIT, "SQLEndTran(commit)"); }
    void Rollback() override { End(SQL_ROLLBACK, "SQLEndTran(rollback)"); }

    void Close() noexcept override {
        if (dbc_ == SQL_NULL_HDBC) return;
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = SQL_NULL_HDBC;
    }

private:
    void End(SQLSMALLINT completion, const char* what) {
        if (!Ok(SQLEndTran(SQL_HANDLE_DBC, dbc_, completion))) FailWith(SQL_HANDLE_DBC, dbc_, false, what);
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    SQLHDBC dbc_;
};

}  // namespace

DataType OdbcColumnType(int sqlType, int scale, unsigned long precision) {
    return PlanColumn(static_cast<SQLSMALLINT>(sqlType), static_cast<SQLSMALLINT>(scale), precision).column.type;
}

Value OdbcFieldValue(int sqlType, int scale, unsigned long precision, std::string text) {
    const ColumnPlan p = PlanColumn(static_cast<SQLSMALLINT>(sqlType), static_cast<SQLSMALLINT>(scale), precision);
    if (p.fetch == Fetch::Text || p.fetch == Fetch::Binary) return Value(std::move(text));
    return Convert(p.fetch, std::move(text));
}

long ErrorNumberForSqlState(const std::string& s, bool onOpen) {
    if (onOpen) return s == "28000" ? kErrAuthenticationFailed : kErrGeneralFailure;
    if (s.rfind("08", 0) == 0 || s == "HYT01" || s.rfind("IM", 0) == 0) return kErrGeneralFailure;
    if (s == "HYT00") return kErrTimeout;
    if (s == "HY008") return kErrCanceled;
    if (s == "42S02") return kErrNoSuchTable;
    if (s.rfind("23", 0) == 0) return kErrIntegrityViolation;
    if (s.rfind("22", 0) == 0) return kErrCantConvertValue;
    return kErrErrorsInCommand;
}

std::unique_ptr<Session> OdbcBackend::Open(const std::string& connectionString, const std::string& user,
                                           const std::string& password) {
    const std::string odbc = ToOdbcConnectionString(connectionString, user, password);
    SQLHENV env = Environment();
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) FailWith(SQL_HANDLE_ENV, env, true, "SQLAllocHandle");
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(kLoginTimeoutSeconds)), 0);
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(odbc.c_str())), SQL_NTS,
                                    out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    if (!Ok(rc)) {
        try {
            FailWith(SQL_HANDLE_DBC, dbc, true, "SQLDriverConnect");
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            throw;
        }
    }
    return std::make_unique<OdbcSession>(dbc);
}

}  // namespace db
