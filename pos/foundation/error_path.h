#pragma once
// The error path of a screen's database operation: run the body; on a
// run-time error close the open connection(s), clear Err, show the error's
// description (OK, no title; a technical one told in Korean and logged,
// cashier_text.h) unless silent, and answer false. A test
// runtime's refusal and the program's end are no run-time errors: they pass
// through.
//
//   foundation::ErrorPathOptions options;
//   options.close_manage = true;      // the management connection too
//   bool ok = foundation::WithErrorPath([&] { Select(sql); ...; return true; }, options);
#include <functional>
#include <string>

#include "platform/db/connection.h"

namespace foundation {

struct ErrorPathOptions {
    bool close_main = true;     // G_AdoMain
    bool close_manage = false;  // G_AdoManage
    bool silent = false;        // no message box
    // What failed, in the cashier's words: shown first, the error's
    // description after it in brackets when it is written for the cashier
    // (a technical one goes to the log alone). Empty: the description alone.
    std::string heading;
    // Runs first on failure, while the connections are still open (a rollback).
    std::function<void()> on_failure;
};

// Runs `body` and answers what it answers; false after a run-time error.
bool WithErrorPath(const std::function<bool()>& body, const ErrorPathOptions& options = {});

// Closes `connection` when it is open; never throws.
void CloseQuietly(db::Connection& connection) noexcept;

}  // namespace foundation
