#pragma once
// The messages of the sale screen, one table: what the cashier is told and
// asked, with the titles of the boxes, byte for byte as the screen shows them.
//
//   forms::MsgBox(sale_text::kNoOrder, forms::vbInformation, sale_text::kDeleteTitle);
//   forms::MsgBox(sale_text::DeleteAsk(count, name), forms::vbYesNo + forms::vbInformation, sale_text::kDeleteAskTitle);
#include <string>

#include "pos/foundation/foundation_messages.h"

namespace sale_text {

// ---- start and end of the screen ----
inline constexpr const char* kStartUpStopped =
    "판매 화면을 시작하지 못하여 프로그램을 종료합니다. 관리자에게 확인하세요.";
inline constexpr const char* kStartUpStoppedTitle = "프로그램종료";
inline constexpr const char* kCloseAsk = "종료하시겠습니까?";
inline constexpr const char* kCloseTitle = "닫기";
inline constexpr const char* kNoSettingsAdmin =
    "포스사용자로 등록되어있지 않습니다. 환경설정에서 정보를 세팅하신 후 사용해주십시요";
inline constexpr const char* kNoSettingsUser =
    "포스사용자로 등록되어있지 않습니다. 관리자로 로그인하여 사용자등록을 해주십시요.";
inline constexpr const char* kNoStore =
    "매장이 등록되어있지 않습니다. 먼저 매장등록을 Moriq에서 처리 하신후에 다시 로그인해 주세요.";
inline constexpr const char* kNoPlace = "매장이 존재하지않습니다. Moriq에서 매장을 생성하고 사용하세요";
inline constexpr const char* kWalkInFailed =
    "POS 일반소비자 거래처를 만들지 못했습니다. 거래처 없이 판매할 수 없으니 관리자에게 확인하세요.";
inline constexpr const char* kSetUpInMoriqFirst =
    "Moriq 에서 사용자 및 매장정보 등록을 먼저 셋팅하세요. 프로그램을 종료합니다.";
// The machine's address is not allowed; it was copied for the administrator.
inline std::string MacRefused(const std::string& address) {
    return "사용허가된 맥어드레스가 아닙니다.(" + address + ")" + "\r\n" +
           "맥어드레스를 클립보드에 복사하였습니다. 관리자에게 허가요청을 하십시오.";
}
inline constexpr const char* kMacRefusedTitle = "프로그램종료";
inline constexpr const char* kNoWarehouse =
    "창고등록이 되어있지않습니다. 기본적으로 본사창고로 등록됩니다\r\n"
    "매장이나 창고변경을 원하시면 환경설정에서 수정해주세요";

// ---- devices ----
inline constexpr const char* kPortInUse = "포트가 이미 열려있습니다";
inline constexpr const char* kPortFailed = "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)";

// ---- the order on the screen ----
inline constexpr const char* kCardTitle = "카드";
inline constexpr const char* kCashTitle = "현금";
inline constexpr const char* kNoOrder = "처리할 주문건이 존재하지 않습니다.";
// A code typed on the grid reached the barcode box while it held text not
// yet entered: the code is looked up, the text is set aside.
inline std::string TypedTextSetAside(const std::string& text) {
    return "바코드 창에 입력하던 [" + text + "]는 받지 않았습니다.\n다시 입력하십시오.";
}
inline constexpr const char* kNotOnFinishedSlip = "취소화면에서는 변경이 불가능합니다";
inline constexpr const char* kNoDeleteOnFinishedSlip = "취소화면에서는 삭제가 불가능합니다..";
inline constexpr const char* kNoLineDeleteWhileEditing = "수정모드에서는 라인 삭제가 불가능합니다..";
inline constexpr const char* kCancelThroughCardCancel = "취소를 하시려면 승인취소 버튼을 눌러주세요";
inline constexpr const char* kChooseStoreFirst = "매장을 먼저 선택해주세요.";
inline constexpr const char* kChooseLine = "매출 ROW을 선택해 주세요.";
inline constexpr const char* kFailedSuffix = " 실패";  // after a button's title
inline constexpr const char* kPriceChangeTitle = "판가변경";
inline constexpr const char* kPriceChangeNoLine = "단가를 변경할 상품을 선택하신 후에 단가변경을 처리하세요.";
inline constexpr const char* kQtyChangeTitle = "수량변경";
inline constexpr const char* kQtyChangeNoLine = "수량을 변경할 상품을 선택하신 후에 수량변경을 처리하세요.";
// A typed price or quantity the line cannot carry (line_entry_rules.h); the
// line keeps its values.
inline constexpr const char* kNotANumber = foundation_text::kNotANumber;
inline constexpr const char* kQtyWholeOnly = "수량은 소수점 없이 정수로 입력해주세요.";
inline constexpr const char* kPriceWholeOnly = "판매단가는 소수점 없이 원 단위로 입력해주세요.";
inline constexpr const char* kNumberTooLarge = foundation_text::kNumberTooLarge;
inline constexpr const char* kLineTooLarge =
    "판매금액이 너무 커서 합계를 낼 수 없습니다. 상품별 금액과 합계는 2,147,483,647원을 넘을 수 없습니다.";
inline constexpr const char* kDeleteTitle = "삭제";
inline constexpr const char* kDeleteAskTitle = "선택 삭제";
// Asked before the chosen lines go; `name` is the active line's goods.
inline std::string DeleteAsk(int count, const std::string& name) {
    return "현재선택한 " + std::to_string(count) + " 개의 상품이 존재합니다." + "\r\n" + name +
           " 상품을 삭제하시겠습니까?";
}
inline constexpr const char* kOrderCancelTitleShort = "취소";
inline constexpr const char* kOrderCancelAsk = "현재 진행중인 주문을 취소하시겠습니까?";
inline constexpr const char* kOrderCancelTitle = "주문취소";
inline constexpr const char* kExcludeAsk = "매출할인시 현재상품을 매출할인에서 제외 하시겠습니까?";
inline constexpr const char* kExcludeTitle = "매출할인제외";
inline constexpr const char* kRestoreAsk = "현재상품이 매출할인상품으로 지정되어 있습니다. 복원하시겠습니까?";
inline constexpr const char* kRestoreTitle = "매출할인복원";
inline constexpr const char* kKindTitle = "수불구분";
inline constexpr const char* kKindSelectTitle = "수불선택";
inline constexpr const char* kWarehouseTitle = "창고구분";
inline constexpr const char* kWarehouseSelectTitle = "창고선택";

// ---- holding an order ----
inline constexpr const char* kHoldAsk =
    "현재의 주문정보를 보류로 전환 하시려면  YES을 클릭하시고\r\n"
    "보류를 조회하시려면 NO클릭하시고 취소하시려면 CANCEL을 크릭하세요.";
inline constexpr const char* kHoldAskTitle = "보류전환 및 조회";
inline constexpr const char* kNothingToHold = "보류로 전환할 자료가 없습니다. 한번더 확인하시고 전환하세요.";
inline constexpr const char* kAlreadySaved = "현재의 주문정보는 이미 저장되어 있습니다. 보류로 전환하실 수 없습니다.";
inline constexpr const char* kHoldSaved = "보류주문건 저장이 완료되었습니다.";

// ---- a stored sale brought back ----
inline constexpr const char* kSlipNotFound = "조회하신 전표가 존재하지 않습니다. 한번 더 확인하세요.";
// The slip asked for has a cancelling slip (`offset`).
inline std::string CancelSlipExists(const std::string& slip, const std::string& offset) {
    return "조회전표 : " + slip + " 는 취소전표가 존재합니다." + "\r\n" + "취소전표 : " + offset +
           " 는 현재 전표의 취소전표입니다. 한번더 확인하세요.";
}
inline constexpr const char* kCancelSlipExistsTitle = "취소전표존재";
inline constexpr const char* kReplaceUnsavedAsk =
    "화면에 저장되지 않은 주문정보가 있습니다.\r\n"
    "불러온 자료로 바꾸시겠습니까? (현재 주문정보는 지워집니다)";
inline constexpr const char* kReplaceUnsavedTitle = "주문정보 변경";

// ---- members and other screens ----
inline constexpr const char* kMemberNotFound = "회원정보가 존재하지 않습니다. 한번 더 확인하세요.";
// Points spent on the sale are the member's own: the member leaves the sale
// (or gives way to another) only with the points lines.
inline std::string PointsGoWithMember(const std::string& points, const std::string& name) {
    return "적립금할인 " + points + "원은 회원 " + name +
           "님의 적립금입니다.\r\n회원을 빼거나 바꾸면 적립금할인을 지웁니다. 회원을 바꾸시겠습니까?";
}
inline constexpr const char* kMemberChangeTitle = "회원변경";
// The books give one card number to several members.
inline std::string CardOfSeveralMembers(const std::string& card, int count, const std::string& names) {
    return "회원번호 " + card + " 를 " + std::to_string(count) + "명의 회원(" + names +
           ")이 함께 쓰고 있습니다.\r\n회원 목록에서 회원을 고르시겠습니까?";
}
inline constexpr const char* kCardOfSeveralTitle = "회원선택";
// Points on a sale with no member, or with a member other than the one they
// were given for: nothing is posted.
inline std::string PointsWithoutMember(const std::string& points) {
    return "적립금할인 " + points +
           "원이 있으나 매출에 회원이 없습니다. 회원 없이 적립금할인을 저장할 수 없어 매출을 저장하지 않았습니다. "
           "적립금을 쓴 회원을 다시 조회하거나 적립금할인을 지우세요.";
}
inline std::string PointsOfAnotherMember(const std::string& points, const std::string& givenFor,
                                         const std::string& member) {
    return "적립금할인 " + points + "원은 회원 " + givenFor + "의 적립금이나 매출의 회원은 " + member +
           "입니다. 다른 회원의 적립금할인은 저장할 수 없어 매출을 저장하지 않았습니다. "
           "적립금할인을 지우고 다시 입력하세요.";
}
inline constexpr const char* kNotYet = "이 화면은 아직 준비되지 않았습니다.";

}  // namespace sale_text
