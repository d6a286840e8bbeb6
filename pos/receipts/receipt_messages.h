#pragma once
// The messages of the receipts area, one table: what the cashier is told when
// a serial receipt printer's port fails.
//
//   forms::MsgBox(receipts::PortFailureText(e.number));
namespace receipts {

// The port is held by another serial-port control or program (8005).
inline constexpr const char* kPortInUse = "포트가 이미 열려있습니다";
// Any other failure of the printer's port: no such port, no device, a
// write that failed.
inline constexpr const char* kPortCheck = "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)";

// The message for a failure of the serial-port control numbered `number`.
const char* PortFailureText(long number);

}  // namespace receipts
