// Reprint routing of the earlier-sales list (see reprint.h).
#include "pos/orders/reprint.h"

#include "platform/db/sql_text.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/receipts/sale_recept.h"
#include "pos/receipts/serial_slip_print.h"
#include "pos/slips/reprints.h"

namespace orders {

// Account kinds such as "723" are three characters long, so the length test tells several entries
// from one. It looks at the number of entries and not their mix: "723723", two card entries, is
// All just like "723721".
ReprintKind KindOfPayments(const std::string& joinedKinds) {
    if (vb::Len(joinedKinds) >= 6) return ReprintKind::All;
    if (joinedKinds == "721" || joinedKinds == "722") return ReprintKind::Cash;
    if (joinedKinds == "723") return ReprintKind::Card;
    return ReprintKind::None;
}

// Builds the list without printing, card calls before cash calls. For "KM-1000", copy "A" and All
// it gives ReCard, ReCard_Pan, ReCard_Recover, ReCash, ReCash_Pan; with copy "C" only ReCard and
// ReCash remain.
std::vector<ReprintCall> ReprintPlan(const std::string& printerKind, const std::string& cardUseYN,
                                     const std::string& copy, ReprintKind kind) {
    using R = ReprintRoutine;
    if (kind == ReprintKind::None) return {};
    const std::string printer = vb::Trim(printerKind);
    // Any value but "C" counts as all copies, an empty one included.
    const bool all = copy != "C";
    const bool card = kind == ReprintKind::Card || kind == ReprintKind::All;
    const bool cash = kind == ReprintKind::Cash || kind == ReprintKind::All;
    std::vector<ReprintCall> calls;
    // Without card use this printer gets one plain receipt, whatever the copy choice or payment
    // kind; None has already returned above.
    if (printer == "WTP-150" && vb::Trim(cardUseYN) == "N") return {{R::SaleReceptPrint, ""}};
    if (printer == "WTP-150") {
        // A sale paid by card and cash reprints the card slips, then the
        // cash-receipt slips, as the serial printers do.
        if (card) {
            calls.push_back({R::ReceptPrint, "ReCard"});
            if (all) {
                calls.push_back({R::CardReceptPrint_Pan, "ReCard"});
                calls.push_back({R::CardReceptPrint_Recover, "ReCard"});
            }
        }
        if (cash) {
            calls.push_back({R::CashReceptPrint, "ReCash"});
            if (all) calls.push_back({R::CashReceptPrint_Pan, "ReCash"});
        }
        return calls;
    }
    // The serial printers use one routine for every copy; the kind string alone tells it which one
    // to print.
    if (printer == "KM-1000" || printer == "TM-T88Ⅲ") {
        if (card) {
            calls.push_back({R::ReceptPrintCom, "ReCard"});
            if (all) {
                calls.push_back({R::ReceptPrintCom, "ReCard_Pan"});
                calls.push_back({R::ReceptPrintCom, "ReCard_Recover"});
            }
        }
        if (cash) {
            calls.push_back({R::ReceptPrintCom, "ReCash"});
            if (all) calls.push_back({R::ReceptPrintCom, "ReCash_Pan"});
        }
    }
    // A printer kind that matches no branch arrives here with an empty list, so nothing is
    // printed.
    return calls;
}

void RunReprintCall(const ReprintCall& call, const std::string& slNo) {
    using R = ReprintRoutine;
    // There is no default case: a routine added to ReprintRoutine needs its own case here, or its
    // calls do nothing.
    switch (call.routine) {
        case R::SaleReceptPrint: Module_Printer::SaleReceptPrint(call.kind, slNo); break;
        case R::ReceptPrintCom: Module_Printer::ReceptPrintCom(call.kind, slNo); break;
        case R::ReceptPrint: Module_Printer::ReceptPrint(call.kind, slNo); break;
        case R::CardReceptPrint_Pan: Module_Printer::CardReceptPrint_Pan(call.kind, slNo); break;
        case R::CardReceptPrint_Recover: Module_Printer::CardReceptPrint_Recover(call.kind, slNo); break;
        case R::CashReceptPrint: Module_Printer::CashReceptPrint(call.kind, slNo); break;
        case R::CashReceptPrint_Pan: Module_Printer::CashReceptPrint_Pan(call.kind, slNo); break;
    }
}

std::string PaymentKindsSql(const std::string& slNo) {
    // Gives one row per payment entry and, through the inner join, none for a sale without
    // entries; a null kind reads as empty text.
    return std::string("select isnull(A.Subul_Kind,'') as Subul_Kind ") +
           " from Sale_MeaChulM M inner join Acct_ipji_info A on M.admin_Code = A.Admin_Code and M.Sl_No = A.Sl_No " +
           " where M.Admin_Code = '" + db::SqlText(vb::Trim(G_AdminCode)) + "' and M.Sl_No = '" + db::SqlText(slNo) +
           "' ";
}

}  // namespace orders
