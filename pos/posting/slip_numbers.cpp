// Slip and voucher numbers: the business date and the highest number stored
// for it, plus one.
#include "platform/db/sql_text.h"
#include "platform/sys/clock.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_db.h"
#include "pos/sale/globals.h"

namespace posting {

vb::Date BusinessDate() { return vb::DateAdd("n", G_CloseTime, sys::Now()); }

namespace {

// The next number with `prefix` over `column` of `table`: the text maximum of
// the business date's numbers, its last four characters plus one.
std::string NextNumber(const std::string& select, const std::string& prefix) {
    const std::string day = vb::Format(BusinessDate(), "yyyymmdd");
    std::string sequence;
    try {
        detail::Query(select + day + "%' ");
        const db::Value v = G_AdoRs.Eof() ? db::Value(std::string("0")) : G_AdoRs[0].Value();
        const std::string text = v.IsNull() ? "0" : v.Text();
        if (vb::Trim(text) == "0" || text.empty())
            sequence = "0001";
        else
            sequence = vb::Format(vb::Val(vb::Right(text, 4)) + 1, "0000");
    } catch (...) {
        detail::CloseMain();
        throw;
    }
    detail::CloseMain();
    return prefix + day + sequence;
}

}  // namespace

std::string MakeSlNo() {
    return NextNumber(std::string("select isnull(max(sl_no),0) from Sale_MeaChulM where ") + " admin_Code = '" +
                          db::SqlText(vb::Trim(G_AdminCode)) + "' and " + " sl_no like 'OT",
                      "OT");
}

std::string MakeAcNo() {
    return NextNumber(std::string("select isnull(max(ac_no),0) From acct_ipji_info where ") + " admin_code='" +
                          db::SqlText(vb::Trim(G_AdminCode)) + "' and " + " ac_no like 'AC",
                      "AC");
}

}  // namespace posting
