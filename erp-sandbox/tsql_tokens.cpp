/*
 * Cuts T-SQL text into tokens and gives callers the index helpers to walk them. One scanner does
 * all the cutting, either over the whole text or only up to the first token that is not blank. Its
 * tokens cover the text without gaps, so a range can be joined back as written. The helpers keep
 * no state: they take the token vector and an index, and signal "none" by the size, npos or a
 * throw.
 */
#include "erp-sandbox/tsql_tokens.h"

#include <algorithm>
#include <cctype>

#include "erp-sandbox/errors.h"

namespace erp_sandbox::tsql {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

namespace {

// Bytes from 0x80 up count as word characters, so a UTF-8 name stays one token; "@" and "#" keep
// variables and temp table names whole.
bool WordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '@' || c == '#' || c == '$' || u >= 0x80;
}

}  // namespace

// Never returns, which MatchingClose relies on: it ends in this call without a return value.
[[noreturn]] void Unsupported(const std::string& what) {
    Raise(Failure::CannotRewrite, {what});
}

namespace {

// The tokens of `s`; with `firstSolid`, only up to the first token that is
// not blank.
std::vector<Token> Tokens(std::string_view s, bool firstSolid) {
    std::vector<Token> out;
    out.reserve(firstSolid ? 4 : s.size() / 3 + 4);
    size_t i = 0;
    // Every branch below passes an `end` beyond `i`, so the loop always advances and no byte is
    // skipped.
    auto take = [&](Kind k, size_t end) {
        out.push_back({k, std::string(s.substr(i, end - i))});
        i = end;
    };
    while (i < s.size() && !(firstSolid && !out.empty() && out.back().kind != Kind::Space)) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            size_t e = i;
            while (e < s.size() && std::isspace(static_cast<unsigned char>(s[e]))) ++e;
            take(Kind::Space, e);
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            // The newline stays outside the comment's token and starts the next one, so two Space
            // tokens can stand side by side.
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
                    // A doubled quote is a quote inside the literal: 'a''b' is one token of six
                    // characters.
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
            // Letters and dots are taken along, so 0x1F, 1e5 and 2.50 are one token each.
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

}  // namespace

std::vector<Token> Tokenize(std::string_view s) { return Tokens(s, false); }

std::optional<Token> FirstSolid(std::string_view s) {
    for (Token& t : Tokens(s, true))
        if (t.kind != Kind::Space) return std::move(t);
    return std::nullopt;
}

size_t NextSolid(const std::vector<Token>& t, size_t i) {
    while (i < t.size() && t[i].kind == Kind::Space) ++i;
    return i;
}
size_t PrevSolid(const std::vector<Token>& t, size_t i) {
    while (i > 0) {
        --i;
        if (t[i].kind != Kind::Space) return i;
    }
    return std::string::npos;
}

// `t[open]` must be the "(" itself, as it brings the depth to 1. In "(a(b))" the depth runs 1, 2,
// 1, 0 and the result is index 5.
size_t MatchingClose(const std::vector<Token>& t, size_t open) {
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].kind == Kind::Open) ++depth;
        if (t[i].kind == Kind::Close && --depth == 0) return i;
    }
    Unsupported("unbalanced parentheses");
}

bool IsWord(const Token& t, const char* word) {
    if (t.kind != Kind::Word) return false;
    // "selected" fails against "select" at the NUL, before anything past it is read; "sel" fails
    // at the final check.
    size_t i = 0;
    for (; i < t.text.size(); ++i)
        if (word[i] == '\0' || std::tolower(static_cast<unsigned char>(t.text[i])) != word[i]) return false;
    return word[i] == '\0';
}

bool LowerInto(std::string_view word, char* out, size_t size) {
    // `size` includes the NUL: a word of 7 bytes needs 8. On false, `out` is left unwritten.
    if (word.size() >= size) return false;
    for (size_t i = 0; i < word.size(); ++i)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    out[word.size()] = '\0';
    return true;
}

std::string Join(const std::vector<Token>& t, size_t b, size_t e) {
    std::string s;
    for (size_t i = b; i < e; ++i) s += t[i].text;
    return s;
}

std::string Trimmed(std::string s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    // Without this return, substr would throw for a text of blanks, as npos lies past its end.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace erp_sandbox::tsql
