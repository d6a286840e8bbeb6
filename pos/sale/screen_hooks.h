#pragma once
// The screens the sale screen opens that belong to areas building on it
// (card, settings, orders, reports, members). Each area's installer puts its
// screen's modal show here; the sale screen hands the screen a request value
// and gets an answer value back, so nothing a user typed (a store or user
// name holding ";") can shift a field:
//
//   G_PaymentDialog = [](const PaymentRequest& r) { ...show Frm_Card...; return PaymentAnswer{saved}; };
//   std::optional<PaymentAnswer> a = ShowPaymentDialog({PaymentKind::Card, 15000, ""});
//   if (a && a->saved) ...                  // the sale was posted
//
// With a hook not installed the Show... routine tells the cashier that the
// screen is not ready and opens nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// ---- the payment dialog (card area) ----

enum class PaymentKind { Card, Cash, CancelCard };

// What the payment dialog is asked to do: take the amount due by card or by
// cash, or cancel the approvals of a finished slip.
struct PaymentRequest {
    PaymentKind kind = PaymentKind::Card;
    std::int64_t amount = 0;  // the amount due; for a cancel, the slip's total as the total box shows it
    std::string slipNo;       // the slip to cancel, as its caption shows it (only for a cancel)
};

// What the payment dialog answers once it has closed.
struct PaymentAnswer {
    bool saved = false;  // the sale or the cancellation was posted
};

inline std::function<PaymentAnswer(const PaymentRequest&)> G_PaymentDialog;
// Shows the installed payment dialog for `request`; nullopt (after telling
// the cashier that the screen is not ready) when none is installed.
std::optional<PaymentAnswer> ShowPaymentDialog(const PaymentRequest& request);

// The card area's pass over what the card host granted in an earlier run
// (approvals no posted sale holds are cancelled), run at the end of the
// start-up before the screen takes a scan; nothing when not installed.
inline std::function<void()> G_StartUpRecovery;

// ---- the settings screen (settings area) ----

// The store and the user the settings screen opens on.
struct PosinfoRequest {
    std::string storeCode;
    std::string storeName;
    std::string userId;
    std::string userName;
};

// Shows the settings screen; true when a save went through (the sale screen
// then reloads the settings).
inline std::function<bool(const PosinfoRequest&)> G_ShowPosinfo;
bool ShowPosinfo(const PosinfoRequest& request);

// ---- the till cash screens (reports area) ----

// The store and the user whose till cash is entered.
struct TillRequest {
    std::string storeCode;
    std::string storeName;
    std::string userId;  // shown by the older screen as handed over
    std::string userName;
};

// Till cash for settings version "3", and the older till deposit screen.
inline std::function<void(const TillRequest&)> G_ShowSiJea;
inline std::function<void(const TillRequest&)> G_ShowSiJeaOld;
void ShowSiJea(const TillRequest& request);
void ShowSiJeaOld(const TillRequest& request);

// ---- the discount dialog (orders area) ----

// The member's point balance (as its label shows it, separators taken out)
// and the warehouse of the lines the dialog adds.
struct DiscountRequest {
    std::string pointBalance;
    std::string warehouse;
};

inline std::function<void(const DiscountRequest&)> G_ShowDisCount;
void ShowDisCount(const DiscountRequest& request);

// ---- screens opened without a request, none answering ----

// The daily report (reports area).
inline std::function<void()> G_ShowDayRpt;
void ShowDayRpt();
// The stock state, the sales summary and the customer sales export (reports
// area, InstallStockReports()).
inline std::function<void()> G_ShowJeGoState;
inline std::function<void()> G_ShowBrandSum;
inline std::function<void()> G_ShowTirlo;
void ShowJeGoState();
void ShowBrandSum();
void ShowTirlo();
// The held-order list and the earlier-sales list (orders area,
// InstallOrders()); both work on the sale screen directly.
inline std::function<void()> G_ShowBoRyu;
inline std::function<void()> G_ShowBeforeSale;
void ShowBoRyu();
void ShowBeforeSale();
// The member search (members area, InstallMemberFind()): shows the dialog
// modally and answers the key (MID) of the member chosen, "" when none was.
// The key travels as a value of its own, never inside joined text. Not
// installed: it tells the cashier and answers "".
inline std::function<std::string()> G_MemberSearch;
std::string SearchMember();

// The held-order save behind the hold button's Yes (orders area): answers
// whether the open order was put on hold. Not installed: it saves nothing
// and says so.
inline std::function<bool()> G_HeldOrderSave;
bool HeldOrderSave();
