// The plain sale receipt's page (see sale_recept.h).
#include "pos/receipts/sale_recept.h"

#include <algorithm>
#include <cmath>

#include "platform/printer/printer.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/slip_values/byte_width.h"
#include "pos/slip_values/page_fit.h"
#include "pos/slip_values/printed_values.h"

namespace {

constexpr int kRuleCount = 53;

// Twips of the columns and steps.
constexpr double kQtyX = 2000;
constexpr double kAmountX = 2900;
constexpr double kTotalX = 2700;
constexpr double kItemStep = 430;
constexpr double kTotalStep = 300;
constexpr double kMemberNameX = 1900;
constexpr double kMemberValueX = 2900;

std::string Amount(const std::string& text) { return vb::Format(vb::Trim(text), "##,###,##0"); }

// Size first, then the name, as the page sets its fonts.
void Font(printer::PrinterObject& p, double size, const char* name) {
    p.SetFontSize(size);
    p.SetFontName(name);
}

void PrintAt(printer::PrinterObject& p, double x, double y, const std::string& text) {
    p.SetCurrentX(x);
    p.SetCurrentY(y);
    p.Print(text);
}

}  // namespace

std::string SaleKindLine(SlipPayKind kind, bool cancel, bool reprint) {
    // {sale, cancellation} at the sale, then at a reprint; 33 bytes each.
    // clang-format off
    static const char* const kLines[3][4] = {
        {"거래구분                     카드", "거래구분                 카드취소",
         "거래구분             카드(재발행)", "거래구분         카드취소(재발행)"},
        {"거래구분                     현금", "거래구분                 현금취소",
         "거래구분             현금(재발행)", "거래구분         현금취소(재발행)"},
        {"거래구분                카드+현금", "거래구분           카드+현금 취소",
         "거래구분        카드+현금(재발행)", "거래구분   카드+현금 취소(재발행)"},
    };
    // clang-format on
    int row = kind == SlipPayKind::Card ? 0 : kind == SlipPayKind::Cash ? 1 : 2;
    return kLines[row][(reprint ? 2 : 0) + (cancel ? 1 : 0)];
}

void PrintSaleRecept(const SaleRecept& r, const SlipSettings& set) {
    printer::PrinterObject& p = printer::Printer();
    vb::Date now = sys::Now();
    PageFit fit;

    // Header: the shop's business name from its settings, the store and the
    // business data. The shop gives no web addresses: none are printed.
    Font(p, 9, "FontControl");
    p.Print("w");
    Font(p, 11, "verdana");
    p.SetFontBold(true);
    if (!vb::Trim(set.GName).empty()) fit.Line(vb::Trim(set.GName));
    p.SetFontSize(8);
    p.Print("");
    p.SetFontSize(9);
    p.SetFontBold(false);
    fit.Line(vb::Trim(r.storeName));
    p.Print("");
    // The registration number grouped 3-2-5, as every slip prints it.
    fit.Line(vb::Format(vb::Replace(set.Gsano, "-", ""), "000-00-00000") + "                   대표자 : " + set.GCeo);
    fit.Line(set.GAddr);
    fit.Line("Tel ) " + set.GTel);
    fit.Line("판매자 : " + G_UserName);
    for (const std::string* remark : {&set.Remk1, &set.Remk2}) {
        if (remark->empty()) continue;
        p.Print("");
        fit.Line(RemarkWithoutMarks(*remark));
    }
    p.Print("");
    fit.Line("DATE " + vb::Format(now, "yyyy-mm-dd hh:mm"));
    fit.Rule('-', kRuleCount);

    // Item lines: the names and prices in the flow of printing, the quantity
    // and amount beside the price.
    p.SetFontSize(10);
    double columnsY = 0;
    bool first = true;
    for (const SlipGridRow& row : r.rows) {
        p.SetFontName("verdana");
        fit.Line(vb::Trim(row.Name));
        // 430 twips below the ones before, but never above the price line:
        // there they would stand on the name (a name and a price take more).
        columnsY = first ? p.CurrentY() : std::max(columnsY + kItemStep, p.CurrentY());
        first = false;
        p.SetFontName("굴림체");
        p.Print(vb::Trim(row.Price));
        fit.At(kQtyX, columnsY, AlignRight(vb::Format(vb::Trim(row.Qty), "#,##0"), 4));
        fit.At(kAmountX, columnsY, AlignRight(Amount(row.Amount), 10));
        p.SetCurrentX(0);
        p.SetCurrentY(std::max(p.CurrentY(), fit.Bottom()));
    }
    p.SetCurrentY(std::max(p.CurrentY(), fit.Bottom()));
    fit.Rule('-', kRuleCount);

    // Totals and the payment kind.
    Font(p, 11, "굴림체");
    p.SetFontBold(true);
    const double y0 = p.CurrentY();
    const double y1 = std::round(y0 + kTotalStep);
    auto at = [&](int step) { return step == 0 ? y0 : y1 + kTotalStep * (step - 1); };
    const std::pair<const char*, const std::string*> totals[] = {
        {"합계", &r.total}, {"합계 할인 금액", &r.discount}, {"포인트사용", &r.points}, {"총합계", &r.total}};
    int step = 0;
    for (const auto& [label, value] : totals) {
        PrintAt(p, 0, at(step), label);
        fit.At(kTotalX, at(step), AlignRight(Amount(*value), 10));
        ++step;
    }
    if (!r.kindLine.empty()) PrintAt(p, 0, at(4), r.kindLine);
    p.SetForeColor(0);
    Font(p, 9, "굴림체");
    p.SetFontBold(false);
    p.SetCurrentX(0);
    p.SetCurrentY(at(5));
    fit.Rule('-', kRuleCount);

    if (r.member) {
        p.SetFontBold(true);
        PrintAt(p, 0, at(6), "회원성명");
        fit.At(kMemberNameX, at(6), AlignRight(r.member->name, 20));
        PrintAt(p, 0, at(7), "회원카드번호");
        fit.At(kMemberValueX, at(7), AlignRight(r.member->number, 10));
        PrintAt(p, 0, at(8), "포인트잔액");
        fit.At(kMemberValueX, at(8), AlignRight(vb::Format(static_cast<double>(r.member->balance), "##,###,##0"), 10));
        p.SetFontBold(false);
        fit.Rule('-', kRuleCount);
    }

    // The slip number as a barcode of the printer's font, and the footer.
    Font(p, 9, "FontControl");
    p.Print("x");
    p.SetFontSize(9.5);
    p.Print("r");
    Font(p, 20, "Code128");
    p.SetFontBold(true);
    p.Print("{A{S" + r.slipNumber);
    Font(p, 9, "FontControl");
    p.Print("w");
    p.SetFontName("verdana");
    if (!set.Remk3.empty()) fit.Line(RemarkWithoutMarks(set.Remk3));
    if (!set.Remk4.empty()) fit.Line(RemarkWithoutMarks(set.Remk4));
    p.Print("");
    fit.Line(vb::Format(now, "hh시mm분ss초") + "          담당자 : " + G_UserName);
    Font(p, 1, "Korean2x1");
    p.SetFontBold(false);
    Font(p, 9.5, "FontControl");
    p.Print("P");
    p.EndDoc();
}
