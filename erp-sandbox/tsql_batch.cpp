/*
 * Takes the text of a T-SQL batch apart so that its pieces can be handled one by one; nothing is
 * run here. The work is done on the tokens of Tokenize, with parentheses counted, so a keyword or
 * semicolon inside a nested expression does not cut a statement. SplitBatch lifts variables and
 * session settings off the head of a batch. SplitTransactionBatch builds on SplitStatements to
 * find the statements between BEGIN TRAN and COMMIT TRAN. Forms that cannot be carried out go to
 * Unsupported.
 */
#include <optional>
#include <set>

#include "erp-sandbox/tsql_rewrite.h"
#include "erp-sandbox/tsql_tokens.h"

namespace erp_sandbox {

using namespace tsql;

// Reads SET and DECLARE from the front and stops at the first other statement; from there on the
// text is the body, later SETs included. "declare @n int set @n = 5 select @n" gives declared "n",
// the assignment "n" to "5" and the body "select @n".
Batch SplitBatch(std::string_view statement) {
    const std::vector<Token> t = Tokenize(statement);
    Batch batch;
    static const std::set<std::string> starts{"set",    "declare", "select",  "insert", "update",
                                              "delete", "exec",    "execute", "if",     "with"};
    size_t i = NextSolid(t, 0);
    // T-SQL needs no semicolon between statements, so a keyword ends one too. In "set @a = (select
    // 1) select @a" the first select stands at depth 1 and is passed over; the second ends the
    // value.
    auto statementEnd = [&](size_t from) {  // next statement keyword at depth 0
        int depth = 0;
        for (size_t j = from; j < t.size(); ++j) {
            if (t[j].kind == Kind::Open) ++depth;
            if (t[j].kind == Kind::Close) --depth;
            if (depth == 0 && t[j].kind == Kind::Word && starts.count(Lower(t[j].text))) return j;
            if (depth == 0 && t[j].kind == Kind::Punct && t[j].text == ";") return j;
        }
        return t.size();
    };
    while (i < t.size()) {
        if (t[i].kind == Kind::Punct && t[i].text == ";") {
            i = NextSolid(t, i + 1);
            continue;
        }
        if (IsWord(t[i], "set")) {
            const size_t w = NextSolid(t, i + 1);
            // These settings are dropped once ON or OFF is checked: the batch keeps no trace of
            // them.
            if (w < t.size() && (IsWord(t[w], "nocount") || IsWord(t[w], "ansi_warnings") ||
                                 IsWord(t[w], "arithabort") || IsWord(t[w], "quoted_identifier"))) {
                const size_t v = NextSolid(t, w + 1);
                if (v >= t.size() || !(IsWord(t[v], "on") || IsWord(t[v], "off")))
                    Unsupported("cannot run \"" + Trimmed(Join(t, i, std::min(t.size(), v + 1))) + "\"");
                i = NextSolid(t, v + 1);
                continue;
            }
            if (w < t.size() && t[w].kind == Kind::Word && t[w].text[0] == '@') {
                const size_t eq = NextSolid(t, w + 1);
                if (eq >= t.size() || t[eq].text != "=") Unsupported("cannot run \"set " + t[w].text + "\"");
                const size_t end = statementEnd(eq + 1);
                // The value stays unevaluated text, and assignments keep their written order, as a
                // later one may use an earlier variable.
                batch.assignments.emplace_back(Lower(t[w].text.substr(1)), Trimmed(Join(t, eq + 1, end)));
                i = end;
                continue;
            }
            Unsupported("cannot run \"" + Trimmed(Join(t, i, std::min(t.size(), w + 1))) + "\"");
        }
        if (IsWord(t[i], "declare")) {
            size_t j = NextSolid(t, i + 1);
            for (;;) {
                // The lines below index t[j] unchecked, so they rely on Unsupported not returning.
                if (j >= t.size() || t[j].kind != Kind::Word || t[j].text[0] != '@')
                    Unsupported("cannot run a declaration without a variable");
                batch.declared.push_back(Lower(t[j].text.substr(1)));
                j = NextSolid(t, j + 1);  // the type
                if (j >= t.size() || t[j].kind != Kind::Word) Unsupported("declaration without a type");
                j = NextSolid(t, j + 1);
                // Skips a length such as "(10,2)" whole, so its comma is not taken for the one
                // before the next variable.
                if (j < t.size() && t[j].kind == Kind::Open) j = NextSolid(t, MatchingClose(t, j) + 1);
                if (j < t.size() && t[j].kind == Kind::Comma) {
                    j = NextSolid(t, j + 1);
                    continue;
                }
                break;
            }
            i = j;
            continue;
        }
        break;
    }
    // The rest runs as it is (a union of selects, or statements SQLite splits).
    if (i < t.size()) batch.body = Join(t, i, t.size());
    return batch;
}

std::vector<std::string> SplitStatements(std::string_view batch) {
    const std::vector<Token> t = Tokenize(batch);
    std::vector<std::string> parts;
    int depth = 0;
    size_t from = 0;
    // Runs one step past the last token to take in a final statement without a semicolon.
    for (size_t j = 0; j <= t.size(); ++j) {
        if (j < t.size() && t[j].kind == Kind::Open) ++depth;
        if (j < t.size() && t[j].kind == Kind::Close) --depth;
        if (j == t.size() || (depth == 0 && t[j].kind == Kind::Punct && t[j].text == ";")) {
            // A part of blanks and comments only is no statement.
            if (NextSolid(t, from) < j) parts.push_back(Trimmed(Join(t, from, j)));
            from = j + 1;
        }
    }
    return parts;
}

// nullopt means the text is no transaction batch; an empty list means a transaction with nothing
// in it.
std::optional<std::vector<std::string>> SplitTransactionBatch(std::string_view statement) {
    const std::vector<std::string> parts = SplitStatements(statement);
    auto words = [](const std::string& part) {
        std::vector<std::string> w;
        for (const Token& k : Tokenize(part))
            if (k.kind == Kind::Word) w.push_back(Lower(k.text));
        return w;
    };
    auto isTran = [](const std::string& w) { return w == "tran" || w == "transaction"; };
    size_t i = 0;
    if (i < parts.size() && words(parts[i]) == std::vector<std::string>{"set", "xact_abort", "on"}) ++i;
    if (i >= parts.size()) return std::nullopt;
    const std::vector<std::string> begin = words(parts[i]);
    if (begin.size() != 2 || begin[0] != "begin" || !isTran(begin[1])) return std::nullopt;
    // A lone BEGIN TRAN answers nullopt; past here the last part is another one than the BEGIN.
    if (parts.size() < i + 2) return std::nullopt;
    const std::vector<std::string> commit = words(parts.back());
    if (commit.size() != 2 || commit[0] != "commit" || !isTran(commit[1]))
        Unsupported("cannot run a transaction batch that does not end with COMMIT TRAN");
    return std::vector<std::string>(parts.begin() + static_cast<long>(i) + 1, parts.end() - 1);
}

}  // namespace erp_sandbox
