/*
 * Works out how much may come off a sale from the grid, the member labels and the global grade
 * rate, without changing any of them. The grade discount passes from the screen check in
 * GradeDiscount to the line-by-line sum in GradeDiscountOf. Spendable points are read back from
 * label captions, so the member load must have filled those first.
 */
#include "pos/sale/member_benefits.h"

#include <algorithm>
#include <cmath>

#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/discount_lines.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/sale_line.h"

namespace {
// Commas go first because Val would stop at them: "12,500" gives 12500, an empty caption 0.
double Won(const std::string& caption) { return vb::Val(vb::Replace(vb::Trim(caption), ",", "")); }

// A grid amount as whole won; a cell beyond any sale counts as the largest.
std::int64_t CellWon(const std::string& text) {
    const double v = vb::Round(Won(text));
    // Well inside the 64-bit range, so the cast below is defined for each clamped value;
    // infinities and NaN become 0.
    constexpr double kLimit = 1e15;
    return static_cast<std::int64_t>(std::isfinite(v) ? std::clamp(v, -kLimit, kLimit) : 0);
}
}  // namespace

std::int64_t GoodsTotal(const Frm_Sale& sale) {
    const forms::Spread& g = sale.sps;
    std::int64_t total = 0;
    for (int row = 1; row <= g.MaxRows(); ++row) {
        if (discount_lines::IsDiscountLine(g.GetText(Col(SaleCol::Name), row))) continue;
        const std::int64_t amount = CellWon(g.GetText(Col(SaleCol::Amount), row));
        // A "22" line of 10,000 and another kind of 3,000 total 7,000.
        total += vb::Left(g.GetCellTag(Col(SaleCol::Kind), row), 2) == "22" ? amount : -amount;
    }
    return total;
}

double GradeDiscountOf(const std::vector<SaleLine>& lines) {
    double discount = 0;
    const int rate = G_MemberDisPercent;
    for (const SaleLine& l : lines) {
        if (l.excluded) continue;
        const double listPrice = vb::CLng(std::string_view(vb::Trim(vb::Replace(l.listPrice, ",", ""))));
        double base = vb::Round(vb::CDbl(vb::Trim(l.qty)) * listPrice);
        if (discount_lines::IsDiscountLine(l.name)) base = 0;
        // Rounding the running sum can differ from rounding once: three lines of 110 at 3 percent
        // give 3, 6 and 9, while 9.9 rounded at the end would be 10.
        discount = vb::Round(discount + rate / 100.0 * base);
    }
    return discount;
}

double GradeDiscount(const Frm_Sale& sale) {
    if (sale.LblOffID.Caption().empty() || vb::UCase(G_AdminCode) == "HBXW" || G_MemberDisPercent <= 0) return 0;
    return GradeDiscountOf(SaleLines(sale.sps));
}

bool PointsKeptOnline() { return G_PointLocation == "1"; }

double SpendablePoints(const Frm_Sale& sale) {
    if (sale.LblOffID.Caption().empty()) return 0;
    // LblOffPointSum holds the local balance plus what the online shop answered.
    return Won(PointsKeptOnline() ? sale.LblOffPointSum.Caption() : sale.LblOffPoint.Caption());
}

std::string PointsOwnerRefusal(double points, const std::string& member, const std::string& givenFor) {
    // Written as a negation so that NaN, like zero and negative points, needs no owner.
    if (!(points > 0)) return "";
    const std::string won = vb::Format(points, "#,##0");
    if (vb::Trim(member).empty()) return sale_text::PointsWithoutMember(won);
    if (!vb::Trim(givenFor).empty() && vb::Trim(givenFor) != vb::Trim(member))
        return sale_text::PointsOfAnotherMember(won, vb::Trim(givenFor), vb::Trim(member));
    return "";
}
