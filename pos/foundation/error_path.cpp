/*
 * Turns an exception from a database step into a plain false: text captured first, then clean-up,
 * then the message.
 */
#include "pos/foundation/error_path.h"

#include <exception>
#include <string>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/globals.h"

namespace foundation {

void CloseQuietly(db::Connection& connection) noexcept {
    try {
        if (connection.IsOpen()) connection.Close();
    } catch (const std::exception&) {
    }
}

bool WithErrorPath(const std::function<bool()>& body, const ErrorPathOptions& options) {
    std::string description;
    try {
        // A false from the body itself passes straight through: no rollback, no closing, no
        // message.
        return body();
    } catch (const std::exception& e) {
        description = options.heading.empty() ? CashierText(e) : UnderHeading(options.heading, e);
    }
    if (options.on_failure) options.on_failure();
    // A failing close is swallowed, so the second connection and the message still get their turn.
    if (options.close_main) CloseQuietly(G_AdoMain);
    if (options.close_manage) CloseQuietly(G_AdoManage);
    vb::Err.Clear();
    if (!options.silent) forms::MsgBox(description);
    return false;
}

}  // namespace foundation
