// The sale screen's side of the hooks (see screen_hooks.h): each shows the
// installed screen or tells the cashier that it is not ready.
#include "pos/sale/screen_hooks.h"

#include <type_traits>

#include "platform/forms/msgbox.h"
#include "pos/sale/sale_messages.h"

namespace {

// What `hook` answers for `args` when it is installed; otherwise tells the
// cashier and answers `none`.
template <class Answer, class Hook, class... Args>
Answer CallHook(const Hook& hook, Answer none, const Args&... args) {
    if (!hook) {
        forms::MsgBox(sale_text::kNotYet);
        return none;
    }
    if constexpr (std::is_void_v<decltype(hook(args...))>) {
        hook(args...);
        return Answer{};
    } else {
        return hook(args...);
    }
}

// A screen that answers nothing.
template <class Hook, class... Args>
void RunHook(const Hook& hook, const Args&... args) {
    CallHook<bool>(hook, false, args...);
}

}  // namespace

std::optional<PaymentAnswer> ShowPaymentDialog(const PaymentRequest& request) {
    return CallHook<std::optional<PaymentAnswer>>(G_PaymentDialog, std::nullopt, request);
}

bool ShowPosinfo(const PosinfoRequest& request) { return CallHook(G_ShowPosinfo, false, request); }

void ShowSiJea(const TillRequest& request) { RunHook(G_ShowSiJea, request); }
void ShowSiJeaOld(const TillRequest& request) { RunHook(G_ShowSiJeaOld, request); }
void ShowDisCount(const DiscountRequest& request) { RunHook(G_ShowDisCount, request); }
void ShowDayRpt() { RunHook(G_ShowDayRpt); }
void ShowJeGoState() { RunHook(G_ShowJeGoState); }
void ShowBrandSum() { RunHook(G_ShowBrandSum); }
void ShowTirlo() { RunHook(G_ShowTirlo); }
void ShowBoRyu() { RunHook(G_ShowBoRyu); }
void ShowBeforeSale() { RunHook(G_ShowBeforeSale); }
std::string SearchMember() { return CallHook(G_MemberSearch, std::string()); }
bool HeldOrderSave() { return CallHook(G_HeldOrderSave, false); }
