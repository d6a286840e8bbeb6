#pragma once
// The payment dialog's texts, one table: messages, captions and the result
// box's progress texts, byte for byte as the cashier sees them.
//
//   forms::MsgBox(card_text::kNoRequest);
#include "pos/sale/sale_messages.h"

namespace card_text {

// ---- opening and closing ----
inline constexpr const char* kNoRequest = "주문에 대한 금액정보가 넘어오지 않았습니다. 주문을 먼저 확인하세요";
inline constexpr const char* kCaptionCard = "카드결제";
inline constexpr const char* kCaptionCash = "현금결제";
inline constexpr const char* kCaptionCardCash = "카드/현금 결제";
inline constexpr const char* kOkApprove = "승인요청";
inline constexpr const char* kOkCancel = "승인취소";
inline constexpr const char* kCashReceiptInfo = "현금영수증 정보입력";
inline constexpr const char* kCashReceiptIdentity = "핸드폰/주민등록 번호";

// ---- the payment library ----
// "결제 모듈 <file>를 불러올 수 없어 ..." followed by the places looked in.
inline constexpr const char* kLibraryModule = "결제 모듈 ";
inline constexpr const char* kLibraryNotLoaded = "를 불러올 수 없어 카드 승인을 요청하지 못했습니다.";
inline constexpr const char* kLibraryPlaces = "\r\n찾아본 곳: ";
inline constexpr const char* kLibrarySystemPath = "시스템 라이브러리 경로";
// "결제 모듈 <file>에 <function> 함수가 없어 ...".
inline constexpr const char* kLibraryFunctionIn = "에 ";
inline constexpr const char* kLibraryFunctionMissing = " 함수가 없어 카드 승인을 요청하지 못했습니다.";

// ---- printer port ----
inline constexpr const char* kPortInUse = "포트가 이미 열려있습니다";
inline constexpr const char* kPortFailed = "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)";

// ---- amounts and member benefits ----
inline constexpr const char* kOverPayment = "결제금액을 초과하였습니다";
// An amount typed into the cash or card box that the till cannot carry
// (split_rules.h); the boxes stay as they were. Texts that are no number, or
// too large, are told as the sale screen tells them.
inline constexpr const char* kAmountNotANumber = sale_text::kNotANumber;
inline constexpr const char* kAmountTooLarge = sale_text::kNumberTooLarge;
inline constexpr const char* kAmountWholeOnly = "금액은 소수점 없이 원 단위로 입력해주세요.";
inline constexpr const char* kPartOutsideSettled = "현금과 카드 금액은 각각 0원부터 결제금액까지로 입력해주세요.";
inline constexpr const char* kFirstPurchaseTitle = "신규회원 적립금지급 선택";
inline constexpr const char* kFirstPurchase =
    "현재 회원은 처음 사용자입니다. 매출액의 20,000원 빼고 적립금을 지급하실려면 YES를 클릭하시고\r\n"
    "모든 매출을 그대로 적용하시려면 NO을 클릭하시고\r\n"
    "적립금을 지급 안하실려면 CanCel을 클릭하세요!... ";

// ---- payment without approval ----
inline constexpr const char* kNoCardCompany = "카드사가 등록되어있지 않습니다";
inline constexpr const char* kChooseCardCompany = "카드사를 선택해주세요";
// Our own: the member's numbers for a cash receipt could not be read (the
// database's reason follows in brackets).
inline constexpr const char* kMemberNumbersUnread =
    "회원의 핸드폰/주민등록 번호를 불러오지 못하였습니다. 번호를 직접 입력하세요.";
// Our own: the card-company list could not be read (the database's reason
// follows in brackets); the box is unticked.
inline constexpr const char* kCardCompaniesUnread =
    "카드사 목록을 불러오지 못하여 카드승인처리안함을 해제하였습니다. "
    "카드사 승인으로 결제하시거나 ERP 관리자에게 문의하세요.";

// ---- OK checks ----
inline constexpr const char* kRequiredTitle = "필수입력";
inline constexpr const char* kCardNoRequired = "카드번호는 필수입력사항입니다. 한번더 확인하세요.";
inline constexpr const char* kIdentityRequired = "핸드폰번호/주민번호는 필수입력사항입니다. 한번더 확인하세요.";
inline constexpr const char* kApprovalFailedTitle = "승인실패";
inline constexpr const char* kCashAmountForReceipt =
    "현금영수증 발행을 요청하셨습니다. 현금 금액을 확인해 주신 후에 다시 승인을 요청하세요.";
inline constexpr const char* kCancelIdentity = "카드번호 도는 핸드폰번호 또는 주민번호를 입력하세요";
inline constexpr const char* kCashReceiptRequestTitle = "현금영수증 요청";
// An amount the request's eight-digit field cannot carry is refused before
// anything is sent.
inline constexpr const char* kAmountOutOfRange = "승인 요청 금액은 0원부터 99,999,999원까지입니다. 금액을 확인하세요.";

// ---- request builders ----
inline constexpr const char* kNoTermIdApproval = "단말기아이디 세팅을 확인해 주세요";
inline constexpr const char* kNoTermIdOther = "다운로드후에 사용하시기를 바랍니다";
inline constexpr const char* kNoAmount = "금액을 입력하십시요";
// The card data could not be scrambled: nothing is sent.
inline constexpr const char* kCardDataUnreadable = "카드정보를 읽을 수 없습니다. 카드를 다시 읽혀 주세요.";

// ---- exchange ----
inline constexpr const char* kSending = "요청 데이타 송신중입니다";
inline constexpr const char* kReceiving = "결과 데이타 수신중입니다";
inline constexpr const char* kBadCardInfo = "카드정보가 잘못되었습니다.";
inline constexpr const char* kBadData = "잘못된 데이터입니다. 한번 더 확인하시고 승인요청을 진행하세요.";
inline constexpr const char* kBadReply = "전문 응답결과에 문제가 있습니다.";
inline constexpr const char* kApprovedText = "정상승인";

// Our own: the completion's checks and what it tells after a failed posting.
inline constexpr const char* kNotSettled = "현금과 카드 금액의 합계가 결제금액과 다릅니다. 금액을 확인하세요.";
inline constexpr const char* kCompleteTitle = "결제확인";
// The discounts and points take more than the goods: a sale would pay the
// customer (or a return pay back more than its goods). Refused at OK.
inline constexpr const char* kDiscountsOverGoods =
    "할인금액과 사용 적립금이 상품금액보다 많습니다. 결제금액은 0원보다 적을 수 없습니다. 할인과 적립금을 확인하세요.";
inline constexpr const char* kGrantsCancelled =
    "매출 저장에 실패하여 카드사 승인을 모두 취소하였습니다. 다시 결제해 주세요.";
inline constexpr const char* kGrantsLeft =
    "다음 승인은 취소되지 않았습니다. 카드사(VAN)에서 직접 취소해 주세요.";
inline constexpr const char* kGrantsLeftTitle = "승인취소필요";
inline constexpr const char* kAuthNoLabel = "승인번호: ";
inline constexpr const char* kGrantsReleased = "결제가 완료되지 않아 카드사 승인을 취소하였습니다.";
// After a paid and posted sale: approvals of the same payment the sale does not
// use (a cash receipt left from a press whose card was declined) were
// cancelled; one line per approval follows (kCashReceiptGrant or kCardGrant,
// amount, approval number). The sale itself stays paid.
inline constexpr const char* kSalePaidGrantsReleased =
    "결제는 정상적으로 완료되었습니다. 다시 결제하지 마세요.\r\n"
    "이 결제에 쓰이지 않은 다음 승인은 카드사에 취소하였습니다.";
inline constexpr const char* kCashReceiptGrant = "현금영수증 승인";
inline constexpr const char* kCardGrant = "카드 승인";
inline constexpr const char* kWon = "원";

// Our own: a reply that is neither a grant nor a refusal.
inline constexpr const char* kOutcomeUnknownTitle = "승인결과확인필요";
inline constexpr const char* kOutcomeUnknown =
    "카드사의 응답을 확인할 수 없습니다. 결제가 승인되어 카드에 청구되었을 수 있습니다.\r\n"
    "다시 결제를 받기 전에 카드사(VAN)에 승인 여부를 먼저 확인하세요.";
inline constexpr const char* kCancelOutcomeUnknown =
    "카드사의 취소 응답을 확인할 수 없습니다. 취소가 처리되었을 수 있으니 카드사(VAN)에 취소 여부를 확인하세요.";
inline constexpr const char* kAskAfterUnknown =
    "같은 카드, 같은 금액의 요청이 결과를 알 수 없는 채로 남아 있습니다.\r\n"
    "카드사에 확인하지 않고 다시 요청하면 두 번 청구될 수 있습니다. 다시 요청하시겠습니까?";
inline constexpr const char* kNotSentAgain = "요청을 보내지 않았습니다.";

// Our own: a request whose journal line could not be put on disk is not sent.
// The box: the first text, the cause, the last text.
inline constexpr const char* kJournalFailedTitle = "승인요청 중단";
inline constexpr const char* kJournalNotWritten =
    "승인 기록을 디스크에 저장할 수 없어 카드사에 요청을 보내지 않았습니다. 결제되지 않았습니다.";
inline constexpr const char* kJournalDiskFull = "원인: 디스크 공간이 부족합니다.";
inline constexpr const char* kJournalReadOnly = "원인: 디스크가 읽기 전용입니다.";
inline constexpr const char* kJournalNoFolder = "원인: 저장 폴더가 없거나 만들 수 없습니다.";
inline constexpr const char* kJournalNoRight = "원인: 저장할 권한이 없습니다.";
inline constexpr const char* kJournalTooLarge = "원인: 파일 크기 제한을 넘었습니다.";
inline constexpr const char* kJournalDiskError = "원인: 디스크 오류 ";  // followed by the system's text
inline constexpr const char* kJournalRetry = "디스크 공간과 상태를 확인한 뒤 다시 승인을 요청하세요.";

// Our own: what the start-up found in the grant journal.
inline constexpr const char* kRecoveryTitle = "미완료 승인 처리";
inline constexpr const char* kRecoveredCancelled =
    "지난 실행이 매출 저장 전에 끝나 다음 승인을 카드사에 취소하였습니다.";
inline constexpr const char* kRefundsMade =
    "다음 취소는 카드사에서 이미 처리되었으나 취소 매출이 저장되지 않았습니다. 전표를 확인해 직접 정리해 주세요.";
// The books could not be read: the grants wait for the next start (the
// database's reason follows in brackets).
inline constexpr const char* kGrantsUnchecked =
    "매출 장부를 읽지 못하여 다음 승인이 저장되었는지 확인하지 못했습니다. "
    "프로그램을 다시 시작하면 다시 확인합니다.";
inline constexpr const char* kUnknownsEarlier =
    "지난 실행에서 카드사의 응답을 확인하지 못한 요청이 있습니다. 승인(취소) 여부를 카드사(VAN)에 확인하세요.";
inline constexpr const char* kKindCardApproval = "카드 승인";
inline constexpr const char* kKindCardCancel = "카드 취소";
inline constexpr const char* kKindCashApproval = "현금영수증 승인";
inline constexpr const char* kKindCashCancel = "현금영수증 취소";
inline constexpr const char* kTimeLabel = "시각: ";
inline constexpr const char* kAmountLabel = "금액: ";
inline constexpr const char* kSlipLabel = "전표번호: ";

// ---- the cancel load and the approval record ----
inline constexpr const char* kNoSlipToCancel = "취소할 전표번호가 없습니다.";
inline constexpr const char* kNoSlipForApproval = "전표번호가 없어 승인정보를 저장할 수 없습니다.";

}  // namespace card_text
