#pragma once
// What the cashier reads of a failure. A description written for the cashier
// (our own messages: Korean outside any quoted part) is shown as it is; a
// technical one (a database driver's or the ERP's English text, a statement,
// the runtime's "Overflow") is told in Korean by the error's number, and its
// own text goes to the debug log (sys::DebugOutput) for whoever looks into it.
//
//   forms::MsgBox(foundation::CashierText(e.description, e.number));
//   // "ERP sandbox: database is locked" -> "데이터베이스를 지금 쓸 수 없습니다. ..."
#include <exception>
#include <string>

namespace foundation {

// Whether `description` is written for the cashier: it holds Hangul outside
// its quoted parts ('...', "...").
bool ForTheCashier(const std::string& description);

// The text to show for a failure numbered `number` (0 when unknown) with
// `description`; a technical description is logged.
std::string CashierText(const std::string& description, long number = 0);
// The same for a caught failure (a vb::Error by its number and description).
std::string CashierText(const std::exception& e);

// A failure told under a message of our own that says what failed
// (`heading`): "heading\n(description)" for a description written for the
// cashier; the heading alone for a technical one, which is logged.
std::string UnderHeading(const std::string& heading, const std::exception& e);

}  // namespace foundation
