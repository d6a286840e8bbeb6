// The collation compare and LIKE against their plain definitions, over every
// text and pattern of a few characters drawn from an alphabet of the edge
// cases: blanks, a tab, letters of both cases, digits, the pattern characters,
// Korean and a non-ASCII letter with case. The sandbox's compare and LIKE
// take shortcuts on the bytes; these are the answers they must keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "erp-sandbox/tsql_functions.h"

namespace {

// The definitions, character by character on code points.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i++]);
        if (b < 0x80) {
            out.push_back(b);
            continue;
        }
        int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        char32_t cp = b & (0x3F >> more);
        while (more-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

char32_t Fold(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// Texts compare without their trailing blanks, ASCII letters folded, byte
// by byte; a text that is the start of the other comes first.
int Compare(std::string a, std::string b) {
    while (!a.empty() && a.back() == ' ') a.pop_back();
    while (!b.empty() && b.back() == ' ') b.pop_back();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(Fold(static_cast<unsigned char>(a[i])));
        const auto y = static_cast<unsigned char>(Fold(static_cast<unsigned char>(b[i])));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool Like(const std::u32string& t, size_t ti, const std::u32string& p, size_t pi) {
    if (pi == p.size()) return ti == t.size();
    if (p[pi] == U'%') {
        for (size_t k = ti; k <= t.size(); ++k)
            if (Like(t, k, p, pi + 1)) return true;
        return false;
    }
    if (ti == t.size()) return false;
    if (p[pi] == U'_') return Like(t, ti + 1, p, pi + 1);
    if (p[pi] == U'[') {
        // "[" then at least one character, up to the next "]".
        const size_t close = p.find(U']', pi + 2);
        if (close != std::u32string::npos) {
            size_t k = pi + 1;
            const bool negate = p[k] == U'^' && k + 1 < close;
            if (negate) ++k;
            bool hit = false;
            for (; k < close; ++k) {
                if (k + 2 < close && p[k + 1] == U'-') {
                    hit |= Fold(t[ti]) >= Fold(p[k]) && Fold(t[ti]) <= Fold(p[k + 2]);
                    k += 2;
                } else {
                    hit |= Fold(t[ti]) == Fold(p[k]);
                }
            }
            return hit != negate && Like(t, ti + 1, p, close + 1);
        }
    }
    return Fold(p[pi]) == Fold(t[ti]) && Like(t, ti + 1, p, pi + 1);
}

// Every string of up to `length` characters of `alphabet`.
std::vector<std::string> Words(const std::vector<std::string>& alphabet, int length) {
    std::vector<std::string> words{""}, last{""};
    for (int n = 1; n <= length; ++n) {
        std::vector<std::string> next;
        for (const auto& w : last)
            for (const auto& c : alphabet) next.push_back(w + c);
        words.insert(words.end(), next.begin(), next.end());
        last = std::move(next);
    }
    return words;
}

TEST(SandboxCompare, AgreesWithTheDefinition) {
    const std::vector<std::string> alphabet = {" ", "\t", "a", "A", "Z", "_", "0", "가", "é"};
    std::vector<std::string> texts = Words(alphabet, 3);
    // Long keys too: the compare skips equal bytes eight at a time.
    for (const auto& w : Words(alphabet, 2)) texts.push_back("OT2008090600" + w + "1");
    int checked = 0;
    for (const auto& a : texts)
        for (const auto& b : texts) {
            const int want = Compare(a, b), got = erp_sandbox::TsqlCompare(a, b);
            ASSERT_EQ((got > 0) - (got < 0), want) << "'" << a << "' vs '" << b << "'";
            ++checked;
        }
    EXPECT_GT(checked, 400000);
}

TEST(SandboxLike, AgreesWithTheDefinition) {
    auto texts = Words({"a", "B", " ", "%", "가", "É"}, 3);
    for (const char* t : {"aB a", "가a가a", "%%a ", "B가 É", "aaaa", "a]b^"}) texts.push_back(t);
    auto patterns = Words({"a", "b", "%", "_", "[", "]", "^", "-", "가", " "}, 3);
    // Classes with ranges, negations and odd brackets.
    for (const char* p : {"[a-가]", "[^a-b]%", "%[가-나]", "[A-a]", "[^]]", "[]-a]", "[a-]", "[-a]", "_[^가]_",
                                 "[[]%", "%[%]%", "[^^]", "[a-b-가]", "[^a-]%", "%[b-a]", "[가]]", "%[^%]"})
        patterns.push_back(p);
    for (const auto& p : patterns) {
        const std::u32string pattern = Decode(p);
        for (const auto& t : texts)
            ASSERT_EQ(erp_sandbox::TsqlLike(t, p), Like(Decode(t), 0, pattern, 0)) << "'" << t << "' like '" << p << "'";
    }
}

// The code finder's patterns on long texts: the pieces between "%".
TEST(SandboxLike, PiecesAgreeWithTheDefinition) {
    const auto pieces = Words({"8", "0", "a", "가"}, 2);
    const std::vector<std::string> texts = {"8801000012345", "88010000123458801", "A8801a",  "가나다 8801",
                                            "",              "8",                 "가8가a", "aA0가0Aa"};
    for (const auto& x : pieces)
        for (const auto& y : pieces)
            for (const std::string& p : {x + "%" + y, "%" + x + "%" + y + "%", x + "%", "%" + x + "%" + y,
                                         "%" + x + "%%" + y + "%" + x})
                for (const auto& t : texts)
                    ASSERT_EQ(erp_sandbox::TsqlLike(t, p), Like(Decode(t), 0, Decode(p), 0)) << "'" << t << "' like '"
                                                                                         << p << "'";
}

}  // namespace
