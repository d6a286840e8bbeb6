// The member's points row after a sale or a cancellation, and the online
// deduction of points beyond the local balance.
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "platform/net/http.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/amounts.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_db.h"
#include "pos/sale/globals.h"

namespace posting {

namespace {

std::string Q(const std::string& v) { return "'" + db::SqlText(v) + "'"; }
std::string N(double v) { return vb::Format(v, "###0"); }

struct Figures {
    std::string member;
    double b, s, e, g;
    bool cancel;
};

Figures Read() {
    const SaleHeader& sale = detail::Posted().sale;
    const card::PaymentResult& paid = detail::Payment();
    return {vb::Trim(sale.memberId),     AmountOf(sale.memberPoints), AmountOf(paid.pointAmt),
            AmountOf(paid.pointDeposit), AmountOf(paid.settledAmt),   paid.cancel};
}

std::string Where(const std::string& m) {
    return " Where Admin_Code = '" + db::SqlText(G_AdminCode) + "' and Gubun = '1' and Mid = '" + db::SqlText(m) + "'";
}

// The member's row after this sale, relative to what is stored: another
// till's change made meanwhile is kept. The balance never goes below 0 by a
// sale. The day's figures count only while the row was last changed today;
// on the first change of a new day they start again from this sale's own.
std::string UpdateStatement(const Figures& f, const std::string& today) {
    const std::string deposit = f.cancel ? "Deposit + (" + N(f.s + f.e) + ")"
                                         : "case when Deposit + (" + N(f.e - f.s) + ") < 0 then 0 else Deposit + (" +
                                               N(f.e - f.s) + ") end";
    auto ofToday = [&](const char* column) {
        return std::string("case when Resent_date = ") + Q(today) + " then isnull(" + column + ", 0) else 0 end";
    };
    return "Update comm_Member_Deposit_info Set Deposit = " + deposit + ", Use_Deposit = " + ofToday("Use_Deposit") +
           " + (" + N(f.cancel ? -f.s : f.s) + "), Gumea_AMT = Gumea_AMT + (" + N(f.g) +
           "), Deposit_Today = " + ofToday("Deposit_Today") + " + (" + N(f.e) + "), Resent_date = " + Q(today) +
           Where(f.member);
}

std::string InsertStatement(const Figures& f, const std::string& today) {
    const card::PaymentResult& paid = detail::Payment();
    double balance = f.cancel ? f.b + f.s + f.e : f.e - f.s + f.b;
    if (!f.cancel && balance < 0) balance = 0;
    return "Insert into Comm_MemBer_Deposit_info(Admin_Code, GuBun, Mid, Deposit, Gumea_AMT, "
           "Use_Deposit, Deposit_Today, Resent_date, stts) Values (" +
           Q(G_AdminCode) + ", '1', " + Q(f.member) + ", " + Q(N(balance)) + ", " +
           Q(vb::Trim(vb::Replace(paid.settledAmt, ",", ""))) + ", " +
           Q(vb::Trim(vb::Replace(paid.pointAmt, ",", ""))) + ", " +
           Q(vb::Trim(vb::Replace(paid.pointDeposit, ",", ""))) + ", " + Q(today) + ", '0')";
}

}  // namespace

bool MemberDepositSave() {
    return detail::AsStep([] {
        const Figures f = Read();
        if (f.member.empty()) return;
        const std::string today = vb::Format(sys::Now(), "yyyy-mm-dd");
        detail::Query("Select isnull(Count(Mid), 0) From Comm_MeMber_Deposit_info " + Where(f.member));
        const double count = G_AdoRs.Eof() ? 0 : G_AdoRs[0].Value().NumberOrZero();
        if (count == 0) {
            // Another till may write the member's first row between the count
            // and the insert: the key then refuses this insert, and this sale
            // moves that row instead, so one row holds both sales.
            G_Sql = InsertStatement(f, today);
            if (!DbExecute(G_Sql, 100)) {
                if (vb::Err.Number != db::kErrIntegrityViolation) detail::RaisePending();
                detail::Exec(UpdateStatement(f, today));
            }
        } else {
            detail::Exec(UpdateStatement(f, today));
        }
        detail::CloseMain();
    });
}

bool MemberPointsOnlineDeduct() {
    return detail::AsStep([] {
        const Figures f = Read();
        if (f.member.empty() || f.cancel || G_PointLocation != "1" || !(f.b < f.s)) return;
        const std::string caption = detail::Posted().sale.memberCard;
        const long cut = vb::InStr(caption, " (");
        const std::string id = cut > 0 ? vb::Left(caption, cut - 1) : caption;
        net::OpenURL(G_PointMinusUrl + id + "&mileage=" + N(f.s - f.b), kOnlineDeductSeconds);
    });
}

}  // namespace posting
