#pragma once
// The messages of the members area, in one place.
//
//   forms::MsgBox(members_text::kSearchTooLong);
//   forms::MsgBox(members_text::OnlineMemberUnusable(name), forms::vbCritical);
#include <string>

namespace members_text {

// The member search: more characters than the box takes.
inline const char* const kSearchTooLong = "15자리 이하로 넣어주십시요";
// The online check: the service knows no such member.
inline const char* const kOnlineMemberUnknown = "존재하지 않는 회원입니다. 한번 더 확인하세요.";
// The online check: the service knows the member but does not allow the id.
inline std::string OnlineMemberUnusable(const std::string& name) {
    return "회원명 : " + name + " 는 사용불가능한 아이디 입니다.";
}

}  // namespace members_text
