#pragma once
// What the discounts may take off the sale and what a member on it may have
// taken off, told one way for the discount dialog, the payment dialog and the
// sale screen:
//
//   const std::int64_t goods = GoodsTotal(sale);   // the goods, without the discount lines
//   const double grade = GradeDiscount(sale);      // what the payment dialog takes off
//   const double points = SpendablePoints(sale);   // what the books can take off
//
// The grade discount is taken on the goods' list amounts (a line marked "*"
// and the discount lines left out), the running sum rounded after every line.
// Points kept locally are the member's local balance; points kept by the
// online shop add what the shop answered.
#include <cstdint>
#include <string>
#include <vector>

class Frm_Sale;
struct SaleLine;

// The goods on the sale without the discount lines, in whole won: what the
// discounts may take off. Kinds beginning "22" add, the others subtract.
std::int64_t GoodsTotal(const Frm_Sale& sale);
// The grade discount of `lines` at G_MemberDisPercent.
double GradeDiscountOf(const std::vector<SaleLine>& lines);
// The grade discount the payment dialog takes off the sale on screen: 0
// without a member, for company HBXW or for a grade without a discount.
double GradeDiscount(const Frm_Sale& sale);
// Whether the online shop keeps the members' points (G_PointLocation "1"): it
// is then asked to take off what the local balance does not cover.
bool PointsKeptOnline();
// The points of the member on the sale that can be spent: 0 without one.
double SpendablePoints(const Frm_Sale& sale);
// Why the points `points` spent on a sale cannot be posted for the sale's
// member `member` (its code, "" for none) when they were given for
// `givenFor` ("" when no line says): points are spent only by the member
// whose points they are. "" when they can.
std::string PointsOwnerRefusal(double points, const std::string& member, const std::string& givenFor);
