#pragma once
// The error path shared by the sale screen's database steps: a pending
// database error or any run-time error closes the company connection, shows
// the description (OK, no title) and the step answers false.
//
//   bool Frm_Sale::SystemIDSelect() {
//       return sale_steps::WithErrorPath([&] { sale_steps::Select(sql); ...; return true; });
//   }
#include <exception>
#include <functional>
#include <string>

namespace sale_steps {

// Opens the company connection when it is closed.
void OpenMain();
// Closes the company connection when it is open; never throws.
void CloseMain();
// DbSelect (time limit 100) that throws the pending database error.
void Select(const std::string& sql);
// DbExecute (time limit 100) that throws the pending database error.
void Execute(const std::string& sql);
// Runs `body`; on a run-time error: connection closed, description shown
// (unless `silent`), false. The program's end and a test runtime's refusal
// pass through.
bool WithErrorPath(const std::function<bool()>& body, bool silent = false);
// The same, the message saying `heading` first and the description after it
// in brackets.
bool WithErrorPath(const std::function<bool()>& body, const char* heading);

// "EXEC Sp_POS_Select   " with the mode fragment of `mode`.
std::string PosSelect(const std::string& mode);
// The named-argument fragments, values quoted.
std::string AdminArg();
std::string SalePlaceArg(const std::string& code);
std::string UserArg();
std::string StartDateArg(const std::string& date);
// Today's calendar date as yyyy-mm-dd (the program's clock).
std::string Today();

}  // namespace sale_steps
