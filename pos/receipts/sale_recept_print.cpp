// The plain sale receipt at the sale and as a reprint (see sale_recept.h).
#include <exception>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/printer/printer.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/receipts/receipt_messages.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/receipts/sale_recept.h"
#include "pos/receipts/serial_slip.h"
#include "pos/slip_values/printed_values.h"

namespace {

// The receipt printer becomes the current printer when there is one. A
// printer list that cannot be read leaves the choice as it was; printing then
// reports the fault.
void ChooseReceptPrinter() {
    try {
        printer::SelectPrinter({kSaleReceptPrinterName});
    } catch (const vb::Error&) {
    }
}

// Tells the cashier once; without a window to tell it in, nothing more.
void Tell(const char* message, const std::exception& e) {
    const std::string told = foundation::UnderHeading(message, e);
    try {
        forms::MsgBox(told, forms::vbOKOnly + forms::vbExclamation);
    } catch (...) {
        // No window to tell it in: the sale stands all the same; the fault is traced.
        sys::DebugOutput(told);
    }
}

// Prints the page; a fault discards it and is told once.
bool PrintGuarded(const SaleRecept& r, const char* message) {
    try {
        PrintSaleRecept(r, SlipSettingsSource());
        return true;
    } catch (const std::exception& e) {
        try {
            printer::Printer().KillDoc();
        } catch (...) {
            // The next page start discards it again.
        }
        Tell(message, e);
    }
    return false;
}

void CloseMainQuietly() {
    try {
        if (G_AdoMain.IsOpen()) G_AdoMain.Close();
    } catch (const vb::Error&) {
    }
}

// The payment kind of a stored slip from its payment entries: cash ("721",
// "722", refunds "701", "702"), card ("723", refund "703"). A refund entry or
// a negative total makes it a cancellation. False when the slip has no entry.
struct StoredKind {
    SlipPayKind kind = SlipPayKind::Cash;
    bool cancel = false;
};

bool ReadPaymentKind(const std::string& SlNo, const std::string& total, StoredKind& out) {
    G_Sql = Module_Printer::SalePaymentEntriesSql(SlNo);
    if (!DbSelect(G_Sql, 100)) throw vb::Error(vb::Err.Number, vb::Err.Description);
    bool card = false, cash = false, refund = false;
    while (!G_AdoRs.Eof()) {
        std::string code = vb::Trim(G_AdoRs["Subul_Kind"].TextOrEmpty());
        if (code == "723" || code == "703") card = true;
        if (code == "721" || code == "722" || code == "701" || code == "702") cash = true;
        if (code == "701" || code == "702" || code == "703") refund = true;
        G_AdoRs.MoveNext();
    }
    if (!card && !cash) return false;
    out.kind = card && cash ? SlipPayKind::CardAndCash : card ? SlipPayKind::Card : SlipPayKind::Cash;
    std::string t = vb::Trim(total);
    out.cancel = refund || (vb::IsNumeric(t) && vb::CDbl(t) < 0);
    return true;
}

}  // namespace

SaleRecept SaleReceptAtSale(const SlipValues& v) {
    SaleRecept r;
    r.storeName = v.LblSalePlaceMain;
    r.rows = v.Rows;
    r.total = v.TxtKelJaeAmt;
    r.discount = v.TxtMeachul_Dis;
    r.points = v.TxtPointAmt;
    r.kindLine = SaleKindLine(v.PayKind, v.ApprovalCancel, false);
    if (!vb::Trim(v.LblOffName).empty()) r.member = SaleReceptMember{v.LblOffName, v.LblOffID, MemberBalanceAfter(v)};
    r.slipNumber = v.ApprovalCancel ? vb::Trim(v.CancelSlNo) : SlipNumberOfCaption(v.LblSlNo);
    return r;
}

bool SaleReceptPrint(const SlipValues& v) {
    if (!v.Chkrecipt) return true;
    ChooseReceptPrinter();
    SaleRecept r;
    try {
        r = SaleReceptAtSale(v);
    } catch (const vb::Error& e) {
        Tell(receipts::kReceiptNotPrinted, e);
        return false;
    }
    return PrintGuarded(r, receipts::kReceiptNotPrinted);
}

namespace Module_Printer {

std::string SalePaymentEntriesSql(const std::string& SlNo) {
    return "select Subul_Kind from Acct_IpJi_Info where Admin_Code = '" + db::SqlText(G_AdminCode) + "' and Sl_No = '" +
           db::SqlText(SlNo) + "'";
}

void SaleReceptPrint(const std::string& Kind, const std::string& SlNo) {
    ChooseReceptPrinter();
    if (SlNo.empty()) return;
    if (!ReceptDataLoad(Kind, SlNo)) return;
    const ReceptLine& first = G_ReceptLines.front();
    SaleRecept r;
    r.storeName = first.Sale_Place_Name;
    for (const ReceptLine& line : G_ReceptLines) r.rows.push_back({line.G_Name, line.G_Qty, line.G_Price, line.Amt});
    r.total = first.meachul_amt;
    r.discount = first.TxtMeachul_Dis;
    r.points = first.TxtPointAmt;
    if (!vb::Trim(first.User_id).empty()) {
        try {
            r.member = SaleReceptMember{first.MName, first.Off_ID, vb::CLng(vb::Trim(first.Deposit))};
        } catch (const vb::Error&) {
            r.member = SaleReceptMember{first.MName, first.Off_ID, 0};
        }
    }
    r.slipNumber = SlNo;
    const bool read = foundation::WithErrorPath([&] {
        StoredKind kind;
        if (ReadPaymentKind(SlNo, first.meachul_amt, kind)) r.kindLine = SaleKindLine(kind.kind, kind.cancel, true);
        CloseMainQuietly();
        vb::Err.Clear();
        return true;
    });
    if (!read) return;
    PrintGuarded(r, receipts::kReprintNotPrinted);
}

}  // namespace Module_Printer
