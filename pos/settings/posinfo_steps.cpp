/*
 * Thin wrappers that turn the database layer's boolean answers into thrown errors, so that a body
 * run through WithErrorPath can list its steps without checking each one.
 */
#include "pos/settings/posinfo_steps.h"

#include "platform/vb/error.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"

namespace posinfo_steps {

void CloseMain() { foundation::CloseQuietly(G_AdoMain); }
void CloseManage() { foundation::CloseQuietly(G_AdoManage); }
void OpenMain() {
    // Closing first lets this be called whether or not the connection is already open.
    CloseMain();
    G_AdoMain.Open(G_ConnMain);
}
void Select(const std::string& sql) {
    if (!DbSelect(sql, 100)) vb::Err.Raise(vb::Err.Number, vb::Err.Description);
}
void Execute(const std::string& sql) {
    if (!DbExecute(sql, 100)) vb::Err.Raise(vb::Err.Number, vb::Err.Description);
}

bool WithErrorPath(const std::function<bool()>& body) {
    foundation::ErrorPathOptions options;
    options.close_manage = true;
    return foundation::WithErrorPath(body, options);
}

}  // namespace posinfo_steps
