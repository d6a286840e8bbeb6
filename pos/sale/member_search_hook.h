#pragma once
// The member search the sale screen's member button opens. The dialog
// (Frm_MemberFind) belongs to the members area, which builds on the sale
// screen, so the members area installs here a call that shows it modally and
// answers the key (MID) of the member chosen, "" when none was:
//
//   InstallMemberFind();                          // members area, once
//   const std::string mid = G_MemberSearch();     // the sale screen
//   if (!mid.empty()) DataSelectMmberInfo(mid);
//
// The key travels as a value of its own, never inside joined text.
#include <functional>
#include <string>

inline std::function<std::string()> G_MemberSearch;
