// The sale screen's side of the hooks (see screen_hooks.h): each shows the
// installed screen or tells the cashier that it is not ready.
#include "pos/sale/screen_hooks.h"

#include "platform/forms/msgbox.h"
#include "pos/sale/sale_messages.h"

namespace {

// Runs `hook` with `args` when it is installed; otherwise tells the cashier.
template <class Hook, class... Args>
bool RunHook(const Hook& hook, const Args&... args) {
    if (!hook) {
        forms::MsgBox(sale_text::kNotYet);
        return false;
    }
    hook(args...);
    return true;
}
}  // namespace

std::optional<PaymentAnswer> ShowPaymentDialog(const PaymentRequest& request) {
    if (!G_PaymentDialog) {
        forms::MsgBox(sale_text::kNotYet);
        return std::nullopt;
    }
    return G_PaymentDialog(request);
}

bool ShowPosinfo(const PosinfoRequest& request) {
    if (!G_ShowPosinfo) {
        forms::MsgBox(sale_text::kNotYet);
        return false;
    }
    return G_ShowPosinfo(request);
}

void ShowSiJea(const TillRequest& request) { RunHook(G_ShowSiJea, request); }
void ShowSiJeaOld(const TillRequest& request) { RunHook(G_ShowSiJeaOld, request); }
void ShowDisCount(const DiscountRequest& request) { RunHook(G_ShowDisCount, request); }
void ShowDayRpt() { RunHook(G_ShowDayRpt); }
void ShowJeGoState() { RunHook(G_ShowJeGoState); }
void ShowBrandSum() { RunHook(G_ShowBrandSum); }
void ShowTirlo() { RunHook(G_ShowTirlo); }
void ShowBoRyu() { RunHook(G_ShowBoRyu); }
void ShowBeforeSale() { RunHook(G_ShowBeforeSale); }
std::string SearchMember() {
    if (!G_MemberSearch) {
        forms::MsgBox(sale_text::kNotYet);
        return "";
    }
    return G_MemberSearch();
}

bool HeldOrderSave() {
    if (!G_HeldOrderSave) {
        forms::MsgBox(sale_text::kNotYet);
        return false;
    }
    return G_HeldOrderSave();
}
