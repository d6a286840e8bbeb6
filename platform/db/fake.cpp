/*
 * Stands in for a database in tests: it answers SQL text from scripted rules and logs what
 * connections do. Install makes its backend the default; each session that backend opens passes
 * its calls to one shared State, which picks a rule, logs an event and then answers or throws. The
 * test adds rules before the code under test runs and reads the log and counters afterwards.
 * Nothing here locks, in keeping with the backend contract that calls never overlap.
 */
#include "platform/db/fake.h"

#include <memory>

namespace db {

// Held through shared_ptr by the FakeDatabase, its backend and each session, so a session can
// still log its close after the FakeDatabase is gone. Rules sit behind unique_ptr, so the FakeRule
// references given to the test stay valid while the vectors grow.
struct FakeDatabase::State {
    std::vector<std::unique_ptr<FakeRule>> exact, fragments, opens, begins, commits;
    std::vector<FakeEvent> events;
    bool strict = false;
    int openCount = 0, closeCount = 0, openSessions = 0;

    // Searches from the newest rule back, so a later rule overrides an earlier one that matches
    // the same text. Once the later one is no longer Usable, the earlier one answers again.
    static FakeRule* Pick(std::vector<std::unique_ptr<FakeRule>>& rules, const std::string& text) {
        for (auto it = rules.rbegin(); it != rules.rend(); ++it)
            if ((*it)->Usable() && (*it)->Matches(text)) return it->get();
        return nullptr;
    }

    // An exact rule wins over a fragment rule, even one added later.
    FakeRule* Find(const std::string& sql) {
        if (FakeRule* r = Pick(exact, sql)) return r;
        return Pick(fragments, sql);
    }

    // Uses up one run of a limited rule: after Times(2), remaining_ goes 2, 1, 0. A negative
    // remaining_ is never counted down.
    static void Use(FakeRule& r) {
        ++r.hits_;
        if (r.remaining_ > 0) --r.remaining_;
    }

    // Records an open, throwing when an open rule fails it.
    void RecordOpen(FakeEvent e) {
        if (FakeRule* r = Pick(opens, e.connection)) {
            Use(*r);
            e.matched = true;
            e.failed = true;
            // Logged before the throw, so the test sees the failed attempt too.
            events.push_back(std::move(e));
            throw Error(r->number_, r->description_);
        }
        events.push_back(std::move(e));
    }

    // Records a begin, commit or rollback, throwing when a rule fails it.
    void RecordTransaction(FakeEvent::Kind kind, const std::string& connection) {
        FakeEvent e;
        e.kind = kind;
        e.connection = connection;
        auto& rules = kind == FakeEvent::Begin ? begins : commits;
        // A rollback consults no rule, so it is logged and never made to fail. Begin and commit
        // rules hold one empty fragment, which is found even in the empty text passed here.
        FakeRule* r = kind == FakeEvent::Rollback ? nullptr : Pick(rules, "");
        if (r) {
            Use(*r);
            e.matched = true;
            e.failed = true;
            events.push_back(std::move(e));
            throw Error(r->number_, r->description_);
        }
        events.push_back(std::move(e));
    }

    ResultSet Run(FakeEvent::Kind kind, const std::string& sql, int timeout, const std::string& connection) {
        FakeEvent e;
        e.kind = kind;
        e.sql = sql;
        e.timeoutSeconds = timeout;
        e.connection = connection;
        FakeRule* r = Find(sql);
        if (r) {
            Use(*r);
            e.matched = true;
            e.failed = r->fails_;
            events.push_back(e);
            if (r->fails_) throw Error(r->number_, r->description_);
            // Returns a copy, so the rule keeps its rows for the next match.
            return r->result_;
        }
        // No rule matched: in strict mode the statement is logged as failed and throws, otherwise
        // the caller gets an empty ResultSet.
        e.failed = strict;
        events.push_back(e);
        if (strict) throw Error(kErrErrorsInCommand, "FakeDatabase: no answer scripted for: " + sql);
        return {};
    }
};

namespace {

class FakeSession : public Session {
public:
    FakeSession(std::shared_ptr<FakeDatabase::State> s, std::string connection)
        : s_(std::move(s)), connection_(std::move(connection)) {}
    ~FakeSession() override { Close(); }

    ResultSet Query(const std::string& sql, int timeoutSeconds) override {
        return s_->Run(FakeEvent::Query, sql, timeoutSeconds, connection_);
    }
    void Execute(const std::string& sql, int timeoutSeconds) override {
        s_->Run(FakeEvent::Execute, sql, timeoutSeconds, connection_);
    }
    void Begin() override { s_->RecordTransaction(FakeEvent::Begin, connection_); }
    void Commit() override { s_->RecordTransaction(FakeEvent::Commit, connection_); }
    void Rollback() override { s_->RecordTransaction(FakeEvent::Rollback, connection_); }
    void Close() noexcept override {
        // Connection calls Close and the destructor calls it again; the flag keeps the second call
        // from counting and logging twice.
        if (closed_) return;
        closed_ = true;
        ++s_->closeCount;
        --s_->openSessions;
        FakeEvent e;
        e.kind = FakeEvent::Close;
        e.connection = connection_;
        s_->events.push_back(std::move(e));
    }

private:
    std::shared_ptr<FakeDatabase::State> s_;
    std::string connection_;
    bool closed_ = false;
};

class FakeBackend : public Backend {
public:
    explicit FakeBackend(std::shared_ptr<FakeDatabase::State> s) : s_(std::move(s)) {}

    std::unique_ptr<Session> Open(const std::string& connectionString, const std::string& user,
                                  const std::string& password) override {
        FakeEvent e;
        e.kind = FakeEvent::Open;
        e.connection = connectionString;
        e.user = user;
        e.password = password;
        // Throws when an open rule matches, so a refused open is logged but changes no counter and
        // gives no session.
        s_->RecordOpen(std::move(e));
        ++s_->openCount;
        ++s_->openSessions;
        return std::make_unique<FakeSession>(s_, connectionString);
    }

private:
    std::shared_ptr<FakeDatabase::State> s_;
};

DataType TypeOf(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Integer: return adInteger;
        case Value::Kind::Double: return adDouble;
        default: return adVarChar;
    }
}

}  // namespace

// Each column takes its type from its first non-null cell: cells NULL, 5 give adInteger. A column
// with only nulls, or whose rows are too short to reach it, stays adVarChar.
FakeRule& FakeRule::Rows(std::vector<std::string> columns, std::vector<std::vector<Value>> rows) {
    ResultSet r;
    for (size_t c = 0; c < columns.size(); ++c) {
        Column col{std::move(columns[c]), adVarChar};
        for (const auto& row : rows)
            if (c < row.size() && !row[c].IsNull()) {
                col.type = TypeOf(row[c]);
                break;
            }
        r.columns.push_back(std::move(col));
    }
    r.rows = std::move(rows);
    return Answer(std::move(r));
}

// Also cancels an earlier Fail on the same rule; whichever of Answer and Fail is called last
// decides.
FakeRule& FakeRule::Answer(ResultSet result) {
    result_ = std::move(result);
    fails_ = false;
    return *this;
}

FakeRule& FakeRule::Fail(long number, std::string description) {
    fails_ = true;
    number_ = number;
    description_ = std::move(description);
    return *this;
}

FakeRule& FakeRule::Times(int n) {
    // A negative n is stored as 0, because Use would never count a negative number down.
    remaining_ = n < 0 ? 0 : n;
    return *this;
}

// An exact rule compares the whole text. Otherwise every fragment must occur, in any order:
// "Cominfo_T" and "select" both match "select User_ID from Cominfo_T". An empty list of fragments
// matches any text.
bool FakeRule::Matches(const std::string& text) const {
    if (exact_) return text == fragments_.front();
    for (const std::string& f : fragments_)
        if (text.find(f) == std::string::npos) return false;
    return true;
}

FakeDatabase::FakeDatabase() : state_(std::make_shared<State>()), backend_(std::make_shared<FakeBackend>(state_)) {}

FakeDatabase::~FakeDatabase() {
    // Restores the earlier backend only while this one is still the default, so a backend set
    // later by someone else is left alone.
    if (installed_ && DefaultBackend() == backend_) SetDefaultBackend(previous_);
}

void FakeDatabase::Install() {
    // A second call must not run on: it would save this fake as its own previous_ and lose the
    // backend to restore.
    if (installed_) return;
    previous_ = DefaultBackend();
    SetDefaultBackend(backend_);
    installed_ = true;
}

std::shared_ptr<Backend> FakeDatabase::Backend() const { return backend_; }

FakeRule& FakeDatabase::On(std::string fragment) { return OnAll({std::move(fragment)}); }

FakeRule& FakeDatabase::OnAll(std::vector<std::string> fragments) {
    auto r = std::make_unique<FakeRule>();
    r->fragments_ = std::move(fragments);
    state_->fragments.push_back(std::move(r));
    return *state_->fragments.back();
}

FakeRule& FakeDatabase::OnExact(std::string text) {
    auto r = std::make_unique<FakeRule>();
    r->fragments_ = {std::move(text)};
    r->exact_ = true;
    state_->exact.push_back(std::move(r));
    return *state_->exact.back();
}

// The fragment is searched for in the connection string, so an empty one fails every open while
// the rule is usable.
FakeRule& FakeDatabase::FailOpen(long number, std::string description, std::string connectionFragment) {
    auto r = std::make_unique<FakeRule>();
    r->fragments_ = {std::move(connectionFragment)};
    r->Fail(number, std::move(description));
    state_->opens.push_back(std::move(r));
    return *state_->opens.back();
}

FakeRule& FakeDatabase::FailBegin(long number, std::string description) {
    auto r = std::make_unique<FakeRule>();
    r->fragments_ = {std::string()};
    r->Fail(number, std::move(description));
    state_->begins.push_back(std::move(r));
    return *state_->begins.back();
}

FakeRule& FakeDatabase::FailCommit(long number, std::string description) {
    auto r = std::make_unique<FakeRule>();
    r->fragments_ = {std::string()};
    r->Fail(number, std::move(description));
    state_->commits.push_back(std::move(r));
    return *state_->commits.back();
}

std::string FakeDatabase::Trace() const {
    std::string out;
    // The event kind's number picks the letter, so the string must follow the order of the enum.
    // Open, Begin, Execute, Commit, Close reads "OBEMC".
    for (const auto& e : state_->events) out += "OCQEBMR"[e.kind];
    return out;
}

void FakeDatabase::SetStrict(bool strict) { state_->strict = strict; }

const std::vector<FakeEvent>& FakeDatabase::Events() const { return state_->events; }

std::vector<FakeEvent> FakeDatabase::Statements() const {
    std::vector<FakeEvent> out;
    for (const FakeEvent& e : state_->events)
        if (e.kind == FakeEvent::Query || e.kind == FakeEvent::Execute) out.push_back(e);
    return out;
}

std::vector<std::string> FakeDatabase::Unmatched() const {
    std::vector<std::string> out;
    for (const FakeEvent& e : state_->events)
        if ((e.kind == FakeEvent::Query || e.kind == FakeEvent::Execute) && !e.matched) out.push_back(e.sql);
    return out;
}

// Counts statements, not occurrences: one that holds the fragment twice counts once, and failed
// ones count as well.
int FakeDatabase::Count(const std::string& fragment) const {
    int n = 0;
    for (const FakeEvent& e : state_->events)
        if ((e.kind == FakeEvent::Query || e.kind == FakeEvent::Execute) && e.sql.find(fragment) != std::string::npos)
            ++n;
    return n;
}

int FakeDatabase::Opens() const { return state_->openCount; }
int FakeDatabase::Closes() const { return state_->closeCount; }
int FakeDatabase::OpenSessions() const { return state_->openSessions; }

// Leaves openSessions alone, because sessions still open will lower it when they close.
void FakeDatabase::ClearLog() {
    state_->events.clear();
    state_->openCount = 0;
    state_->closeCount = 0;
}

// Destroys the rules, so FakeRule references obtained earlier must not be used afterwards. The
// backend stays installed and open sessions keep working on the emptied State.
void FakeDatabase::Reset() {
    ClearLog();
    state_->exact.clear();
    state_->fragments.clear();
    state_->opens.clear();
    state_->begins.clear();
    state_->commits.clear();
    state_->strict = false;
}

}  // namespace db
