#pragma once
// The settings screen's error path and its ways to the two databases and to
// the sale screen.
//
//   bool ok = posinfo_steps::WithErrorPath([&] { posinfo_steps::Select(sql); ...; return true; });
#include <functional>
#include <string>

namespace posinfo_steps {

// Closes the company / management connection when it is open; never throws.
void CloseMain();
void CloseManage();
// Opens the company connection afresh.
void OpenMain();
// DbSelect / DbExecute (time limit 100) that throw the pending error.
void Select(const std::string& sql);
void Execute(const std::string& sql);
// Runs `body`; on a run-time error both connections are closed, the error's
// description is shown (OK, no title) and the answer is false. A test
// runtime's refusal and the program's end pass through.
bool WithErrorPath(const std::function<bool()>& body);

// ---- the sale screen (sale_link.cpp) ----
// The caption of the sale screen's warehouse label.
std::string SaleWarehouseLabel();
// Lays the sale screen out by the saved flags, then reloads its settings
// (DataSelectPOSinfo); false after a failure it has shown.
bool SaleScreenApply(std::string SalePlaceCode);

}  // namespace posinfo_steps
