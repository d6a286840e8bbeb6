#include "erp-sandbox/tsql_rewrite.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "platform/db/error.h"

namespace erp_sandbox {
namespace {

enum class Kind { Space, Word, Number, String, Quoted, Punct, Open, Close, Comma };

struct Token {
    Kind kind;
    std::string text;
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool WordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '@' || c == '#' || c == '$' || u >= 0x80;
}

[[noreturn]] void Unsupported(const std::string& what) {
    throw db::Error(db::kErrErrorsInCommand, "ERP sandbox: " + what);
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    auto take = [&](Kind k, size_t end) {
        out.push_back({k, std::string(s.substr(i, end - i))});
        i = end;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            size_t e = i;
            while (e < s.size() && std::isspace(static_cast<unsigned char>(s[e]))) ++e;
            take(Kind::Space, e);
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            const size_t e = s.find('\n', i);
            take(Kind::Space, e == std::string_view::npos ? s.size() : e);
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t e = s.find("*/", i + 2);
            if (e == std::string_view::npos) Unsupported("unterminated comment");
            take(Kind::Space, e + 2);
        } else if (c == '\'') {
            size_t e = i + 1;
            for (;;) {
                if (e >= s.size()) Unsupported("unterminated text literal");
                if (s[e] == '\'') {
                    if (e + 1 < s.size() && s[e + 1] == '\'') {
                        e += 2;
                        continue;
                    }
                    break;
                }
                ++e;
            }
            take(Kind::String, e + 1);
        } else if (c == '"' || c == '[') {
            const char close = c == '"' ? '"' : ']';
            const size_t e = s.find(close, i + 1);
            if (e == std::string_view::npos) Unsupported("unterminated quoted name");
            take(Kind::Quoted, e + 1);
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            size_t e = i;
            while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '.')) ++e;
            take(Kind::Number, e);
        } else if (WordChar(c)) {
            size_t e = i;
            while (e < s.size() && WordChar(s[e])) ++e;
            take(Kind::Word, e);
        } else if (c == '(') {
            take(Kind::Open, i + 1);
        } else if (c == ')') {
            take(Kind::Close, i + 1);
        } else if (c == ',') {
            take(Kind::Comma, i + 1);
        } else {
            static const char* const kTwo[] = {"<>", "!=", "<=", ">=", "||", "!<", "!>"};
            size_t e = i + 1;
            for (const char* two : kTwo)
                if (s.substr(i, 2) == two) e = i + 2;
            take(Kind::Punct, e);
        }
    }
    return out;
}

// Index of the next token that is not blank, from i on (size when none).
size_t NextSolid(const std::vector<Token>& t, size_t i) {
    while (i < t.size() && t[i].kind == Kind::Space) ++i;
    return i;
}
size_t PrevSolid(const std::vector<Token>& t, size_t i) {  // before i; npos when none
    while (i > 0) {
        --i;
        if (t[i].kind != Kind::Space) return i;
    }
    return std::string::npos;
}

size_t MatchingClose(const std::vector<Token>& t, size_t open) {
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].kind == Kind::Open) ++depth;
        if (t[i].kind == Kind::Close && --depth == 0) return i;
    }
    Unsupported("unbalanced parentheses");
}

bool IsWord(const Token& t, const char* word) { return t.kind == Kind::Word && Lower(t.text) == word; }

const std::map<std::string, std::string>& FunctionNames() {
    static const std::map<std::string, std::string> names{
        {"isnull", "tsql_isnull"}, {"len", "tsql_len"},          {"left", "tsql_left"},
        {"right", "tsql_right"},   {"getdate", "tsql_getdate"},  {"charindex", "tsql_charindex"},
        {"isnumeric", "tsql_isnumeric"}, {"convert", "tsql_convert"}};
    return names;
}

// Words that end an operand of "+" (clauses, logic, comparisons).
bool Boundary(const Token& t) {
    static const std::set<std::string> words{
        "select", "from",  "where",  "and",   "or",     "not",  "as",     "on",     "join",   "inner", "left",
        "right",  "outer", "cross",  "full",  "union",  "all",  "order",  "by",     "group",  "having", "when",
        "then",   "else",  "end",    "case",  "in",     "like", "is",     "between", "exists", "distinct",
        "set",    "values", "into",  "escape", "asc",   "desc", "limit",  "top",    "update", "insert", "delete"};
    if (t.kind == Kind::Comma) return true;
    if (t.kind == Kind::Punct)
        return t.text == "=" || t.text == "<" || t.text == ">" || t.text == "<>" || t.text == "!=" ||
               t.text == "<=" || t.text == ">=" || t.text == ";";
    return t.kind == Kind::Word && words.count(Lower(t.text)) > 0;
}

bool EndsOperand(const Token& t) {
    return (t.kind == Kind::Word && !Boundary(t)) || t.kind == Kind::Number || t.kind == Kind::String ||
           t.kind == Kind::Quoted || t.kind == Kind::Close;
}

std::string Join(const std::vector<Token>& t, size_t b, size_t e) {
    std::string s;
    for (size_t i = b; i < e; ++i) s += t[i].text;
    return s;
}

std::string Trimmed(std::string s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Rewrites tokens [b, e) of one nesting level; parenthesised groups are
// rewritten on their own and count as one operand.
std::string Level(const std::vector<Token>& t, size_t b, size_t e);

std::string Group(const std::vector<Token>& t, size_t open, size_t close) {
    return "(" + Level(t, open + 1, close) + ")";
}

// An operand run (between boundaries) with its binary "+" made tsql_add.
std::string Segment(const std::vector<std::string>& parts, const std::vector<const Token*>& kinds) {
    // parts[i] is the rewritten text of one token or group; kinds[i] its token.
    std::vector<std::string> terms{""};
    std::vector<char> ops;
    const Token* prev = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Token* k = kinds[i];
        if (k->kind == Kind::Punct && (k->text == "+" || k->text == "-") && prev && EndsOperand(*prev)) {
            ops.push_back(k->text[0]);
            terms.emplace_back();
        } else {
            terms.back() += parts[i];
        }
        if (k->kind != Kind::Space) prev = k;
    }
    if (std::find(ops.begin(), ops.end(), '+') == ops.end()) {
        std::string s;
        for (const auto& p : parts) s += p;
        return s;
    }
    // Keep the blanks around the run where they were.
    const std::string& first = terms.front();
    const size_t firstSolid = first.find_first_not_of(" \t\r\n");
    const std::string leading = first.substr(0, firstSolid == std::string::npos ? first.size() : firstSolid);
    const std::string& last = terms.back();
    const size_t lastEnd = last.find_last_not_of(" \t\r\n");
    const std::string trailing = lastEnd == std::string::npos ? "" : last.substr(lastEnd + 1);
    std::string acc = Trimmed(first);
    for (size_t i = 0; i < ops.size(); ++i) {
        const std::string term = Trimmed(terms[i + 1]);
        acc = ops[i] == '+' ? "tsql_add(" + acc + ", " + term + ")" : "(" + acc + " - " + term + ")";
    }
    return leading + acc + trailing;
}

std::string Level(const std::vector<Token>& t, size_t b, size_t e) {
    std::string out;
    std::vector<std::string> parts;
    std::vector<const Token*> kinds;
    auto flush = [&] {
        out += Segment(parts, kinds);
        parts.clear();
        kinds.clear();
    };
    for (size_t i = b; i < e; ++i) {
        if (t[i].kind == Kind::Open) {
            const size_t close = MatchingClose(t, i);
            parts.push_back(Group(t, i, close));
            kinds.push_back(&t[close]);
            i = close;
            continue;
        }
        if (Boundary(t[i])) {
            flush();
            out += t[i].text;
            continue;
        }
        parts.push_back(t[i].text);
        kinds.push_back(&t[i]);
    }
    flush();
    return out;
}

// The token-level rewrites that need no expression structure.
std::vector<Token> Simple(std::vector<Token> t) {
    std::vector<Token> out;
    for (size_t i = 0; i < t.size(); ++i) {
        Token& k = t[i];
        // N'text' -> 'text'
        if (k.kind == Kind::Word && (k.text == "N" || k.text == "n") && i + 1 < t.size() && t[i + 1].kind == Kind::String)
            continue;
        // dbo.Name -> Name
        if (IsWord(k, "dbo") && i + 1 < t.size() && t[i + 1].text == ".") {
            ++i;
            continue;
        }
        // with (nolock) -> nothing
        if (IsWord(k, "with")) {
            const size_t o = NextSolid(t, i + 1);
            if (o < t.size() && t[o].kind == Kind::Open) {
                const size_t w = NextSolid(t, o + 1);
                const size_t c = NextSolid(t, w + 1);
                if (w < t.size() && IsWord(t[w], "nolock") && c < t.size() && t[c].kind == Kind::Close) {
                    i = c;
                    continue;
                }
            }
        }
        if (k.kind == Kind::Word) {
            const auto it = FunctionNames().find(Lower(k.text));
            const size_t o = NextSolid(t, i + 1);
            const size_t p = PrevSolid(t, i);
            const bool member = p != std::string::npos && t[p].text == ".";
            if (it != FunctionNames().end() && o < t.size() && t[o].kind == Kind::Open && !member) {
                out.push_back({Kind::Word, it->second});
                if (it->first == "convert") {
                    // convert(varchar(10), x, 120): the type becomes a text argument.
                    size_t j = o + 1;
                    int depth = 0;
                    for (; j < t.size(); ++j) {
                        if (t[j].kind == Kind::Open) ++depth;
                        if (t[j].kind == Kind::Close) --depth;
                        if ((t[j].kind == Kind::Comma && depth == 0) || depth < 0) break;
                    }
                    if (j >= t.size() || t[j].kind != Kind::Comma) Unsupported("convert without a value");
                    for (size_t s = i + 1; s <= o; ++s) out.push_back(t[s]);
                    out.push_back({Kind::String, "'" + Trimmed(Join(t, o + 1, j)) + "'"});
                    i = j - 1;
                }
                continue;
            }
        }
        out.push_back(std::move(k));
    }
    return out;
}

// "select top n" -> "select" ... " limit n" at the end of that select.
std::vector<Token> Top(std::vector<Token> t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!IsWord(t[i], "top")) continue;
        const size_t p = PrevSolid(t, i);
        if (p == std::string::npos || !(IsWord(t[p], "select") || IsWord(t[p], "distinct"))) continue;
        size_t n = NextSolid(t, i + 1);
        size_t endTop = n;
        std::string count;
        if (n < t.size() && t[n].kind == Kind::Open) {
            const size_t c = MatchingClose(t, n);
            count = Trimmed(Join(t, n + 1, c));
            endTop = c;
        } else if (n < t.size() && t[n].kind == Kind::Number) {
            count = t[n].text;
        } else {
            Unsupported("top without a number");
        }
        const size_t after = NextSolid(t, endTop + 1);
        if (after < t.size() && (IsWord(t[after], "percent") || IsWord(t[after], "with")))
            Unsupported("\"top ... " + Lower(t[after].text) + "\" is not supported");
        // The end of this select: the close of the group it sits in, or the end.
        int depth = 0;
        size_t end = t.size();
        for (size_t j = endTop + 1; j < t.size(); ++j) {
            if (t[j].kind == Kind::Open) ++depth;
            if (t[j].kind == Kind::Close && --depth < 0) {
                end = j;
                break;
            }
            if (depth == 0 && (IsWord(t[j], "union") || (t[j].kind == Kind::Punct && t[j].text == ";"))) {
                end = j;
                break;
            }
        }
        t.insert(t.begin() + static_cast<long>(end), Token{Kind::Word, " limit " + count + " "});
        t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(endTop) + 1);
    }
    return t;
}

}  // namespace

std::string RewriteTsql(std::string_view statement) {
    std::vector<Token> t = Top(Simple(Tokenize(statement)));
    return Level(t, 0, t.size());
}

Batch SplitBatch(std::string_view statement) {
    const std::vector<Token> t = Tokenize(statement);
    Batch batch;
    static const std::set<std::string> starts{"set", "declare", "select", "insert", "update", "delete", "exec",
                                              "execute", "if", "with"};
    size_t i = NextSolid(t, 0);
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
                batch.assignments.emplace_back(Lower(t[w].text.substr(1)), Trimmed(Join(t, eq + 1, end)));
                i = end;
                continue;
            }
            Unsupported("cannot run \"" + Trimmed(Join(t, i, std::min(t.size(), w + 1))) + "\"");
        }
        if (IsWord(t[i], "declare")) {
            size_t j = NextSolid(t, i + 1);
            for (;;) {
                if (j >= t.size() || t[j].kind != Kind::Word || t[j].text[0] != '@')
                    Unsupported("cannot run a declaration without a variable");
                batch.declared.push_back(Lower(t[j].text.substr(1)));
                j = NextSolid(t, j + 1);  // the type
                if (j >= t.size() || t[j].kind != Kind::Word) Unsupported("declaration without a type");
                j = NextSolid(t, j + 1);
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

std::string FirstWord(std::string_view statement) {
    for (const Token& t : Tokenize(statement)) {
        if (t.kind == Kind::Space) continue;
        return t.kind == Kind::Word ? Lower(t.text) : "";
    }
    return "";
}

}  // namespace erp_sandbox
