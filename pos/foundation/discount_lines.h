#pragma once
// Which sale lines are the discount pseudo-goods, told one way wherever a
// line is read (the sale total, the discount dialog, payment, cancel mode):
//
//   if (discount_lines::KindOf(sps.GetText(Col(SaleCol::Name), row)) == discount_lines::Kind::PointsDiscount) ...
//
// A slip discount and spent points are sale lines of two pseudo-goods named
// exactly "매출할인" and "적립금할인" (blanks around the name aside). A goods
// whose name merely holds one of the words ("매출할인쿠폰", "적립금카드") is a
// goods like any other.
#include <string>

#include "platform/vb/strings.h"

namespace discount_lines {

inline constexpr const char* kSaleDiscountName = "매출할인";
inline constexpr const char* kPointsDiscountName = "적립금할인";

enum class Kind { Goods, SaleDiscount, PointsDiscount };

inline Kind KindOf(const std::string& name) {
    const std::string n = vb::Trim(name);
    if (n == kSaleDiscountName) return Kind::SaleDiscount;
    if (n == kPointsDiscountName) return Kind::PointsDiscount;
    return Kind::Goods;
}

inline bool IsDiscountLine(const std::string& name) { return KindOf(name) != Kind::Goods; }

}  // namespace discount_lines
