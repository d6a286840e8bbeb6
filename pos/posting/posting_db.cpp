/*
 * Runs the posting steps' SQL and holds the one sale being posted, in static variables that the
 * steps share. Hand must come first: it stores the sale and seeds the two working slips, which the
 * steps then read through Posted, Payment, PaymentSlip and SaleSlip. The Show functions pass newly
 * drawn numbers back to the captions. A statement that fails becomes a thrown vb::Error, so a step
 * stops at its first failure.
 */
#include "pos/posting/posting_db.h"

#include <utility>

#include "platform/forms/form.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/sale/frm_sale.h"

namespace posting::detail {

// A failure that left no number still gets a nonzero one, so it cannot pass for success.
[[noreturn]] void RaisePending() {
    const long number = vb::Err.Number ? vb::Err.Number : vb::kErrGeneralFailure;
    throw vb::Error(number, vb::Err.Description);
}

void Query(const std::string& sql) {
    G_Sql = sql;
    if (!DbSelect(G_Sql, 100)) RaisePending();
}

void Exec(const std::string& sql) {
    G_Sql = sql;
    if (!DbExecute(G_Sql, 100)) RaisePending();
}

// Leaves the connection open inside a transaction, because the later steps and the commit still
// need it. A failed close is only logged and never fails the step.
void CloseMain() noexcept {
    try {
        if (G_AdoMain.IsOpen() && !G_AdoMain.InTransaction()) G_AdoMain.Close();
    } catch (const std::exception& e) {
        sys::DebugOutput(std::string("company connection not closed: ") + e.what());
    } catch (...) {
        sys::DebugOutput("company connection not closed");
    }
}

std::vector<int>& MarkedRows() {
    static std::vector<int> rows;
    return rows;
}

WrittenAmounts& Written() {
    static WrittenAmounts written;
    return written;
}

Frm_Sale& Sale() { return forms::Instance<Frm_Sale>(); }

namespace {
SaleToPost& Handed() {
    static SaleToPost sale;
    return sale;
}
std::string& Slip() {
    static std::string slip;
    return slip;
}
std::string& OnSaleScreen() {
    static std::string slip;
    return slip;
}
}  // namespace

// The slips are copied out because they change during the posting: after ShowSaleSlip,
// Posted().sale.slNo still holds the old caption and SaleSlip() the new one. MarkedRows and
// Written are not reset here.
void Hand(const SaleToPost& sale) {
    Handed() = sale;
    Slip() = sale.payment.slNo;
    OnSaleScreen() = sale.sale.slNo;
}
const SaleToPost& Posted() { return Handed(); }
const card::PaymentResult& Payment() { return Handed().payment; }
const std::string& PaymentSlip() { return Slip(); }

void ShowPaymentSlip(const std::string& slip) {
    Slip() = slip;
    if (Handed().captions.slip) Handed().captions.slip(slip);
}

const std::string& SaleSlip() { return OnSaleScreen(); }

void ShowSaleSlip(const std::string& slip) {
    OnSaleScreen() = slip;
    Sale().LblSlNo.SetCaption(slip);
}

void ShowVoucher(const std::string& voucher) {
    if (Handed().captions.voucher) Handed().captions.voucher(voucher);
}

}  // namespace posting::detail

namespace posting {
SaleToPost SaleOnScreen(const card::PaymentResult& payment, card::PaymentCaptions captions) {
    const Frm_Sale& s = detail::Sale();
    SaleHeader h;
    h.slNo = s.LblSlNo.Caption();
    h.loadedSlNo = s.LblSlNo.Tag();
    h.total = s.TxtAmt.Text();
    h.memberId = s.LblOffID.Tag();
    h.memberCard = s.LblOffID.Caption();
    h.memberName = s.LblOffName.Caption();
    h.memberPoints = s.LblOffPoint.Caption();
    h.pointsGivenFor = s.PointsGivenFor();
    h.heldOrder = s.BtnBoRyu.Tag();
    return {SaleLines(s.sps), std::move(h), payment, std::move(captions)};
}
}  // namespace posting
