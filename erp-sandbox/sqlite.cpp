/*
 * Runs SQL text on one SQLite connection and hands the rows back as a db::ResultSet, turning
 * SQLite's codes into the program's database errors. A query first has NULs in its literals
 * rewritten, is then tried with its literals lifted out as parameters, then as a kept prepared
 * statement, and last statement by statement. These ways all end in one step that binds, reads the
 * rows to the end and types the columns. The kept statements belong to the connection and must be
 * finalized before it closes. A time limit is set before the queries it covers and checked from
 * SQLite's progress callback.
 */
#include "erp-sandbox/sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/tsql_functions.h"
#include "erp-sandbox/tsql_rewrite.h"
#include "platform/db/error.h"

namespace erp_sandbox {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The message is looked at first because SQLite reports a missing table under its general error
// code, which would fall to the default. The mask drops the extended part of a code: 2067, a
// unique constraint, is 8 * 256 + 19 and counts as SQLITE_CONSTRAINT (19).
long NumberFor(int code, const std::string& message) {
    if (message.rfind("no such table", 0) == 0) return db::kErrNoSuchTable;
    switch (code & 0xff) {
    case SQLITE_INTERRUPT: return db::kErrTimeout;
    case SQLITE_CONSTRAINT: return db::kErrIntegrityViolation;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return db::kErrGeneralFailure;
    default: return db::kErrErrorsInCommand;
    }
}

// Call it before anything else uses the connection, since sqlite3_errmsg describes the latest call
// there. An interrupt is what Progress causes once the deadline is past, so it is told as a
// timeout.
[[noreturn]] void Fail(sqlite3* db, int code) {
    if ((code & 0xff) == SQLITE_INTERRUPT) throw SandboxError(Failure::Timeout, {}, 0, code);
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SandboxError(Failure::Sqlite, {message}, NumberFor(code, message), code);
}

void Bind(sqlite3* db, sqlite3_stmt* st, int index, const db::Value& v) {
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case db::Value::Kind::Null: rc = sqlite3_bind_null(st, index); break;
    case db::Value::Kind::Integer: rc = sqlite3_bind_int64(st, index, static_cast<sqlite3_int64>(v.Number())); break;
    case db::Value::Kind::Double: rc = sqlite3_bind_double(st, index, v.Number()); break;
    case db::Value::Kind::Text: {
        const std::string text = v.Text();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once: `text` is gone at the end of this
        // case, before the statement steps.
        rc = sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) Fail(db, rc);
}

// The column type a field reports: by the declared type of a table column,
// else by the first value.
db::DataType TypeOf(const char* declared, int firstValueType) {
    // Parts of the declared name decide, so "nvarchar(50)" is text and "smalldatetime" a
    // timestamp. An expression has no declared type; it, and a name that matches nothing here,
    // such as "bit", goes by the value.
    if (declared) {
        const std::string d = Lower(declared);
        if (d.find("char") != std::string::npos || d.find("text") != std::string::npos) return db::adVarChar;
        if (d.find("money") != std::string::npos) return db::adCurrency;
        if (d.find("numeric") != std::string::npos || d.find("decimal") != std::string::npos) return db::adNumeric;
        if (d.find("float") != std::string::npos || d.find("real") != std::string::npos) return db::adDouble;
        if (d.find("date") != std::string::npos) return db::adDBTimeStamp;
        if (d.find("int") != std::string::npos) return db::adInteger;
    }
    // A column with no rows, or with nulls alone, arrives as SQLITE_NULL and is reported as text.
    switch (firstValueType) {
    case SQLITE_INTEGER: return db::adInteger;
    case SQLITE_FLOAT: return db::adDouble;
    default: return db::adVarChar;
    }
}

db::Value ValueOf(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return db::Null;
    case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT: return sqlite3_column_double(st, col);
    default: {
        // Fetched before its length: this call may convert the value, and sqlite3_column_bytes
        // then gives the size of the converted form. Blobs come this way too.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, col)));
    }
    }
}

struct StmtDeleter {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};

// A null `from` counts as blank. A comment does not, so a statement with one after its ";" is not
// kept and goes the long way in Query.
bool OnlyBlanks(const char* from, const char* end) {
    for (; from && from < end; ++from)
        if (!std::isspace(static_cast<unsigned char>(*from)) && *from != ';') return false;
    return true;
}

// SQLite reads a statement's text up to its first NUL. A text literal that
// holds NULs is given as the pieces between them joined with x'00' (a blob
// of one zero byte, joined as text), so that the value arrives whole:
// 'ab<NUL>c' becomes ('ab'||x'00'||'c'). Quoted names and comments are
// passed over; a NUL anywhere but in a literal is refused, naming the text
// before it.
std::string TextsWithoutNul(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    const size_t n = sql.size();
    size_t i = 0;
    auto refuse = [&](size_t at) {
        // Shows at most the 40 bytes before the NUL: for one at 100, bytes 60 to 99; for one at
        // 10, the first ten.
        Raise(Failure::NulOutsideText, {sql.substr(at > 40 ? at - 40 : 0, at > 40 ? 40 : at)});
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '\0') refuse(i);
        if (c == '\'') {
            size_t close = i + 1;
            bool hasNul = false;
            for (;; ++close) {
                // An unclosed literal runs to the end of the text; substr cuts there, and i then
                // passes n, which ends the outer loop.
                if (close >= n) {
                    close = n;
                    break;
                }
                if (sql[close] == '\0') hasNul = true;
                if (sql[close] == '\'') {
                    if (close + 1 < n && sql[close + 1] == '\'') {
                        ++close;
                        continue;
                    }
                    break;
                }
            }
            const std::string literal = sql.substr(i, close + 1 - i);
            if (!hasNul) {
                out += literal;
            } else {
                out += '(';
                for (char l : literal) out += l == '\0' ? std::string("'||x'00'||'") : std::string(1, l);
                out += ')';
            }
            i = close + 1;
            continue;
        }
        // `skip` is the last byte to copy unchanged; for a plain character it is i itself. Names
        // and comments are taken whole, so that an apostrophe inside one does not open a literal.
        size_t skip = i;
        if (c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            skip = sql.find(close, i + 1);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            skip = sql.find('\n', i);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            skip = sql.find("*/", i + 2);
            if (skip != std::string::npos) ++skip;
        }
        // An unclosed name or comment, or a line comment without a newline, reaches to the last
        // byte.
        skip = skip == std::string::npos ? n - 1 : skip;
        for (size_t k = i; k <= skip; ++k)
            if (sql[k] == '\0') refuse(k);
        out.append(sql, i, skip + 1 - i);
        i = skip + 1;
    }
    return out;
}

}  // namespace

SqliteDb::SqliteDb(const std::filesystem::path& file, bool create) {
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking, so two threads must not use one
    // connection at the same time. Without `create`, a missing file fails instead of becoming an
    // empty database.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before the close that ends its handle. The destructor does not run
        // when a constructor throws, so the handle is closed here.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SandboxError(Failure::CannotOpen, {file.string(), message}, 0, rc);
    }
    // A session waits for another session's write lock as the server waits for
    // a lock: up to the 30 s a command may take, not a few seconds. Two tills
    // posting back to back on a loaded machine otherwise gave up with
    // "database is locked" while the other till kept re-taking the lock.
    sqlite3_busy_timeout(db_, 30000);
    // The callback holds `this`, so the object must stay at its address while the connection is
    // open.
    sqlite3_progress_handler(db_, 1000, &SqliteDb::Progress, this);
    RegisterTsqlFunctions(db_);
}

// sqlite3_close refuses a connection that still has unfinalized statements, so the kept ones go
// first. Whoever else prepared a statement on this connection must finalize it earlier, as the
// handle pool does with its count of temporary objects.
SqliteDb::~SqliteDb() {
    for (auto& [text, p] : prepared_) sqlite3_finalize(p.statement);
    sqlite3_close(db_);
}

// Zero or less lifts the limit. The deadline is one moment for whatever runs until the next call,
// so the statements of a batch share it.
void SqliteDb::SetTimeLimit(int seconds) {
    limited_ = seconds > 0;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

// A nonzero answer makes SQLite stop the statement with SQLITE_INTERRUPT.
int SqliteDb::Progress(void* self) {
    const auto* db = static_cast<const SqliteDb*>(self);
    return db->limited_ && std::chrono::steady_clock::now() > db->deadline_ ? 1 : 0;
}

db::ResultSet SqliteDb::Query(const std::string& text, const std::vector<db::Value>& params,
                              const std::vector<std::pair<std::string, db::Value>>& named) {
    const bool nul = text.find('\0') != std::string::npos;
    std::string whole;
    if (nul) whole = TextsWithoutNul(text);
    const std::string& sql = nul ? whole : text;
    // The caller's own parameters would mix with the numbers QueryShape gives to literals, so a
    // text that has them skips it.
    if (!nul && params.empty() && named.empty())
        if (std::optional<db::ResultSet> shaped = QueryShape(sql)) return std::move(*shaped);
    db::ResultSet answer;
    bool answered = false;
    // Null is no failure: the text holds several statements or none, is already running, or found
    // no room.
    if (Prepared* kept = Keep(sql)) return RunKept(*kept, params, named);
    const char* rest = sql.data();
    const char* const end = sql.data() + sql.size();
    bool first = true;
    while (rest < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        // Prepared after the statement before it has run, so it can use a table that one just
        // made.
        const int rc = sqlite3_prepare_v2(db_, rest, static_cast<int>(end - rest), &raw, &tail);
        if (rc != SQLITE_OK) Fail(db_, rc);
        rest = tail ? tail : end;
        if (!raw) continue;  // blanks or a comment
        std::unique_ptr<sqlite3_stmt, StmtDeleter> st(raw);
        // `params` go to the first statement; a "?" in a later one stays unbound and reads as
        // null. Named values go to each.
        Step(raw, first, params, named, answer, answered);
        first = false;
    }
    return answer;
}

db::ResultSet SqliteDb::RunKept(Prepared& kept, const std::vector<db::Value>& params,
                               const std::vector<std::pair<std::string, db::Value>>& named) {
    // While marked, a query made from within this run can neither step the same statement nor
    // evict it in Keep.
    kept.running = true;
    struct Done {
        Prepared& p;
        // Runs on a throw as well. A statement left unreset could keep its read lock, and old
        // bindings would reach a later run that binds fewer values.
        ~Done() {
            sqlite3_reset(p.statement);
            sqlite3_clear_bindings(p.statement);
            p.running = false;
        }
    } done{kept};
    db::ResultSet answer;
    bool answered = false;
    Step(kept.statement, true, params, named, answer, answered);
    return answer;
}

// Texts that differ in their literals share one prepared statement: code = 'A1' and code = 'B2'
// both become code = ?1. An empty answer means nothing has run yet, so Query may safely go on with
// the text as written.
std::optional<db::ResultSet> SqliteDb::QueryShape(const std::string& sql) {
    // Statements that read or write rows only: a parameter may not stand
    // in a schema's text (defaults, views, triggers), and a table made from
    // a select would take its columns' names from the parameters.
    static constexpr const char* kRowStatements[] = {"select", "insert", "update", "delete"};
    const std::string first = FirstWord(sql);
    if (std::none_of(std::begin(kRowStatements), std::end(kRowStatements), [&](const char* w) { return first == w; }))
        return std::nullopt;
    const std::optional<StatementShape> shape = ShapeOf(sql);
    // Parameters, names or quotes of SQLite's own outside the literals: the text as it is.
    if (!shape || shape->literals.empty() || shape->text.find_first_of("?:@$`") != std::string::npos)
        return std::nullopt;
    std::string numbered;
    numbered.reserve(shape->text.size());
    std::vector<db::Value> values;
    values.reserve(shape->literals.size());
    for (const std::string_view literal : shape->literals) {
        std::string value;
        value.reserve(literal.size());
        // The outer quotes are left out. For 'O''B', i = 1 gives O, i = 2 gives one quote and
        // skips the second, and i = 4 gives B.
        for (size_t i = 1; i + 1 < literal.size(); ++i) {
            value += literal[i];
            if (literal[i] == '\'') ++i;  // '' is one quote
        }
        values.emplace_back(std::move(value));
    }
    // Each mark '<open>n<close>' becomes the parameter ?<n + 1>.
    size_t n = 0;
    for (size_t i = 0; i < shape->text.size();) {
        const size_t at = shape->text.find('\x01', i);
        if (at == std::string::npos) {
            numbered.append(shape->text, i);
            break;
        }
        const size_t close = shape->text.find('\x02', at);
        // The mark's opening quote is at `at` - 1 and its closing one at `close` + 1. In
        // a='<open>0<close>', `at` is 3, so two bytes "a=" are copied, and i moves on to 7.
        numbered.append(shape->text, i, at - 1 - i);
        numbered += '?' + std::to_string(++n);
        i = close + 2;
    }
    Prepared* kept = nullptr;
    try {
        // A literal can stand where SQLite takes no parameter; the text as written is then tried
        // and reports any error in its own terms.
        kept = Keep(numbered);
    } catch (const db::Error&) {
        return std::nullopt;
    }
    // With another count, values would land in the wrong places or be missing.
    if (!kept || sqlite3_bind_parameter_count(kept->statement) != static_cast<int>(values.size())) return std::nullopt;
    // From here a failure goes to the caller, since falling back could run a write a second time.
    db::ResultSet answer = RunKept(*kept, values, {});
    // A column named by its expression shows the literals it was written with.
    for (db::Column& column : answer.columns) {
        if (column.name.find('?') == std::string::npos) continue;
        std::string name;
        for (size_t i = 0; i < column.name.size(); ++i) {
            size_t e = i + 1;
            while (e < column.name.size() && std::isdigit(static_cast<unsigned char>(column.name[e]))) ++e;
            // For "?12" the number is 12 and the literal at index 11 goes in, quotes included. A
            // "?" without digits, or with a number out of range, is copied unchanged.
            const size_t number = column.name[i] == '?' && e > i + 1 ? std::stoul(column.name.substr(i + 1, e - i - 1)) : 0;
            if (number < 1 || number > shape->literals.size()) {
                name += column.name[i];
                continue;
            }
            name += shape->literals[number - 1];
            i = e - 1;
        }
        column.name = std::move(name);
    }
    return answer;
}

// Finds or prepares the statement of `sql`, making room by dropping the least recently used. A
// text SQLite cannot prepare throws; null leaves the caller to run it another way. The pointer is
// good until a later Keep evicts the entry.
SqliteDb::Prepared* SqliteDb::Keep(const std::string& sql) {
    const auto found = prepared_.find(sql);
    if (found != prepared_.end()) {
        if (found->second.running) return nullptr;  // the same text inside itself: prepared afresh
        found->second.used = ++uses_;
        return &found->second;
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    if (rc != SQLITE_OK) Fail(db_, rc);
    std::unique_ptr<sqlite3_stmt, StmtDeleter> st(raw);
    // Only a text that is one statement (blanks and ";" after it at most).
    if (!raw || !OnlyBlanks(tail, sql.data() + sql.size())) return nullptr;
    const size_t bytes = static_cast<size_t>(sqlite3_stmt_status(raw, SQLITE_STMTSTATUS_MEMUSED, 0)) + sql.size();
    // A statement larger than the whole byte limit empties the cache and is then kept alone. When
    // the entries left are all running, nothing can go and the new statement is not kept.
    while (!prepared_.empty() &&
           (prepared_.size() >= kPreparedKept || preparedBytes_ + bytes > kPreparedBytes)) {
        auto oldest = prepared_.end();
        for (auto it = prepared_.begin(); it != prepared_.end(); ++it)
            if (!it->second.running && (oldest == prepared_.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == prepared_.end()) return nullptr;
        sqlite3_finalize(oldest->second.statement);
        preparedBytes_ -= oldest->second.bytes;
        prepared_.erase(oldest);
    }
    // The entry is made before `st` lets go, so the statement is still finalized if the insertion
    // throws.
    Prepared& p = prepared_[sql];
    p.statement = st.release();
    p.used = ++uses_;
    p.bytes = bytes;
    preparedBytes_ += bytes;
    return &p;
}

// Binds, runs and reads one statement to its end. The caller resets or finalizes it.
void SqliteDb::Step(sqlite3_stmt* raw, bool positional, const std::vector<db::Value>& params,
                    const std::vector<std::pair<std::string, db::Value>>& named, db::ResultSet& answer,
                    bool& answered) {
    const int count = sqlite3_bind_parameter_count(raw);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(raw, i);
        // A bare "?" has no name and "?1" starts with "?": both go by position, from 1. Others,
        // such as @Code, are looked up without their prefix and in any letter case.
        if (!name || name[0] == '?') {
            if (positional && static_cast<size_t>(i) <= params.size()) Bind(db_, raw, i, params[i - 1]);
            continue;
        }
        const std::string key = Lower(name + 1);
        const auto it = std::find_if(named.begin(), named.end(), [&](const auto& p) { return Lower(p.first) == key; });
        if (it == named.end()) Raise(Failure::UndeclaredVariable, {name + 1});
        Bind(db_, raw, i, it->second);
    }
    const int cols = sqlite3_column_count(raw);
    db::ResultSet result;
    std::vector<int> firstTypes(static_cast<size_t>(cols), SQLITE_NULL);
    int step;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<db::Value> row;
        row.reserve(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            // Stays SQLITE_NULL until the column's first value that is not null. Read before
            // ValueOf, because a conversion there leaves the reported type undefined.
            if (firstTypes[static_cast<size_t>(c)] == SQLITE_NULL)
                firstTypes[static_cast<size_t>(c)] = sqlite3_column_type(raw, c);
            row.push_back(ValueOf(raw, c));
        }
        result.rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) Fail(db_, step);
    // A select without rows still counts as the answer, with its columns. Later results are read
    // to the end and dropped, so their statements take effect all the same.
    if (!answered && cols > 0) {
        for (int c = 0; c < cols; ++c)
            result.columns.push_back(
                {sqlite3_column_name(raw, c), TypeOf(sqlite3_column_decltype(raw, c), firstTypes[static_cast<size_t>(c)])});
        answer = std::move(result);
        answered = true;
    }
}

// Runs a whole script without parameters or kept statements, stopping at the first failure. The
// time limit still applies, as the progress callback belongs to the connection.
void SqliteDb::Script(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // Copied first, because SQLite allocated `error` and it is freed on the next line.
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SandboxError(Failure::Sqlite, {message}, NumberFor(rc, message), rc);
    }
}

}  // namespace erp_sandbox
