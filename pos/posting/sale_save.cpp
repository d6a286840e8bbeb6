// The two drivers: SaleSave posts the sale on screen as a new slip, SaleCancel
// the cancellation of the loaded slip. Every database step of one posting runs
// in one transaction on the company connection; the first failure rolls it
// all back before any message is shown.
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_db.h"
#include "pos/sale/frm_sale.h"

namespace posting {

namespace {

struct Failure {
    std::string description;  // the error's own text ("" when none)
    const char* message = nullptr;
    const char* title = nullptr;
    long number = vb::Err.Number;  // the pending error's, when it is its description
};

// Tells the cashier a step's failure before the driver's own message for it
// (`ownMessage`): a description written for the cashier is shown, a
// technical one (the driver's, the ERP's) goes to the log alone, the message
// after it saying what failed. Without a message of its own it is shown in
// Korean.
void TellFailure(const std::string& description, long number, bool ownMessage) {
    if (description.empty()) return;
    const std::string told = foundation::CashierText(description, number);
    if (!ownMessage || told == description) forms::MsgBox(told, forms::vbOKOnly);
}

// Undoes the posting on screen and in the database, then tells the cashier.
bool Fail(const Failure& f, bool emptySlip) {
    const std::string description = f.description;
    G_AdoMain.RollbackTrans();
    detail::CloseMain();
    forms::Spread& g = detail::Sale().sps;
    for (int row : detail::MarkedRows())
        if (RowStateOf(g, row) == RowState::Stored) SetRowState(g, row, RowState::New);
    detail::MarkedRows().clear();
    if (emptySlip) {
        detail::ShowSaleSlip("");
        detail::ShowPaymentSlip("");
    }
    // A voucher number drawn inside the rolled-back transaction names nothing.
    detail::ShowVoucher("");
    if (!f.message) {
        // A refusal that says itself what happened and that nothing was kept.
        forms::MsgBox(foundation::CashierText(description, f.number), forms::vbCritical, f.title);
        return false;
    }
    TellFailure(description, f.number, true);
    forms::MsgBox(f.message, forms::vbCritical, f.title);
    return false;
}

// Opens the company connection and its transaction; false (error pending)
// when either cannot be had.
bool Begin() {
    detail::MarkedRows().clear();
    detail::Written() = {};
    return detail::AsStep([] {
        if (!G_AdoMain.IsOpen()) G_AdoMain.Open(G_ConnMain);
        G_AdoMain.BeginTrans();
    });
}

bool Commit() {
    return detail::AsStep([] {
        G_AdoMain.CommitTrans();
        detail::MarkedRows().clear();
        G_AdoMain.Close();
    });
}

// The caller's records inside the transaction.
bool RunHook(const PostingHook& hook) {
    if (!hook) return true;
    vb::Err.Clear();
    try {
        return hook();
    } catch (const vb::Error& e) {
        vb::Err.Set(e.number, e.description);
    }
    return false;
}

// Puts a slip number on both slip labels.
void ShowSlip(const std::string& slip) {
    detail::ShowSaleSlip(slip);
    detail::ShowPaymentSlip(slip);
}

// The header; when another till took the same slip number meanwhile, one
// more number is drawn inside the transaction and the header written again.
bool HeaderWithFreshNumberOnce() {
    if (MeaChulMInsert()) return true;
    if (vb::Err.Number != db::kErrIntegrityViolation) return false;
    const bool drawn = detail::AsStep([] { ShowSlip(MakeSlNo()); });
    return drawn && MeaChulMInsert();
}

// A sale's last guard before the commit: the header, the lines (the
// discount and points lines among them) and the payment entries it wrote
// hold one amount; otherwise the figures that disagree.
bool AddsUp(std::string& figures) {
    const detail::WrittenAmounts& w = detail::Written();
    if (w.header == w.lines && w.lines == w.entries) return true;
    figures = msg::NotAddingUpFigures(w.header, w.lines, w.entries);
    return false;
}

// The steps shared by sale and cancel after the slip exists; a sale
// (`sale`) is checked to add up before it is committed.
bool CommonSteps(const PostingHook& hook, bool emptySlip, bool sale) {
    if (!IpjiInfoInsert()) return Fail({vb::Err.Description, msg::kEntriesFailed, msg::kSaveTitle}, emptySlip);
    if (!MemberDepositSave()) {
        // The points' own refusals (whose points, how many are left) say
        // what happened: one box; a failure of the statements gets the step's.
        const bool refused = vb::Err.Number == msg::kPointsRefused;
        return Fail({vb::Err.Description, refused ? nullptr : msg::kPointsFailed, msg::kSaveTitle}, emptySlip);
    }
    if (!BoRyuOffSet()) return Fail({vb::Err.Description, msg::kBoRyuFailed, msg::kUpdateTitle}, emptySlip);
    if (!RunHook(hook)) return Fail({vb::Err.Description, msg::kCallerFailed, msg::kSaveTitle}, emptySlip);
    std::string figures;
    if (sale && !AddsUp(figures)) return Fail({figures, msg::kNotAddingUp, msg::kSaveTitle}, emptySlip);
    if (!Commit()) return Fail({vb::Err.Description, msg::kCommitFailed, msg::kSaveTitle}, emptySlip);
    return true;
}

// The slip that cancelled `slip` as the books hold it ("" when none or
// unreadable); read inside the posting's transaction.
std::string CancelledBy(const std::string& slip) {
    const long number = vb::Err.Number;
    const std::string description = vb::Err.Description;
    std::string by;
    detail::AsStep([&] {
        detail::Query("Select isnull(OffSet_Sl_No, '') From Sale_MeaChulM Where Admin_Code = '" +
                      db::SqlText(G_AdminCode) + "' and Sl_No = '" + db::SqlText(slip) + "'");
        if (!G_AdoRs.Eof()) by = vb::Trim(G_AdoRs[0].Value().TextOrEmpty());
    });
    vb::Err.Set(number, description);
    return by;
}

// After the commit: the online deduction, reported when it fails.
void AfterCommit() {
    if (MemberPointsOnlineDeduct()) return;
    TellFailure(vb::Err.Description, vb::Err.Number, true);
    forms::MsgBox(msg::kOnlineFailed, forms::vbCritical, msg::kOnlineTitle);
}

}  // namespace

bool SaveDataCheck(const std::string& slNo, const std::string& total, const std::vector<SaleLine>& lines) {
    const std::string slip = vb::Replace(vb::Replace(slNo, "(과)", ""), "(비)", "");
    if (vb::Trim(slip).empty() || vb::Len(slip) != 14) {
        forms::MsgBox(msg::kSlipBad, forms::vbCritical, msg::kCheckTitle);
        return false;
    }
    if (!vb::IsNumeric(vb::Format(total, "###0"))) {
        forms::MsgBox(msg::kAmtBad, forms::vbCritical, msg::kCheckTitle);
        return false;
    }
    if (lines.empty()) {
        forms::MsgBox(msg::kNoGoods, forms::vbCritical, msg::kCheckTitle);
        return false;
    }
    for (const SaleLine& l : lines) {
        if (l.state == RowState::Filling) continue;
        const char* problem = nullptr;
        if (vb::Trim(l.goodsCode).empty())
            problem = msg::kNoGoodsCode;
        else if (vb::Trim(l.warehouseCode).empty())
            problem = msg::kNoWarehouse;
        else if (vb::Trim(l.kindCode).empty())
            problem = msg::kNoSubul;
        if (problem) {
            forms::MsgBox(problem, forms::vbOKOnly);
            return false;
        }
    }
    return true;
}

bool BoRyuOffSet() {
    return detail::AsStep([] {
        const std::string& held = detail::Posted().sale.heldOrder;
        if (held.empty()) return;
        detail::Exec("Update Sale_MeaChulM_POS_BoRyu Set OffSet_Sl_No = '" + db::SqlText(detail::SaleSlip()) + "' ," +
                     " OffSet_Remk = '매출처리 완료' " + " Where Admin_Code = '" + db::SqlText(G_AdminCode) + "' and " +
                     "       Br_No = '" + db::SqlText(held) + "'");
        detail::CloseMain();
        // The tag is emptied by the driver once the whole posting is committed.
    });
}

bool SaleSave(const SaleToPost& toPost, const PostingHook& beforeCommit) {
    detail::Hand(toPost);
    Frm_Sale& sale = detail::Sale();
    const std::string tag = toPost.sale.loadedSlNo;
    const std::string caption = toPost.sale.slNo;
    if (tag.empty() && caption.empty()) {
        std::string slip;
        if (!detail::AsStep([&] { slip = MakeSlNo(); })) {
            TellFailure(vb::Err.Description, vb::Err.Number, true);
            forms::MsgBox(msg::kHeaderFailed, forms::vbCritical, msg::kSaveTitle);
            return false;
        }
        ShowSlip(slip);
    } else if (!tag.empty() && caption.empty()) {
        forms::MsgBox(msg::kSlipNotChosen, forms::vbCritical, msg::kSlipNotChosenTitle);
        return false;
    }
    if (!SaveDataCheck(detail::SaleSlip(), toPost.sale.total, toPost.lines)) {
        detail::ShowSaleSlip("");
        return false;
    }
    if (!Begin()) return Fail({vb::Err.Description, msg::kHeaderFailed, msg::kSaveTitle}, true);
    if (!HeaderWithFreshNumberOnce()) return Fail({vb::Err.Description, msg::kHeaderFailed, msg::kSaveTitle}, true);
    if (!MeaChulTInsert()) return Fail({vb::Err.Description, msg::kLinesFailed, msg::kSaveTitle}, true);
    if (!CommonSteps(beforeCommit, true, true)) return false;
    sale.BtnBoRyu.SetTag("");
    AfterCommit();
    return true;
}

bool SaleCancel(const SaleToPost& toPost, const PostingHook& beforeCommit) {
    detail::Hand(toPost);
    const std::string cancelSlNo = detail::Payment().cancelSlNo;
    if (cancelSlNo.empty()) {
        forms::MsgBox(msg::kCancelImpossible, forms::vbCritical, msg::kCancelTitle);
        return false;
    }
    if (!Begin()) return Fail({vb::Err.Description, msg::kCancelFailed, msg::kCancelTitle}, false);
    const std::string previous = detail::PaymentSlip();
    const bool called = detail::AsStep([&] {
        detail::Query("Moriq_Sp_Sale_MeaChulMT_Cancel '" + db::SqlText(G_AdminCode) + "', '" + db::SqlText(cancelSlNo) +
                      "', 'POS' ");
        if (G_AdoRs.Eof()) throw vb::Error(vb::kErrGeneralFailure, msg::kNoCancelSlipNumber);
        detail::ShowPaymentSlip(G_AdoRs[0].Value().TextOrEmpty());
    });
    if (!called) {
        detail::ShowPaymentSlip(previous);
        // A slip another posting cancelled first cannot be cancelled again:
        // the cashier is told so, not asked to try again.
        const Failure failed{vb::Err.Description, msg::kCancelFailed, msg::kCancelTitle};
        const std::string by = CancelledBy(cancelSlNo);
        if (!by.empty()) {
            (void)foundation::CashierText(failed.description, failed.number);  // the ERP's own words, to the log
            return Fail({msg::SlipAlreadyCancelled(cancelSlNo, by), nullptr, msg::kCancelTitle}, false);
        }
        return Fail(failed, false);
    }
    if (!CommonSteps(beforeCommit, false, false)) {
        detail::ShowPaymentSlip(previous);
        return false;
    }
    detail::Sale().BtnBoRyu.SetTag("");
    return true;
}

}  // namespace posting
