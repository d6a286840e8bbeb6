#pragma once
// The messages of the members area, in one place.
//
//   forms::MsgBox(members_text::kSearchTooLong);
//   forms::MsgBox(members_text::OnlineMemberUnusable(name), forms::vbCritical);
#include <string>

#include "platform/vb/format.h"
#include "pos/sale/typed_number.h"

namespace members_text {

// The member search: more characters than the box takes.
inline const char* const kSearchTooLong = "15자리 이하로 넣어주십시요";
// The online check: the service knows no such member.
inline const char* const kOnlineMemberUnknown = "존재하지 않는 회원입니다. 한번 더 확인하세요.";
// The online check: the service knows the member but does not allow the id.
inline std::string OnlineMemberUnusable(const std::string& name) {
    return "회원명 : " + name + " 는 사용불가능한 아이디 입니다.";
}

// ---- the member register ----
inline const char* const kRegisterCaption = "회원정보 등록";
inline const char* const kListAllAsk = "회원정보 전체를 조회하시겠습니까?";
inline const char* const kListAllTitle = "전체조회";
inline std::string PickAsk(const std::string& name) {
    return "회원코드 " + name + " 고객으로 주문을 진행하시겠습니까?";
}
inline const char* const kPickTitle = "고객등록";
inline const char* const kMemberDeleted = "선택하신 회원이 삭제되었습니다";
inline const char* const kMemberSaved = "회원정보가 저장되었습니다.";
inline const char* const kSavedTitle = "저장완료";
inline const char* const kNameMissing = "회원정보를 넣어주십시요.";
inline const char* const kNoMemberToDelete = "삭제할 회원이없습니다";
inline std::string MemberDeleteAsk(const std::string& name) { return name + " 회원을 삭제하시겠습니까?"; }
inline const char* const kDeleteTitle = "닫기";
inline const char* const kPostMissing = "우편번호에 검색할 동을 넣어주세요..";
inline const char* const kReissueAsk =
    "회원카드를 재발급 하시겠습니까?\r\n발급을 원하시면 Yes 그렇치 않고 조회를 원하시면 NO 을 클릭하세요.";
inline const char* const kReissueTitle = "재발급 유무";
inline const char* const kReissued = "재발급을 완료하였습니다.";
inline const char* const kReissuedTitle = "재발급완료";
// A card number another live member holds is never given out again.
inline std::string OffIdTaken(const std::string& offId, const std::string& name) {
    return "회원번호 " + offId + " 는 이미 " + name + " 회원이 사용중입니다. 다른 번호를 넣어주세요.";
}
// The points balance box holds no number.
inline const char* const kDepositNotNumber = "적립금은 숫자로 넣어주세요.";
// The balance is not whole won, or more than the till carries.
inline const char* const kDepositNotWhole = "적립금은 원 단위(소수점 없이)로 넣어주세요.";
inline std::string DepositTooLarge() {
    return "적립금은 " + vb::Format(typed_number::kLargest, "#,##0") + "원 이하로 넣어주세요.";
}

// ---- member grades ----
inline const char* const kGradeNameMissing = "등급명을 넣어주세요";
inline const char* const kGradePercentMissing = "적용 할인율을 넣어주세요";
// A percent outside 0..100 or not a number.
inline const char* const kGradePercentRange = "적용 할인율은 0에서 100 사이로 넣어주세요";
inline const char* const kGradeSaved = "회원등급 정보가 저장되었습니다.";
// Save with no grade rows: nothing is written.
inline const char* const kGradeNothingToSave = "저장할 회원등급이 없습니다";
inline const char* const kNoGradeToDelete = "삭제할 등급이없습니다";
inline std::string GradeDeleteAsk(const std::string& name) { return name + " 회원등급을 삭제하시겠습니까?"; }
inline const char* const kGradeDeleted = "선택하신 회원등급이 삭제되었습니다";
inline const char* const kGradeDuplicate = "자료가 중복되었습니다. 확인하세요.";
inline const char* const kGradeDuplicateTitle = "중복오류";

}  // namespace members_text
