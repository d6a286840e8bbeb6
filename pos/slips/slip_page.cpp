#include "pos/slips/slip_page.h"

#include <algorithm>
#include <cmath>

#include "platform/printer/printer.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/slip_values/byte_width.h"
#include "pos/slip_values/page_fit.h"
#include "pos/slips/slip_formats.h"

namespace {

constexpr int kDashCount = 53;

constexpr SlipCopy kCopies[] = {
    {SlipCopyId::Card, false, "[신용승인정보(고객용)]", "[신용승인취소정보(고객용)]", true, false, false, true},
    {SlipCopyId::Card_Pan, false, "[신용승인정보(판매자용)]", "[신용승인취소정보(판매자용)]", false, true, false,
     false},
    {SlipCopyId::Card_Recover, false, "[신용승인정보(회수용)]", "[신용승인취소정보(회수용)]", true, true, true, true},
    {SlipCopyId::Cash, true, "[현금(소득공제)-고객용]", "[현금(지출증빙)-고객용]", true, true, false, false},
    {SlipCopyId::Cash_Pan, true, "[현금(소득공제)-판매자]", "[현금(지출증빙)-판매자]", false, true, false, false},
};

printer::PrinterObject& P() { return printer::Printer(); }

void SetFont(double size, const char* name) {
    P().SetFontSize(size);
    P().SetFontName(name);
}

// The page being printed: what is on it, so that no value runs into another.
PageFit* gFit = nullptr;

// A value right-aligned in `width` characters whose column starts at `x`, on
// line `y`. A value wider than its column starts at its column all the same and
// runs on to the right; where it would touch the next value or pass the paper's
// printable width it is fitted (PageFit: moved to end at the printable width,
// or onto the line below).
void PrintInColumn(double x, double y, std::string_view value, int width) {
    gFit->At(x, y, RightInColumn(value, width).text);
}

// A flow line, wrapped to the printable width; the dash line, cut to it.
void Line(const std::string& text) { gFit->Line(text); }
void Dash() { gFit->Rule('-', kDashCount); }

// A position taken in whole twips, as the layouts keep it.
double Whole(double twips) { return static_cast<double>(vb::CLng(twips)); }

void PageStart() {
    printer::SelectPrinter({kSlipPrinterName});
    P().KillDoc();
    SetFont(9, "FontControl");
    SetFont(10, "FontControl");
    P().SetFontBold(true);
}

void StoreHeader(const SlipSettings& s, const SlipPage& page) {
    std::string store = vb::Trim(page.storeName);
    Line(s.GName + " " + store);
    Line(std::string());
    SetFont(9, "FontControl");
    Line(SlipRegistrationNumber(s.Gsano) + "                      대표자 : " + s.GCeo);
    SetFont(9, "FontControl");
    if (vb::Len(s.GAddr) <= 28) {
        Line(s.GAddr);
    } else {
        Line(vb::Left(s.GAddr, 28));
        Line(vb::Mid(s.GAddr, 29));
    }
    Line("Tel ) " + s.GTel);
    Line("판매자 : " + G_UserName);
    for (const std::string* remark : {&s.Remk1, &s.Remk2})
        if (!remark->empty()) {
            Line(std::string());
            Line(RemarkWithoutMarks(*remark));
        }
    Line(std::string());
    Line(vb::Format(sys::Now(), "yyyy년 MM월 dd일 hh시mm분") + " " + store);
    SetFont(9.5, "FontControl");
    P().SetFontSize(9);
}

// The amount line of an approval block: the label in "굴림체" 9, the value in
// "굴림체" 10 at X 2900 on the label's line.
void AmountLine(const std::string& label, const std::string& amount) {
    SetFont(9, "굴림체");
    P().SetFontBold(true);
    double y = P().CurrentY();
    P().Print(label);
    SetFont(10, "굴림체");
    PrintInColumn(2900, y, SlipAmount(amount), 10);
}

// A cancel prints the cancelled amount, an approval the approved one.
void ApprovalAmountLine(bool cancel, const SlipApproval& a) {
    if (cancel)
        AmountLine("승인취소금액", a.cancelAmount);
    else
        AmountLine("승인금액", a.amount);
}

void CardBlock(const SlipCopy& copy, const SlipApproval& a) {
    bool cancel = a.code == "1102";
    if (a.code != "1100" && !cancel) return;
    Dash();
    Line("***** " + a.cardName + (cancel ? "(신용취소전표)" : "(신용구매전표)") + " *****");
    Dash();
    Line(cancel ? copy.cancelLabel : copy.approvalLabel);
    Line("카드번호 : " + MaskedCardNumber(a.cardData));
    Line("가맹점No : " + a.merchantNo);
    Line("승  인No : " + a.authNo);
    Line("매 입 사 : " + a.acquirer);
    Line("일    시 : 20" + SlipTxDate(a.txDate) + "  [할부] : " + a.instalment);
    ApprovalAmountLine(cancel, a);
}

void CashBlock(const SlipCopy& copy, const SlipApproval& a) {
    bool cancel = a.code == "7102";
    if (a.code != "7100" && !cancel) return;
    Dash();
    Line(cancel ? "************ 현금영수증취소 ************" : "************  현금영수증  ************");
    Dash();
    Line(a.receiptKind == "0" ? copy.approvalLabel : copy.cancelLabel);
    Line("거래고유번호 : " + a.txCode);
    if (a.cashMerchantNo) Line("가맹점No : " + *a.cashMerchantNo);
    Line("승  인No : " + a.authNo);
    Line("일    시 : 20" + SlipTxDate(a.txDate));
    ApprovalAmountLine(cancel, a);
    Line(std::string());
    SetFont(9, "FontControl");
    Line(a.msg1 + " " + a.msg2);
    Line(a.msg3);
}

void ItemTable(const SlipPage& page) {
    SetFont(9, "FontControl");
    P().SetFontBold(true);
    Dash();
    Line("상품명                    단가      수량         금액");
    Dash();
    SetFont(9.5, "FontControl");
    P().SetFontSize(10);
    for (const SlipGridRow& row : page.rows) {
        P().SetFontName("verdana");
        std::string name = vb::Trim(row.Name);
        // 22 characters a line; a line too wide for the paper wraps again.
        if (vb::Len(name) > 22) {
            Line(vb::Left(name, 22));
            Line(vb::Mid(name, 23));
        } else {
            Line(name);
        }
        std::string price = vb::Trim(row.Price);
        // The price ends near X 2300; a price too long for that starts at 0.
        double priceX = price.empty() ? 0.0 : std::max(0.0, 2300.0 - 100.0 * vb::Len(price));
        double y = Whole(P().CurrentY());
        P().SetFontName("굴림체");
        gFit->At(priceX, y, price);
        PrintInColumn(2400, y, SlipQuantity(row.Qty), 4);
        PrintInColumn(2900, y, SlipAmount(row.Amount), 10);
        // The next row starts below this one, also below a value moved down.
        P().SetCurrentX(0);
        P().SetCurrentY(std::max(P().CurrentY(), gFit->Bottom()));
    }
    Dash();
}

// Answers Y1, the line of the discount.
double Totals(const SlipCopy& copy, const SlipPage& page) {
    SetFont(11, "굴림체");
    P().SetFontBold(true);
    double y0 = P().CurrentY();
    double y1 = Whole(y0 + 300);
    auto line = [](double y, const char* label, const std::string* value) {
        P().SetCurrentY(y);
        P().Print(label);
        if (value) PrintInColumn(2800, y, SlipAmount(*value), 10);
    };
    line(y0, "합계", &page.total);
    line(y1, "합계 할인 금액", &page.discount);
    line(y1 + 300, "포인트사용", &page.points);
    line(y1 + 600, "총합계", &page.grandTotal);
    line(y1 + 900, copy.cash ? "거래구분                     현금" : "거래구분                     카드", nullptr);
    P().SetForeColor(0);
    P().SetFontSize(9);
    P().SetFontBold(false);
    P().SetFontName("굴림체");
    P().SetCurrentY(y1 + 1200);
    Dash();
    return y1;
}

void MemberBlock(const SlipCopy& copy, const SlipMember& m, double y1) {
    P().SetFontBold(true);
    auto line = [](double y, const char* label, double x, const std::string& value, double valueY) {
        P().SetCurrentY(y);
        P().Print(label);
        gFit->At(x, valueY, value);
    };
    line(y1 + 1500, "회원성명", 1900, AlignRight(m.name, 20), y1 + 1500);
    line(y1 + 1800, "회원카드번호", 2700, AlignRight(m.number, 10), y1 + 1800);
    // The cash copies print the balance on the line below its label.
    line(y1 + 2100, "포인트잔액", 2900, AlignRight(vb::Format(static_cast<double>(m.balance), "##,###,##0"), 10),
         copy.cash ? y1 + 2400 : y1 + 2100);
    P().SetFontBold(false);
    Dash();
}

void Footer(const SlipCopy& copy, const SlipSettings& s, const SlipPage& page) {
    P().SetFontSize(20);
    P().SetFontBold(true);
    P().SetFontName("Code128");
    P().Print("{A{S" + page.slipNumber);
    SetFont(9, "FontControl");
    if (copy.verdanaFooter) SetFont(9, "verdana");
    // The settings keep their markers; only the printed line loses them.
    for (const std::string* remark : {&s.Remk3, &s.Remk4})
        if (!remark->empty()) Line(RemarkWithoutMarks(*remark) + (page.reprintMark ? "(재발행)" : ""));
    if (copy.signature) {
        P().SetCurrentX(2400);
        P().Print("서 명:");
    }
    Line(std::string());
    Line(vb::Format(sys::Now(), "hh시mm분ss초") + "          담당자 : " + G_UserName);
}

void PageEnd(const SlipCopy& copy) {
    SetFont(1, "Korean2x1");
    P().SetFontBold(false);
    if (copy.fontControlAtEnd) SetFont(9.5, "FontControl");
    P().EndDoc();
}

}  // namespace

const SlipCopy& SlipCopyOf(SlipCopyId id) {
    for (const SlipCopy& c : kCopies)
        if (c.id == id) return c;
    return kCopies[0];
}

void PrintSlipPage(const SlipCopy& copy, const SlipPage& page) {
    SlipSettings settings = SlipSettingsSource();
    PageFit fit;
    gFit = &fit;
    struct Forget {
        ~Forget() { gFit = nullptr; }
    } forget;
    PageStart();
    StoreHeader(settings, page);
    if (copy.cash)
        CashBlock(copy, page.approval);
    else
        CardBlock(copy, page.approval);
    ItemTable(page);
    double y1 = Totals(copy, page);
    if (copy.memberBlock && page.member) MemberBlock(copy, *page.member, y1);
    Footer(copy, settings, page);
    PageEnd(copy);
}
