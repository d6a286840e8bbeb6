#pragma once
// The messages of the posting, one table: what the cashier is told when a
// sale cannot be checked, saved or cancelled, with the titles of the boxes.
//
//   forms::MsgBox(posting::msg::kSlipBad, forms::vbCritical, posting::msg::kCheckTitle);
#include <string>

#include "platform/vb/format.h"

namespace posting {
namespace msg {
inline constexpr const char* kSlipNotChosen = "수정할 전표가 선택되어 있지 않습니다. 확인해 주세요.";
inline constexpr const char* kSlipNotChosenTitle = "수정오류";
inline constexpr const char* kSlipBad = "전표번호가 공백이거나 규칙에 어긋납니다. 확인해주세요.";
inline constexpr const char* kAmtBad = "매출액이 부정확합니다. 확인해주세요.";
inline constexpr const char* kNoGoods = "하나 이상의 상품이 등록되어야 합니다.. 확인해주세요.";
inline constexpr const char* kCheckTitle = "저장오류";
inline constexpr const char* kNoGoodsCode = "상품코드가 입력되지 않았습니다.";
inline constexpr const char* kNoWarehouse = "창고선택은 필수사항입니다.";
inline constexpr const char* kNoSubul = "수불선택은 필수사항입니다.";
inline constexpr const char* kHeaderFailed = "매출정보 저장에 실패하였습니다. 다시한번 시도해주세요.";
inline constexpr const char* kLinesFailed = "매출상품정보 저장에 실패하였습니다. 다시한번 시도해주세요.";
inline constexpr const char* kEntriesFailed = "입금정보 저장에 실패하였습니다. 다시한번 시도해주세요.";
inline constexpr const char* kPointsFailed = "고객 적립금정보 저장에 실패하였습니다. 다시한번 시도해주세요.";
inline constexpr const char* kSaveTitle = "저장실패";
inline constexpr const char* kBoRyuFailed = "보류정보 갱신에 실패하였습니다. 다시한번 시도해주세요.";
inline constexpr const char* kUpdateTitle = "갱신실패";
inline constexpr const char* kCancelImpossible =
    "매출승인취소가 불가능합니다. 기존자료가 존재할 경우에만 매출승인취소가 가능합니다.";
inline constexpr const char* kCancelTitle = "승인취소실패";
// Our own: the cancelling slip could not be written.
inline constexpr const char* kCancelFailed = "매출취소 저장에 실패하였습니다. 다시한번 시도해주세요.";
// Our own: the caller's records before the commit, the commit itself and the
// online deduction after it.
inline constexpr const char* kCallerFailed = "승인정보 저장에 실패하였습니다. 다시한번 시도해주세요.";
inline constexpr const char* kCommitFailed = "매출 저장을 완료하지 못하였습니다. 다시한번 시도해주세요.";
inline constexpr const char* kOnlineFailed =
    "온라인 적립금 차감에 실패하였습니다. 매출은 저장되었습니다. 온라인몰에서 적립금을 확인해주세요.";
inline constexpr const char* kOnlineTitle = "적립금차감실패";
// The member's points row no longer holds the points the sale spends (another
// till spent them since the balance was read): nothing is posted.
inline std::string PointsSpentMeanwhile(const std::string& spent, const std::string& balance) {
    return "회원의 적립금 잔액이 " + balance + "원으로, 사용하려는 적립금 " + spent +
           "원보다 적습니다. 다른 계산대에서 적립금을 먼저 사용하였습니다. 매출을 저장하지 않았습니다. "
           "회원을 다시 조회하고 적립금을 다시 입력하세요.";
}
// The error number of the points step's refusals (the points are not the
// member's, or no longer there): their text alone is shown.
inline constexpr long kPointsRefused = 31001;
// The slip was cancelled already (by the cancelling slip `by`).
inline std::string SlipAlreadyCancelled(const std::string& slip, const std::string& by) {
    return "전표 " + slip + " 는 이미 취소되었습니다(취소전표 " + by +
           "). 다시 취소할 수 없습니다.";
}
// The sale spends more points than the member held when the sale screen
// read the balance (a held sale brought back after the points were spent).
inline std::string PointsOverBalance(const std::string& spent, const std::string& balance) {
    return "회원의 적립금 잔액이 " + balance + "원으로, 사용하려는 적립금 " + spent +
           "원보다 적습니다. 매출을 저장하지 않았습니다. 적립금할인을 잔액 이하로 다시 입력하세요.";
}
// The sale's header, lines and payment entries do not hold one amount: the
// sale is not kept. The figures go first, as a failing statement's text does.
inline constexpr const char* kNotAddingUp =
    "매출액과 상품 합계와 입금액이 서로 맞지 않아 매출을 저장하지 않았습니다. 확인해주세요.";
inline std::string NotAddingUpFigures(double header, double lines, double entries) {
    return "매출액 " + vb::Format(header, "#,##0") + ", 상품 합계 " + vb::Format(lines, "#,##0") + ", 입금액 " +
           vb::Format(entries, "#,##0");
}
// The discount or points line (`name`) could not be registered.
inline std::string DiscountLineFailed(const std::string& name) {
    return name + " 상품 등록에 실패하였습니다. 다시한번 시도해주세요.";
}
// No goods code could be made for a discount line, and the same with the
// 12 digits it was to be made from.
inline constexpr const char* kGoodsCodeNotMade = "상품코드를 만들 수 없습니다.";
inline std::string GoodsCodeNotMadeFrom(const std::string& base) {
    return "상품코드를 만들 수 없습니다: " + base +
           "\n회사의 상품코드 앞자리(7자리 숫자)를 ERP 관리자에게 확인해 주세요. 다시 시도해도 만들 수 없습니다.";
}
// The company's own goods-code range (its 7-digit prefix and five digits) is
// used up: the discount and points goods cannot get a code until the ERP's
// administrator makes room.
inline std::string GoodsCodeRangeFull(const std::string& prefix) {
    return "자체 상품코드 범위(" + prefix + "00000~" + prefix + "99999)가 모두 사용되어 할인 상품코드를 만들 수 " +
           "없습니다.\n다시 시도해도 만들 수 없으니 ERP 관리자(본사)에게 상품코드 범위 정리를 요청하세요.";
}
// The cancelling slip's number did not come back.
inline constexpr const char* kNoCancelSlipNumber = "취소전표번호를 받지 못하였습니다.";
}  // namespace msg

}  // namespace posting
