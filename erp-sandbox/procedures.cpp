/*
 * Turns the text of a procedure call into a name and typed arguments, and keeps the tables in
 * which procedures are found by name. RegisterBuiltInProcedures has to run before the first
 * lookup, since it fills both maps. A call then goes through ParseProcedureCall and FindProcedure,
 * and the found function gets the parsed ProcArgs. Sp_POS_Select takes one more step and picks its
 * function from the second map by @mode. The maps carry no lock of their own, so registering must
 * not overlap with lookups.
 */
#include "erp-sandbox/procedures.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/tsql_rewrite.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

// Works byte by byte; the cast to unsigned char matters because std::tolower is undefined for
// negative values, which bytes of Korean text can be.
std::string LowerText(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Keys are lower case, which makes names match in any letter case. A static inside the function
// exists from its first use, whatever the order of start-up.
std::map<std::string, Procedure>& Procedures() {
    static std::map<std::string, Procedure> procedures;
    return procedures;
}

// Keys are kept as registered, so unlike procedure names a mode must match exactly.
std::map<std::string, Procedure>& PosSelectModes() {
    static std::map<std::string, Procedure> modes;
    return modes;
}

[[noreturn]] void Bad(const std::string& what) {
    Raise(Failure::BadCall, {what});
}

// Bytes from 0x80 up count as name characters so that a multibyte Korean name is not cut in the
// middle; "." lets "dbo.Name" be read as one word.
bool NameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '.' || c == '#' || c == '$' || u >= 0x80;
}

// May leave i at s.size(), so callers test the end before they read s[i].
void SkipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// One argument value: 'text' (N'text'), a number, NULL or a bare word.
db::Value ReadValue(std::string_view s, size_t& i) {
    // The caller must make sure that i is inside the text. The N is skipped only when a quote
    // follows, so a bare word such as Name keeps its first letter.
    if ((s[i] == 'N' || s[i] == 'n') && i + 1 < s.size() && s[i + 1] == '\'') ++i;
    if (s[i] == '\'') {
        std::string text;
        for (++i;; ++i) {
            if (i >= s.size()) Bad("unterminated text in a procedure call");
            if (s[i] == '\'') {
                // A doubled quote stands for one quote inside the text: 'it''s' is read as it's.
                if (i + 1 < s.size() && s[i + 1] == '\'') {
                    text += '\'';
                    ++i;
                    continue;
                }
                ++i;
                return text;
            }
            text += s[i];
        }
    }
    size_t e = i;
    while (e < s.size() && s[e] != ',' && !std::isspace(static_cast<unsigned char>(s[e]))) ++e;
    const std::string word(s.substr(i, e - i));
    i = e;
    // Two commas in a row end up here: in "Name 1,,2" the second value starts at a comma and is
    // empty.
    if (word.empty()) Bad("missing argument in a procedure call");
    if (LowerText(word) == "null") return db::Null;
    char* end = nullptr;
    const double d = std::strtod(word.c_str(), &end);
    // Only a word that is a number to its last character counts as one: 12 becomes an integer, 1.5
    // a double, and 12ab stays text. An unquoted 007 becomes 7, so codes with leading zeros need
    // quotes.
    if (end && *end == '\0') {
        if (word.find_first_of(".eE") == std::string::npos) return static_cast<long long>(d);
        return d;
    }
    // Without this the variable's name itself would be passed on as text.
    if (word[0] == '@') Bad("variable " + word + " as a procedure argument is not supported");
    return word;
}

}  // namespace

// Counts positional arguments only; named ones do not add to the number.
void ProcArgs::Expect(const std::string& procedure, size_t count) const {
    if (positional.size() != count)
        Raise(Failure::ArgumentCount, {procedure, std::to_string(count), std::to_string(positional.size())});
}

std::string ProcArgs::Text(size_t i) const {
    if (i >= positional.size() || positional[i].IsNull()) return "";
    return positional[i].Text();
}

// If a name was given twice, the first one counts.
std::string ProcArgs::Named(std::string_view name) const {
    const std::string key = LowerText(name);
    for (const auto& [n, v] : named)
        if (LowerText(n) == key) return v.IsNull() ? "" : v.Text();
    return "";
}

// Tells an argument given as NULL from one not given at all, which Named answers alike with "".
bool ProcArgs::Has(std::string_view name) const {
    const std::string key = LowerText(name);
    return std::any_of(named.begin(), named.end(), [&](const auto& p) { return LowerText(p.first) == key; });
}

// Registering a name again replaces the earlier procedure.
void RegisterProcedure(const std::string& name, Procedure procedure) {
    Procedures()[LowerText(name)] = std::move(procedure);
}

void RegisterPosSelectMode(const std::string& mode, Procedure procedure) {
    PosSelectModes()[mode] = std::move(procedure);
}

// The pointer leads into the map and stays good while others are added, since std::map does not
// move its entries.
const Procedure* FindProcedure(std::string_view name) {
    const auto it = Procedures().find(LowerText(name));
    return it == Procedures().end() ? nullptr : &it->second;
}

// For example, "exec dbo.Foo 'a', @n = 2" gives the name Foo, one positional argument a and the
// named argument n with 2.
std::optional<ProcCall> ParseProcedureCall(std::string_view s) {
    static const std::set<std::string> statements{
        "select", "insert",   "update", "delete", "with",  "set", "declare", "create",   "drop",   "alter",  "if",
        "begin",  "truncate", "merge",  "while",  "print", "use", "commit",  "rollback", "return", "pragma", ""};
    const std::string first = FirstWord(s);
    if (statements.count(first)) return std::nullopt;
    size_t i = 0;
    SkipBlanks(s, i);
    if (first == "exec" || first == "execute") {
        i += first.size();
        SkipBlanks(s, i);
        // exec @result = Name ... is not a shape the program sends.
    }
    size_t e = i;
    while (e < s.size() && NameChar(s[e])) ++e;
    ProcCall call;
    call.name = std::string(s.substr(i, e - i));
    // Lowering keeps the length, so cutting four characters from the original name is right and
    // its letter case survives.
    if (LowerText(call.name).rfind("dbo.", 0) == 0) call.name = call.name.substr(4);
    if (call.name.empty()) Bad("procedure call without a name: " + std::string(s));
    i = e;
    for (;;) {
        SkipBlanks(s, i);
        if (i >= s.size() || s[i] == ';') break;
        std::string name;
        // Looks ahead for "=" without moving i. If there is none, the word goes to ReadValue as it
        // stands, which refuses variables.
        if (s[i] == '@') {
            size_t n = i + 1;
            while (n < s.size() && NameChar(s[n])) ++n;
            size_t eq = n;
            SkipBlanks(s, eq);
            if (eq < s.size() && s[eq] == '=') {
                name = std::string(s.substr(i + 1, n - i - 1));
                i = eq + 1;
                SkipBlanks(s, i);
            }
        }
        if (i >= s.size()) Bad("missing argument in a call of " + call.name);
        db::Value v = ReadValue(s, i);
        if (name.empty()) {
            // T-SQL has the same rule: after a named argument a position no longer says which
            // parameter is meant.
            if (!call.args.named.empty()) Bad("positional argument after named ones in a call of " + call.name);
            call.args.positional.push_back(std::move(v));
        } else {
            call.args.named.emplace_back(std::move(name), std::move(v));
        }
        SkipBlanks(s, i);
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        SkipBlanks(s, i);
        if (i < s.size() && s[i] != ';')
            Bad("cannot read the arguments of " + call.name + " at \"" + std::string(s.substr(i)) + "\"");
    }
    // A call ends the statement: what follows its ";" is another statement,
    // which the batch runs on its own (SplitStatements), never dropped here.
    for (; i < s.size(); ++i)
        if (s[i] != ';' && !std::isspace(static_cast<unsigned char>(s[i])))
            Bad("a statement after the call of " + call.name + ": \"" + std::string(s.substr(i)) + "\"");
    return call;
}

// Zero-padded fixed widths make the text sort in order of time.
std::string NowText() {
    const vb::Date d = sys::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return buf;
}

// Builds SQL text, so both arguments are column expressions, not values. A kind of '211' begins
// with '21' and turns 500 into -500; a NULL kind falls to the else branch and keeps the sign.
std::string SignedByKind(const std::string& value, const std::string& kind) {
    return "case substr(" + kind + ", 1, 2) when '21' then -(" + value + ") else " + value + " end";
}

void RegisterBuiltInProcedures() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The mode is looked up at each call, so modes may be registered after this line. A call
        // without @mode searches for "".
        RegisterProcedure("Sp_POS_Select", [](ProcContext& ctx, const ProcArgs& args) {
            const std::string mode = args.Named("mode");
            const auto it = PosSelectModes().find(mode);
            if (it == PosSelectModes().end()) Raise(Failure::NoPosSelectMode, {mode});
            return it->second(ctx, args);
        });
        RegisterSaleScreenProcedures();
        RegisterPostingProcedures();
        RegisterOrderProcedures();
        RegisterMemberProcedures();
        RegisterCardProcedures();
        RegisterTillProcedures();
        RegisterStockProcedures();
    });
}

}  // namespace erp_sandbox
