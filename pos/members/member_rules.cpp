// The member register's rules that need no window (see member_rules.h).
#include "pos/members/member_rules.h"

#include "platform/db/sql_text.h"
#include "platform/vb/strings.h"

// Splits stored member values, derives birth date and sex from a resident number, and builds the
// register's SQL text. The routines keep no state and touch neither screen nor database: they take
// strings and return parts or a statement. The two halves the first split returns are the inputs
// the birth date and sex routines expect. Values placed in a statement go through SqlText inside
// single quotes.
JuminParts JuminSplit(const std::string& stored) {
    const std::size_t dash = stored.find('-');
    if (dash != std::string::npos) {
        const std::string rest = stored.substr(dash + 1);
        return {stored.substr(0, dash), rest.substr(0, rest.find('-'))};
    }
    const long len = vb::Len(stored);
    if (len == 13) return {vb::Left(stored, 6), vb::Mid(stored, 7, 7)};
    if (len > 6) return {vb::Left(stored, 6), vb::Mid(stored, 8, 7)};
    return {};
}

// The flag separates a missing second line from an empty one: "A:" gives {"A", "", true}, while
// "A" gives {"A", "", false}.
AddrParts AddrSplit(const std::string& stored) {
    const std::size_t colon = stored.find(':');
    if (colon == std::string::npos) return {stored, "", false};
    return {stored.substr(0, colon), stored.substr(colon + 1), true};
}

namespace {
// An empty string is refused, so text that passes can go to std::stoi.
bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
bool RealDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table of days.
    if (m < 1 || m > 12 || d < 1) return false;
    // By this rule 2000 is a leap year and 1900 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + ((m == 2 && leap) ? 1 : 0);
}
}  // namespace

std::string BirthDate(const std::string& first, const std::string& second) {
    const std::string a = vb::Trim(first), b = vb::Trim(second);
    if (a.empty() || b.empty()) return "";
    // These checks let the conversions below run on digits alone; characters of the first part
    // after the sixth are ignored.
    if (a.size() < 6 || !AllDigits(a.substr(0, 6)) || b[0] < '0' || b[0] > '9') return "";
    std::string century;
    switch (b[0]) {
        case '1':
        case '2':
        case '5':
        case '6': century = "19"; break;
        case '3':
        case '4':
        case '7':
        case '8': century = "20"; break;
        default: century = "18"; break;
    }
    // "000229" with "3" becomes 2000-02-29; with "1" the year is 1900, which has no 29 February,
    // so the result is empty.
    const int y = std::stoi(century + a.substr(0, 2)), m = std::stoi(a.substr(2, 2)), d = std::stoi(a.substr(4, 2));
    if (!RealDate(y, m, d)) return "";
    return century + a.substr(0, 2) + "-" + a.substr(2, 2) + "-" + a.substr(4, 2);
}

// Looks at one digit only and does not check the date, so a sex can be returned where BirthDate
// gives an empty string.
JuminSexKind JuminSex(const std::string& second) {
    const std::string b = vb::Trim(second);
    if (b.empty() || b[0] < '0' || b[0] > '9') return JuminSexKind::Unknown;
    return ((b[0] - '0') % 2 == 1) ? JuminSexKind::Male : JuminSexKind::Female;
}

// The values are passed by position, so their order in the vector must be the procedure's
// parameter order. A comma precedes each value but the first.
std::string MemberSaveSql(const std::vector<std::string>& values) {
    std::string sql = "Moriq_Sp_Comm_Member_SAVE ";
    for (std::size_t i = 0; i < values.size(); ++i) sql += (i ? ",'" : "'") + db::SqlText(values[i]) + "'";
    return sql;
}

std::string MemberDetailSql(const std::string& adminCode, const std::string& key) {
    return std::string("Moriq_Sp_Comm_Member_Select_Detail ") + " '" + db::SqlText(adminCode) + "' ," + " '" +
           db::SqlText(key) + "'";
}

std::string MemberListSql(const std::string& adminCode, const std::string& name, const std::string& contact) {
    return "Moriq_Sp_Comm_Member_Select '" + db::SqlText(adminCode) + "' ," + " ''," + " '" + db::SqlText(name) + "'," +
           " '" + db::SqlText(contact) + "'," + "  ''";
}

// The row stays in the table with stts '9'; MemberOffIdHolderSql skips such rows, so a deleted
// member's number counts as free.
std::string MemberDeleteSql(const std::string& adminCode, const std::string& mid) {
    return "Update Comm_Member Set stts='9' Where admin_code='" + db::SqlText(adminCode) + "' and mid='" +
           db::SqlText(mid) + "' ";
}

// Excluding the member's own key lets a member be saved again with an unchanged number.
std::string MemberOffIdHolderSql(const std::string& adminCode, const std::string& offId, const std::string& mid) {
    return "Select MID, MName from Comm_Member where Admin_Code='" + db::SqlText(adminCode) + "' and Off_ID='" +
           db::SqlText(offId) + "' and stts <> '9' and MID <> '" + db::SqlText(mid) + "'";
}
