#pragma once
// The messages of the receipts area, one table: what the cashier is told when
// a serial receipt printer's port fails, or a receipt could not be printed.
//
//   forms::MsgBox(receipts::PortFailureText(e.number));
namespace receipts {

// The port is held by another serial-port control or program (8005).
inline constexpr const char* kPortInUse = "포트가 이미 열려있습니다";
// Any other failure of the printer's port: no such port, no device, a
// write that failed.
inline constexpr const char* kPortCheck = "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)";

// A receipt of the sale could not be printed; the sale itself is saved.
inline constexpr const char* kReceiptNotPrinted = "영수증을 출력하지 못했습니다. 판매는 정상적으로 저장되었습니다.";
// A reprint could not be printed.
inline constexpr const char* kReprintNotPrinted = "영수증을 재발행하지 못했습니다.";
// A reprint asked for a sale that has no lines to print.
inline constexpr const char* kNothingToReprint = "재발행할 판매 내역이 없습니다.";

// The message for a failure of the serial-port control numbered `number`.
const char* PortFailureText(long number);

}  // namespace receipts
