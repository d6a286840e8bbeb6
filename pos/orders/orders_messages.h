#pragma once
// The messages of the order screens (held orders, earlier sales, the
// discount), one table, byte for byte as the cashier sees them. Amounts come
// in already written out ("1,000").
//
//   forms::MsgBox(orders_text::kHeldNotFound, forms::vbInformation, orders_text::kHeldFindTitle);
#include <string>

namespace orders_text {

// ---- held orders ----
inline constexpr const char* kHeldNotFound = "보류 주문정보가 존재하지 않습니다. 한번더 확인하세요.";
inline constexpr const char* kHeldFindTitle = "보류 조회";
inline constexpr const char* kFinishedAsk = "완료처리된 자료를 조회하시겠습니까?";
inline constexpr const char* kFinishedTitle = "완료전표 조회";
inline constexpr const char* kNoHeldNumber = "보류번호를 받지 못해 보류로 전환하지 못했습니다. 한번더 확인하세요.";
inline constexpr const char* kHoldFailedTitle = "보류전환 실패";
// A held order written elsewhere with fractions: the lines as they come back,
// one line each ("라면: 단가 7110.5 → 7,110, 수량 2.5 → 2").
inline constexpr const char* kHeldRoundedTitle = "보류 주문 반올림";
inline std::string HeldLinesRounded(const std::string& lines) {
    return "보류 주문에 소수가 있어 원 단위와 정수로 반올림한 품목이 있습니다.\n" + lines;
}

// ---- earlier sales ----
inline constexpr const char* kCustomerCopyOnlyAsk = "고객용 영수증만 출력을 원하시면 예를 클릭하세요.";
inline constexpr const char* kCustomerCopyOnlyTitle = "영수증출력구분";

// ---- the discount ----
inline constexpr const char* kDiscountCheckTitle = "할인 입력 확인";
inline constexpr const char* kPointsNotOffered = "적립금할인을 사용할 수 없습니다.";
inline std::string DiscountOutOfRange(const std::string& totalWon) {
    return "매출할인은 0원 이상, 상품금액 합계 " + totalWon + "원 이하로 입력하세요.";
}
inline std::string DiscountOverGradeRoom(const std::string& roomWon, const std::string& gradeWon) {
    return "매출할인은 0원 이상, 상품금액 합계에서 회원등급할인 " + gradeWon + "원을 뺀 " + roomWon +
           "원 이하로 입력하세요.";
}
inline std::string PointsOverRoom(const std::string& roomWon) {
    return "적립금할인은 사용가능 적립금과 할인 후 금액 중 적은 금액(" + roomWon + "원) 이하로 입력하세요.";
}
inline std::string PointsBelowZero(const std::string& roomWon) {
    return "적립금할인은 0원 이상, 사용가능 적립금과 할인 후 금액 중 적은 금액(" + roomWon + "원) 이하로 입력하세요.";
}
inline std::string DiscountNotWholeWon(const std::string& maxWon) {
    return "매출할인은 " + maxWon + "원 이하의 원 단위 금액으로 입력하세요.";
}
inline std::string PointsNotWholeWon(const std::string& maxWon) {
    return "적립금할인은 " + maxWon + "원 이하의 원 단위 금액으로 입력하세요.";
}

}  // namespace orders_text
