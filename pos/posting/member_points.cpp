// The member's points row after a sale or a cancellation, the sale's own
// points record, and the online deduction of points beyond the local balance.
#include <algorithm>

#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "platform/net/http.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/amounts.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_db.h"
#include "pos/sale/globals.h"
#include "pos/sale/member_benefits.h"

namespace posting {

namespace {

std::string N(double v) { return vb::Format(v, "###0"); }

struct Figures {
    std::string member;
    double s, e, g;
    bool cancel;
    double shown;  // the balance the sale screen read for the member
};

Figures Read() {
    const SaleHeader& sale = detail::Posted().sale;
    const card::PaymentResult& paid = detail::Payment();
    return {vb::Trim(sale.memberId), AmountOf(paid.pointAmt), AmountOf(paid.pointDeposit), AmountOf(paid.settledAmt),
            paid.cancel, AmountOf(sale.memberPoints)};
}

std::string Where(const std::string& m) {
    return " Where Admin_Code = '" + db::SqlText(G_AdminCode) + "' and Gubun = '1' and Mid = '" + db::SqlText(m) + "'";
}

// The points a sale spends come off the member's local balance; where the
// online shop keeps points, what the local balance does not cover comes off
// there. Points kept locally can only be spent from the local balance.
double SpentLocally(const Figures& f, double stored) {
    if (!PointsKeptOnline()) return f.s;
    return std::min(f.s, std::max(stored, 0.0));
}

// The online shop's part of the points the present sale spends.
double& OnlinePart() {
    static double part = 0;
    return part;
}

// The member's points row after this sale, relative to what is stored: another
// till's change made meanwhile is kept. A sale takes off exactly the points it
// spends locally and adds what it earns; a cancellation gives back what its
// sale spent and takes back what it earned. The day's figures count only while
// the row was last changed today; on the first change of a new day they start
// again from this sale's own.
std::string UpdateStatement(const Figures& f, double spentLocally, const std::string& today) {
    const std::string deposit = "Deposit + (" + N(f.cancel ? f.s + f.e : f.e - spentLocally) + ")";
    auto ofToday = [&](const char* column) {
        return std::string("case when Resent_date = ") + db::SqlQuoted(today) + " then isnull(" + column +
               ", 0) else 0 end";
    };
    return "Update comm_Member_Deposit_info Set Deposit = " + deposit + ", Use_Deposit = " + ofToday("Use_Deposit") +
           " + (" + N(f.cancel ? -f.s : f.s) + "), Gumea_AMT = Gumea_AMT + (" + N(f.g) +
           "), Deposit_Today = " + ofToday("Deposit_Today") + " + (" + N(f.e) +
           "), Resent_date = " + db::SqlQuoted(today) + Where(f.member);
}

std::string InsertStatement(const Figures& f, double balance, const std::string& today) {
    const card::PaymentResult& paid = detail::Payment();
    return "Insert into Comm_MemBer_Deposit_info(Admin_Code, GuBun, Mid, Deposit, Gumea_AMT, "
           "Use_Deposit, Deposit_Today, Resent_date, stts) Values (" +
           db::SqlQuoted(G_AdminCode) + ", '1', " + db::SqlQuoted(f.member) + ", " + db::SqlQuoted(N(balance)) + ", " +
           db::SqlQuoted(vb::Trim(vb::Replace(paid.settledAmt, ",", ""))) + ", " +
           db::SqlQuoted(vb::Trim(vb::Replace(paid.pointAmt, ",", ""))) + ", " +
           db::SqlQuoted(vb::Trim(vb::Replace(paid.pointDeposit, ",", ""))) + ", " + db::SqlQuoted(today) + ", '0')";
}

// The sale's own points record: what it spent locally and at the online
// shop and what it earned, under its slip, so that its refund takes back
// exactly what it earned whatever the points rate is by then. The sale's
// header went in under the same slip in this transaction, so a record found
// there belongs to a sale the books no longer hold (its number drawn again):
// it is replaced, never left to refuse the sale.
void SaveSalePoints(const Figures& f, double spentLocally) {
    const std::string slip = db::SqlQuoted(vb::Trim(detail::SaleSlip()));
    detail::Exec("Delete From Sale_MeaChulM_POS_Point Where Admin_Code = " + db::SqlQuoted(G_AdminCode) +
                 " and Sl_No = " + slip);
    detail::Exec(
        "Insert into Sale_MeaChulM_POS_Point(Admin_Code, Sl_No, Mid, Use_Point, Use_Point_Online, Add_Point, "
        "in_date) Values (" +
        db::SqlQuoted(G_AdminCode) + ", " + slip + ", " + db::SqlQuoted(f.member) + ", " + N(spentLocally) + ", " +
        N(f.s - spentLocally) + ", " + N(f.e) + ", " + db::SqlQuoted(vb::Format(sys::Now(), "yyyy-mm-dd hh:mm:ss")) +
        ")");
}

// The member's stored balance as this transaction sees it (0 without a row).
double StoredBalance(const std::string& member) {
    detail::Query("Select isnull(Deposit, 0) From Comm_MeMber_Deposit_info " + Where(member));
    return G_AdoRs.Eof() ? 0 : G_AdoRs[0].Value().NumberOrZero();
}

// Refuses a sale whose points the member's row does not hold. Only a row
// that fell below what the sale screen read was changed meanwhile (another
// till spent them); otherwise the points were more than the member held.
void RefuseSpentMeanwhile(const Figures& f, double stored, double spentLocally) {
    const std::string spent = vb::Format(spentLocally, "#,##0");
    const std::string balance = vb::Format(std::max(stored, 0.0), "#,##0");
    throw vb::Error(msg::kPointsRefused, stored < f.shown ? msg::PointsSpentMeanwhile(spent, balance)
                                                             : msg::PointsOverBalance(spent, balance));
}

}  // namespace

bool MemberDepositSave() {
    OnlinePart() = 0;
    return detail::AsStep([] {
        const Figures f = Read();
        // Points are spent only by the member whose points they are: a sale
        // whose points have no member, or another member, is not posted.
        if (!f.cancel) {
            const std::string refusal =
                PointsOwnerRefusal(f.s, f.member, detail::Posted().sale.pointsGivenFor);
            if (!refusal.empty()) throw vb::Error(msg::kPointsRefused, refusal);
        }
        if (f.member.empty()) return;
        const std::string today = vb::Format(sys::Now(), "yyyy-mm-dd");
        detail::Query("Select isnull(Count(Mid), 0) From Comm_MeMber_Deposit_info " + Where(f.member));
        const double count = G_AdoRs.Eof() ? 0 : G_AdoRs[0].Value().NumberOrZero();
        const bool spends = !f.cancel && f.s > 0;
        const double stored = count == 0 || !spends ? 0 : StoredBalance(f.member);
        const double local = spends ? SpentLocally(f, stored) : 0;
        if (local > 0 && local > stored) RefuseSpentMeanwhile(f, stored, local);
        if (count == 0) {
            // Another till may write the member's first row between the count
            // and the insert: the key then refuses this insert, and this sale
            // moves that row instead, so one row holds both sales.
            G_Sql = InsertStatement(f, f.cancel ? f.s + f.e : f.e - local, today);
            if (!DbExecute(G_Sql, 100)) {
                if (vb::Err.Number != db::kErrIntegrityViolation) detail::RaisePending();
                detail::Exec(UpdateStatement(f, local, today));
            }
        } else {
            detail::Exec(UpdateStatement(f, local, today));
        }
        // The row is this transaction's from the update on: the points it
        // spent must still have been there (another till may have spent them
        // between the read above and the update).
        if (local > 0) {
            const double before = StoredBalance(f.member) - (f.e - local);
            if (before < local) RefuseSpentMeanwhile(f, before, local);
        }
        if (!f.cancel) SaveSalePoints(f, local);
        OnlinePart() = f.s - local;
        detail::CloseMain();
    });
}

bool MemberPointsOnlineDeduct() {
    return detail::AsStep([] {
        const Figures f = Read();
        const double online = OnlinePart();
        if (f.member.empty() || f.cancel || !PointsKeptOnline() || !(online > 0)) return;
        const std::string caption = detail::Posted().sale.memberCard;
        const long cut = vb::InStr(caption, " (");
        const std::string id = cut > 0 ? vb::Left(caption, cut - 1) : caption;
        net::OpenURL(G_PointMinusUrl + id + "&mileage=" + N(online), kOnlineDeductSeconds);
    });
}

}  // namespace posting
