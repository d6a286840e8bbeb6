#pragma once
// The T-SQL tokens the sandbox's rewriter and batch reader work on: words,
// numbers, text literals, quoted names, punctuation, parentheses, commas and
// blanks (comments count as blanks). Joining the tokens' texts gives the
// statement back unchanged.
//
//   auto t = tsql::Tokenize("select 'a''b' from [T]");
//   // Word "select", Space, String "'a''b'", Space, Word "from", Space, Quoted "[T]"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace erp_sandbox::tsql {

enum class Kind { Space, Word, Number, String, Quoted, Punct, Open, Close, Comma };

struct Token {
    Kind kind;
    std::string text;
};

// Throws db::Error (Failure::CannotRewrite) for an unterminated literal,
// quoted name or comment.
std::vector<Token> Tokenize(std::string_view statement);
// The first token that is not blank (nullopt for a text of blanks and
// comments); only the text up to it is read.
std::optional<Token> FirstSolid(std::string_view statement);

// Index of the next token that is not blank, from i on (size when none).
size_t NextSolid(const std::vector<Token>& t, size_t i);
// Index of the last token before i that is not blank (npos when none).
size_t PrevSolid(const std::vector<Token>& t, size_t i);
// Index of the ")" that closes the "(" at `open`; throws when there is none.
size_t MatchingClose(const std::vector<Token>& t, size_t open);
// A word token equal to `word` (lower case) in any letter case.
bool IsWord(const Token& t, const char* word);
// `word` in lower case into `out` (NUL-terminated); false when it does not
// fit in `size` bytes.
bool LowerInto(std::string_view word, char* out, size_t size);
// The texts of tokens [b, e) joined.
std::string Join(const std::vector<Token>& t, size_t b, size_t e);
std::string Trimmed(std::string s);
std::string Lower(std::string s);
[[noreturn]] void Unsupported(const std::string& what);

}  // namespace erp_sandbox::tsql
