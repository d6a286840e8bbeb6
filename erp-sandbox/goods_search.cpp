#include "erp-sandbox/goods_search.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <regex>

namespace erp_sandbox {
namespace {

constexpr size_t kLongest = 4000;

// A text literal ('' inside for an apostrophe).
#define MQ_TEXT "'(?:[^']|'')*'"

// ... from Comm_Goods g left [outer] join Comm_Goods_interCode a on a.Admin_Code = g.Admin_Code and
// a.G_Code = g.G_Code where g.Admin_Code = 'c' and [col = 'x' and | col <> 'x' and]...
// (q.col like 'p' or [g.]G_JeaJoChe like 'p') order by q.col
const std::regex& Shape() {
    static const std::regex shape(
        R"((from\s+Comm_Goods\s+(\w+)\s+left\s+(?:outer\s+)?join\s+Comm_Goods_interCode\s+(\w+)\s+on\s+)"
        R"((\w+)\.Admin_Code\s*=\s*(\w+)\.Admin_Code\s+and\s+(\w+)\.G_Code\s*=\s*(\w+)\.G_Code\s+where\s+))"
        R"(((\w+)\.Admin_Code\s*=\s*()" MQ_TEXT R"()\s+and\s+)"
        R"((?:[\w.]+\s*(?:=|<>)\s*)" MQ_TEXT R"(\s+and\s+)*)"
        R"(\(\s*(\w+)\.(\w+)\s+like\s+()" MQ_TEXT R"()\s+or\s+(?:(\w+)\.)?G_JeaJoChe\s+like\s+()" MQ_TEXT R"()\s*\)\s*)"
        R"(order\s+by\s+[\w.]+\s*)$)",
        std::regex::icase | std::regex::optimize);
    return shape;
}

// Where `word` is in `text` from `start` on, letter case aside (npos when
// it is not).
size_t Find(const std::string& text, std::string_view word, size_t start) {
    if (start > text.size()) return std::string::npos;
    const auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), word.begin(),
                                word.end(), [](char x, char y) {
                                    return std::tolower(static_cast<unsigned char>(x)) ==
                                           std::tolower(static_cast<unsigned char>(y));
                                });
    return at == text.end() ? std::string::npos : static_cast<size_t>(at - text.begin());
}

bool Holds(const std::string& text, std::string_view word) { return Find(text, word, 0) != std::string::npos; }

bool Same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string WithGoodsCandidates(std::string_view statement) {
    const std::string text(statement);
    // Only a statement naming both tables and the maker's name is looked at
    // closer (and never a long one: the pattern match recurses per character).
    if (text.size() > kLongest || !Holds(text, "comm_goods_intercode") || !Holds(text, "g_jeajoche")) return text;
    // The shape is tried from each "from" on (anchored: a search from every
    // character would cost more than the statement it spares).
    std::smatch m;
    size_t from = std::string::npos;
    for (size_t at = Find(text, "from", 0); at != std::string::npos; at = Find(text, "from", at + 4)) {
        const bool word = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        if (word && std::regex_match(text.cbegin() + static_cast<std::ptrdiff_t>(at), text.cend(), m, Shape())) {
            from = at;
            break;
        }
    }
    if (from == std::string::npos) return text;
    const std::string g = m[2], a = m[3];
    // The join as the finder writes it: a's company and code equal g's.
    if (!Same(m[4], a) || !Same(m[5], g) || !Same(m[6], a) || !Same(m[7], g) || !Same(m[9], g)) return text;
    const std::string company = m[10], owner = m[11], column = m[12], pattern = m[13], maker = m[15];
    if (m[14].matched && !Same(m[14], g)) return text;
    // Both likes search the same text.
    if (pattern != maker) return text;
    std::string codes;
    if (Same(owner, a)) {
        codes = "select G_Code from Comm_Goods_interCode where Admin_Code = " + company + " and " + column + " like " +
                pattern + " union all select G_Code from Comm_Goods where Admin_Code = " + company +
                " and G_JeaJoChe like " + maker;
    } else if (Same(owner, g)) {
        codes = "select G_Code from Comm_Goods where Admin_Code = " + company + " and (" + column + " like " +
                pattern + " or G_JeaJoChe like " + maker + ")";
    } else {
        return text;
    }
    return text.substr(0, from) + std::string(m[1]) + g + ".G_Code in (" + codes + ") and " + std::string(m[8]);
}

}  // namespace erp_sandbox
