#pragma once
// The member register's rules that need no window: how a stored resident
// number and address are split into the pane's boxes, the birth date and sex
// a resident number gives, and the statements of the register.
//
//   JuminParts j = JuminSplit("800101-1234567");      // {"800101", "1234567"}
//   AddrParts a = AddrSplit("서울 중구 : 1-2");         // {"서울 중구 ", " 1-2", true}
//   BirthDate("800101", "1234567");                   // "1980-01-01"
//   JuminSex("2234567");                              // JuminSexKind::Female
//   MemberSaveSql(args);                              // the 24-value save call
//
// A resident number is personal data: none of these routines logs it.
#include <string>
#include <vector>

struct JuminParts {
    std::string first, second;
};
// Dash: the part before the first "-" and the part up to a second one; 13
// characters: 6 + 7; more than 6: the first 6 and the 7 from the 8th on;
// otherwise both empty.
JuminParts JuminSplit(const std::string& stored);

struct AddrParts {
    std::string line1, line2;
    bool hasSecond = false;  // false: the stored value has no ":" and line2 is not given
};
// Split at the first ":" only, blanks kept, so a second line that holds ":"
// comes back whole.
AddrParts AddrSplit(const std::string& stored);

// The birth date "yyyy-mm-dd" of a resident number, or "" when either part is
// blank, the seventh digit is not a digit or the date is not a real date.
// Seventh digit: 1, 2, 5, 6 -> 19xx; 3, 4, 7, 8 -> 20xx; 9, 0 -> 18xx.
std::string BirthDate(const std::string& first, const std::string& second);

enum class JuminSexKind { Unknown, Male, Female };
// From the seventh digit (first character of the second part): odd male, even
// female; anything but a digit: Unknown.
JuminSexKind JuminSex(const std::string& second);

// "Moriq_Sp_Comm_Member_SAVE 'v1','v2',...": every value quoted.
std::string MemberSaveSql(const std::vector<std::string>& values);
// "Moriq_Sp_Comm_Member_Select_Detail  'company' , 'key'".
std::string MemberDetailSql(const std::string& adminCode, const std::string& key);
// "Moriq_Sp_Comm_Member_Select 'company' , '', 'name', 'contact',  ''".
std::string MemberListSql(const std::string& adminCode, const std::string& name, const std::string& contact);
// The soft delete of one member.
std::string MemberDeleteSql(const std::string& adminCode, const std::string& mid);
// Another live member (not `mid`) holding the member number `offId`.
std::string MemberOffIdHolderSql(const std::string& adminCode, const std::string& offId, const std::string& mid);
