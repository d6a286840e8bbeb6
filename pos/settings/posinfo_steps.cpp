#include "pos/settings/posinfo_steps.h"

#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"

namespace posinfo_steps {

void CloseMain() {
    try {
        if (G_AdoMain.IsOpen()) G_AdoMain.Close();
    } catch (const vb::Error&) {
    }
}
void CloseManage() {
    try {
        if (G_AdoManage.IsOpen()) G_AdoManage.Close();
    } catch (const vb::Error&) {
    }
}
void OpenMain() {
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
    std::string description;
    try {
        return body();
    } catch (const forms::UnexpectedUi&) {
        throw;
    } catch (const vb::Error& e) {
        description = e.description;
    } catch (const std::exception& e) {
        description = e.what();
    }
    CloseMain();
    CloseManage();
    vb::Err.Clear();
    forms::MsgBox(description);
    return false;
}

}  // namespace posinfo_steps
