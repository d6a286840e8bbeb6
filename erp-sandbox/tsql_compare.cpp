// The TSQL collation and like(): texts compare ignoring ASCII letter case and
// trailing blanks; LIKE matches %, _, [abc], [a-z], [^a] ignoring ASCII letter
// case. Both run for every row and every index key a statement touches, so
// they work on the UTF-8 bytes as SQLite hands them over: no copy, no
// allocation, no decoding into code points. like() takes its pattern apart
// once per statement (SQLite keeps it beside a constant pattern argument).
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "erp-sandbox/tsql_functions.h"

namespace erp_sandbox {
namespace {

// ASCII letters fold to lower case whatever the process locale; other bytes
// (Korean text included) compare as they are.
inline unsigned char Fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

inline bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

size_t TrimmedSize(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// The length of the common prefix of a and b (n bytes at most), eight bytes
// at a time.
size_t CommonPrefix(const char* a, const char* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<size_t>(__builtin_ctzll(x ^ y)) / 8;
            break;
        }
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// One character of a UTF-8 text: its code point and its length in bytes.
// Malformed sequences read as the lead byte's bits and as many following
// bytes as it announces, so that every byte string has one reading.
struct Char {
    char32_t cp;
    size_t len;
};

inline Char At(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return {b, 1};
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t cp = b & (0x3F >> more);
    size_t j = i + 1;
    while (more-- > 0 && j < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[j++]) & 0x3F);
    return {cp, j - i};
}

inline char32_t FoldCp(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

// The byte offset of the "]" that closes a class whose "[" ends at `first`,
// or npos: the class holds at least one character, so the search starts
// after the character that follows the "[".
size_t ClassEnd(std::string_view p, size_t first) {
    size_t k = first;
    if (k >= p.size()) return std::string_view::npos;
    k += At(p, k).len;
    while (k < p.size()) {
        const Char c = At(p, k);
        if (c.cp == U']') return k;
        k += c.len;
    }
    return std::string_view::npos;
}

// Whether the (folded) character c is in the class p[first] .. p[close].
bool InClass(std::string_view p, size_t first, size_t close, char32_t c) {
    size_t k = first;
    bool negate = false;
    if (const Char first = At(p, k); first.cp == U'^' && k + first.len < close) negate = true, k += first.len;
    bool hit = false;
    while (k < close) {
        const Char lo = At(p, k);
        const size_t dash = k + lo.len;
        if (dash < close) {
            const Char d = At(p, dash);
            const size_t hiAt = dash + d.len;
            if (d.cp == U'-' && hiAt < close) {
                const Char hi = At(p, hiAt);
                if (c >= FoldCp(lo.cp) && c <= FoldCp(hi.cp)) hit = true;
                k = hiAt + hi.len;
                continue;
            }
        }
        if (c == FoldCp(lo.cp)) hit = true;
        k = dash;
    }
    return hit != negate;
}

// The general match, character by character on the UTF-8 bytes.
bool LikeAt(std::string_view t, size_t ti, std::string_view p, size_t pi) {
    while (pi < p.size()) {
        const Char pc = At(p, pi);
        if (pc.cp == U'%') {
            do pi += At(p, pi).len;
            while (pi < p.size() && At(p, pi).cp == U'%');
            if (pi == p.size()) return true;
            for (size_t k = ti;; k += At(t, k).len) {
                if (LikeAt(t, k, p, pi)) return true;
                if (k >= t.size()) return false;
            }
        }
        if (ti >= t.size()) return false;
        const Char tc = At(t, ti);
        if (pc.cp == U'_') {
            ti += tc.len, pi += pc.len;
            continue;
        }
        if (pc.cp == U'[') {
            if (const size_t close = ClassEnd(p, pi + pc.len); close != std::string_view::npos) {
                if (!InClass(p, pi + pc.len, close, FoldCp(tc.cp))) return false;
                ti += tc.len, pi = close + At(p, close).len;
                continue;
            }
        }
        if (FoldCp(pc.cp) != FoldCp(tc.cp)) return false;
        ti += tc.len, pi += pc.len;
    }
    return ti == t.size();
}

// A pattern taken apart once: without "_" and "[" it is pieces of literal
// text between "%"s, matched byte for byte (the code finder's every search);
// any other pattern goes to the general match.
class LikePattern {
public:
    explicit LikePattern(std::string pattern, std::string escape = {})
        : text_(std::move(pattern)), escape_(std::move(escape)) {
        pieces_only_ = text_.find_first_of("_[") == std::string::npos;
        if (!pieces_only_) return;
        size_t from = 0;
        for (;;) {
            const size_t pct = text_.find('%', from);
            const size_t end = pct == std::string::npos ? text_.size() : pct;
            Piece piece{from, end - from, false};
            for (size_t i = from; i < end; ++i) piece.letters |= IsLetter(static_cast<unsigned char>(text_[i]));
            pieces_.push_back(piece);
            if (pct == std::string::npos) break;
            from = pct + 1;
        }
    }

    const std::string& Escape() const { return escape_; }

    bool Match(std::string_view t) const {
        if (!pieces_only_) return LikeAt(t, 0, text_, 0);
        const Piece& head = pieces_.front();
        if (pieces_.size() == 1) return t.size() == head.size && Equal(t.data(), head);
        // The first piece starts the text, the last ends it, the ones between
        // are found in order, leftmost first.
        const Piece& tail = pieces_.back();
        if (t.size() < head.size + tail.size) return false;
        if (!Equal(t.data(), head) || !Equal(t.data() + t.size() - tail.size, tail)) return false;
        size_t at = head.size;
        const size_t end = t.size() - tail.size;
        for (size_t i = 1; i + 1 < pieces_.size(); ++i) {
            const Piece& piece = pieces_[i];
            if (piece.size == 0) continue;
            const size_t found = Find(t.substr(at, end - at), piece);
            if (found == std::string_view::npos) return false;
            at += found + piece.size;
        }
        return true;
    }

private:
    struct Piece {
        size_t at, size;
        bool letters;  // ASCII letters to fold; without them bytes compare as they are
    };

    bool Equal(const char* s, const Piece& piece) const {
        const char* q = text_.data() + piece.at;
        if (!piece.letters) return std::memcmp(s, q, piece.size) == 0;
        for (size_t i = 0; i < piece.size; ++i)
            if (Fold(static_cast<unsigned char>(s[i])) != Fold(static_cast<unsigned char>(q[i]))) return false;
        return true;
    }

    size_t Find(std::string_view s, const Piece& piece) const {
        if (s.size() < piece.size) return std::string_view::npos;
        if (!piece.letters) {
            const void* hit = ::memmem(s.data(), s.size(), text_.data() + piece.at, piece.size);
            return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s.data()) : std::string_view::npos;
        }
        for (size_t i = 0; i + piece.size <= s.size(); ++i)
            if (Equal(s.data() + i, piece)) return i;
        return std::string_view::npos;
    }

    std::string text_, escape_;
    bool pieces_only_ = false;
    std::vector<Piece> pieces_;
};

// ESCAPE c: "c%" stands for a literal "%": written as a bracket class.
std::string Unescaped(std::string_view pattern, std::string_view escape) {
    if (escape.size() != 1) return std::string(pattern);
    std::string p;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == escape[0] && i + 1 < pattern.size()) {
            p += "[";
            p += pattern[++i];
            p += "]";
        } else {
            p += pattern[i];
        }
    }
    return p;
}

std::string_view TextOf(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? std::string_view(t, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

int Collate(void*, int na, const void* a, int nb, const void* b) {
    return TsqlCompare({static_cast<const char*>(a), static_cast<size_t>(na)},
                       {static_cast<const char*>(b), static_cast<size_t>(nb)});
}

void Like(sqlite3_context* ctx, int argc, sqlite3_value** v) {
    // SQLite passes like(pattern, text[, escape]).
    if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::string_view escape = argc == 3 ? TextOf(v[2]) : std::string_view();
    const std::string_view text = TextOf(v[1]);
    if (const auto* kept = static_cast<const LikePattern*>(sqlite3_get_auxdata(ctx, 0)); kept && kept->Escape() == escape)
        return sqlite3_result_int(ctx, kept->Match(text));
    auto* pattern = new LikePattern(Unescaped(TextOf(v[0]), escape), std::string(escape));
    sqlite3_result_int(ctx, pattern->Match(text));
    // SQLite keeps it for the next rows while the pattern argument stays the
    // same, and frees it (at once, when it cannot keep it).
    sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<LikePattern*>(p); });
}

}  // namespace

int TsqlCompare(std::string_view a, std::string_view b) {
    // The first difference once ASCII letters are folded; most keys differ in
    // a digit or are the same bytes throughout.
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (;;) {
        i += CommonPrefix(a.data() + i, b.data() + i, n - i);
        if (i == n) break;
        const unsigned char x = Fold(static_cast<unsigned char>(a[i])), y = Fold(static_cast<unsigned char>(b[i]));
        if (x == y) {
            ++i;
            continue;
        }
        // Trailing blanks do not count: the difference decides only when
        // both texts go on past it.
        const size_t ta = x == ' ' ? TrimmedSize(a) : a.size(), tb = y == ' ' ? TrimmedSize(b) : b.size();
        if (i < ta && i < tb) return x < y ? -1 : 1;
        return ta == tb ? 0 : (ta < tb ? -1 : 1);
    }
    if (a.size() == b.size()) return 0;
    const size_t ta = TrimmedSize(a), tb = TrimmedSize(b);
    return ta == tb ? 0 : (ta < tb ? -1 : 1);
}

bool TsqlLike(std::string_view text, std::string_view pattern) {
    return LikePattern(std::string(pattern)).Match(text);
}

void RegisterTsqlComparisons(sqlite3* db) {
    sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, Collate);
    for (const int args : {2, 3})
        sqlite3_create_function(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Like, nullptr,
                                nullptr);
}

}  // namespace erp_sandbox
