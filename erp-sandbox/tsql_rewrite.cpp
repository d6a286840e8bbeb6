#include "erp-sandbox/tsql_rewrite.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "erp-sandbox/tsql_tokens.h"

namespace erp_sandbox {
namespace {

using namespace tsql;

const std::map<std::string, std::string, std::less<>>& FunctionNames() {
    static const std::map<std::string, std::string, std::less<>> names{
        {"isnull", "ifnull"},            {"len", "tsql_len"},         {"left", "tsql_left"},
        {"right", "tsql_right"},         {"getdate", "tsql_getdate"}, {"charindex", "tsql_charindex"},
        {"isnumeric", "tsql_isnumeric"}, {"convert", "tsql_convert"}};
    return names;
}

bool Comparison(const Token& t) {
    return t.kind == Kind::Punct && (t.text == "=" || t.text == "<" || t.text == ">" || t.text == "<>" ||
                                     t.text == "!=" || t.text == "<=" || t.text == ">=");
}

// Words that end an operand of "+" (clauses, logic, comparisons).
bool Boundary(const Token& t) {
    static const std::set<std::string, std::less<>> words{
        "select", "from",  "where",  "and",  "or",    "not",   "as",    "on",      "join",   "inner",    "left",
        "right",  "outer", "cross",  "full", "union", "all",   "order", "by",      "group",  "having",   "when",
        "then",   "else",  "end",    "case", "in",    "like",  "is",    "between", "exists", "distinct", "set",
        "values", "into",  "escape", "asc",  "desc",  "limit", "top",   "update",  "insert", "delete"};
    if (t.kind == Kind::Comma) return true;
    if (t.kind == Kind::Punct)
        return t.text == "=" || t.text == "<" || t.text == ">" || t.text == "<>" || t.text == "!=" || t.text == "<=" ||
               t.text == ">=" || t.text == ";";
    char lower[16];
    return t.kind == Kind::Word && LowerInto(t.text, lower, sizeof lower) && words.count(std::string_view(lower)) > 0;
}

bool EndsOperand(const Token& t) {
    return (t.kind == Kind::Word && !Boundary(t)) || t.kind == Kind::Number || t.kind == Kind::String ||
           t.kind == Kind::Quoted || t.kind == Kind::Close;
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

// Index of the "end" that closes the "case" at `at` (nested cases and
// parenthesised groups skipped); throws when there is none.
size_t MatchingEnd(const std::vector<Token>& t, size_t at, size_t e) {
    int depth = 0;
    for (size_t i = at; i < e; ++i) {
        if (t[i].kind == Kind::Open) {
            i = MatchingClose(t, i);
            continue;
        }
        if (IsWord(t[i], "case")) ++depth;
        if (IsWord(t[i], "end") && --depth == 0) return i;
    }
    Unsupported("case without end");
}

std::string Level(const std::vector<Token>& t, size_t b, size_t e) {
    // A "case ... end" is one operand, like a parenthesised group, so that
    // "case ... end + 'c'" joins texts.
    static const Token kWholeOperand{Kind::Close, ")"};
    std::string out;
    std::vector<std::string> parts;
    std::vector<const Token*> kinds;
    auto flush = [&] {
        out += Segment(parts, kinds);
        parts.clear();
        kinds.clear();
    };
    for (size_t i = b; i < e; ++i) {
        if (IsWord(t[i], "case")) {
            const size_t end = MatchingEnd(t, i, e);
            parts.push_back(t[i].text + Level(t, i + 1, end) + t[end].text);
            kinds.push_back(&kWholeOperand);
            i = end;
            continue;
        }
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
// "as type)" of a cast: from the "as" to the close (not included).
struct CastType {
    size_t as, close;
    std::string type;
};

// cast(value as type): the top-level "as" inside the parentheses at `open`.
CastType ReadCast(const std::vector<Token>& t, size_t open) {
    const size_t close = MatchingClose(t, open);
    for (size_t j = open + 1; j < close; ++j) {
        if (t[j].kind == Kind::Open) {
            j = MatchingClose(t, j);
            continue;
        }
        if (IsWord(t[j], "as")) {
            std::string type = Trimmed(Join(t, j + 1, close));
            if (type.empty()) break;
            // The server's synonyms, as convert() knows them.
            const std::string lower = Lower(type);
            if (lower == "integer") type = "int";
            if (lower == "text" || lower == "ntext") type = "varchar(max)";
            return {j, close, type};
        }
    }
    Unsupported("cast without \"as type\"");
}

std::vector<Token> Simple(const std::vector<Token>& t) {
    std::vector<Token> out;
    std::vector<CastType> casts;  // open casts: their "as type" is left out
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];  // t stays whole: neighbours are looked at
        if (!casts.empty() && i == casts.back().as) {
            while (!out.empty() && out.back().kind == Kind::Space) out.pop_back();
            i = casts.back().close - 1;
            casts.pop_back();
            continue;
        }
        // cast(x as type) -> tsql_convert('type', x): SQLite's cast reads
        // "2026-12-12" as the number 2026 and never fails; convert keeps the
        // server's meaning or says what it cannot convert.
        if (IsWord(k, "cast")) {
            const size_t o = NextSolid(t, i + 1);
            const size_t p = PrevSolid(t, i);
            if (o < t.size() && t[o].kind == Kind::Open && !(p != std::string::npos && t[p].text == ".")) {
                casts.push_back(ReadCast(t, o));
                out.push_back({Kind::Word, "tsql_convert"});
                out.push_back(t[o]);
                out.push_back({Kind::String, "'" + casts.back().type + "'"});
                out.push_back({Kind::Comma, ","});
                i = o;
                continue;
            }
        }
        // N'text' -> 'text'
        if (k.kind == Kind::Word && (k.text == "N" || k.text == "n") && i + 1 < t.size() &&
            t[i + 1].kind == Kind::String)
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
        char lower[16];
        if (k.kind == Kind::Word && LowerInto(k.text, lower, sizeof lower)) {
            const auto it = FunctionNames().find(std::string_view(lower));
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
        // A text compared with a literal text compares as SQL Server's texts
        // do also when the other side is not a column (rtrim(x) = 'a').
        if (k.kind == Kind::String) {
            size_t p = PrevSolid(t, i);
            const size_t n = NextSolid(t, i + 1);
            // N'..': the comparison stands before the N.
            if (i > 0 && p == i - 1 && (t[p].text == "N" || t[p].text == "n")) p = PrevSolid(t, p);
            if ((p != std::string::npos && Comparison(t[p])) || (n < t.size() && Comparison(t[n]))) {
                out.push_back(k);
                out.push_back({Kind::Word, " collate TSQL"});
                continue;
            }
        }
        out.push_back(k);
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

namespace {

// A literal's mark: a text literal of its number between two control bytes
// that a statement the shape is made of never holds.
constexpr char kMarkOpen = '\x01', kMarkClose = '\x02';

}  // namespace

std::optional<StatementShape> ShapeOf(std::string_view s) {
    // The bytes that begin something besides plain text.
    static const auto kSpecial = [] {
        std::array<bool, 256> special{};
        for (const unsigned char c : {'\'', '-', '/', '"', '[', '\x01', '\x02'}) special[c] = true;
        return special;
    }();
    StatementShape shape;
    shape.text.reserve(s.size() + 16);
    size_t i = 0, plain = 0;  // plain: where the text not yet copied begins
    // The same reading as Tokenize's: comments and quoted names are passed
    // over whole, and a quote anywhere else opens a literal.
    while (i < s.size()) {
        const char c = s[i];
        if (!kSpecial[static_cast<unsigned char>(c)]) {
            ++i;
            continue;
        }
        if (c == kMarkOpen || c == kMarkClose) return std::nullopt;
        if (c == '\'') {
            size_t end = i + 1;
            for (;;) {
                end = s.find('\'', end);
                if (end == std::string_view::npos) return std::nullopt;
                if (end + 1 < s.size() && s[end + 1] == '\'') {
                    end += 2;
                    continue;
                }
                break;
            }
            ++end;
            if (s.substr(i, end - i).find_first_of(std::string_view("\x01\x02", 2)) != std::string_view::npos)
                return std::nullopt;
            shape.text.append(s, plain, i - plain);
            shape.text += '\'';
            shape.text += kMarkOpen;
            shape.text += std::to_string(shape.literals.size());
            shape.text += kMarkClose;
            shape.text += '\'';
            shape.literals.push_back(s.substr(i, end - i));
            i = plain = end;
            continue;
        }
        size_t end = i + 1;
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            const size_t e = s.find('\n', i);
            end = e == std::string_view::npos ? s.size() : e;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t e = s.find("*/", i + 2);
            if (e == std::string_view::npos) return std::nullopt;
            end = e + 2;
        } else if (c == '"' || c == '[') {
            const size_t e = s.find(c == '"' ? '"' : ']', i + 1);
            if (e == std::string_view::npos) return std::nullopt;
            end = e + 1;
        }
        if (s.substr(i, end - i).find_first_of(std::string_view("\x01\x02", 2)) != std::string_view::npos)
            return std::nullopt;
        i = end;
    }
    shape.text.append(s, plain, s.size() - plain);
    return shape;
}

std::optional<std::string> WithLiterals(std::string_view shape, const std::vector<std::string_view>& literals) {
    std::string out;
    size_t size = shape.size();
    for (const std::string_view literal : literals) size += literal.size();
    out.reserve(size);
    size_t next = 0, i = 0;
    for (;;) {
        const size_t at = shape.find(kMarkOpen, i);
        if (at == std::string_view::npos) {
            if (shape.find(kMarkClose, i) != std::string_view::npos) return std::nullopt;
            break;
        }
        const std::string number = next < literals.size() ? std::to_string(next) : std::string();
        // '<open><number><close>' stands for literal `next`.
        if (number.empty() || at == 0 || shape[at - 1] != '\'' || shape.compare(at + 1, number.size(), number) != 0 ||
            shape.substr(at + 1 + number.size(), 2) != std::string_view("\x02'", 2))
            return std::nullopt;
        if (shape.substr(i, at - 1 - i).find(kMarkClose) != std::string_view::npos) return std::nullopt;
        out.append(shape, i, at - 1 - i);
        out += literals[next++];
        i = at + 1 + number.size() + 2;
    }
    if (next != literals.size()) return std::nullopt;
    out.append(shape, i);
    return out;
}

std::string FirstWord(std::string_view statement) {
    const std::optional<Token> t = FirstSolid(statement);
    return t && t->kind == Kind::Word ? Lower(t->text) : "";
}

}  // namespace erp_sandbox
