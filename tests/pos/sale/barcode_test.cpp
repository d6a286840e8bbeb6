// The barcode box: what a text is taken for, goods appended or incremented
// with their prices, and slip barcodes that bring a finished sale back.
#include "pos/foundation/code_find.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/sale/barcode_rules.h"
#include "sale_fixture.h"
#include "tests/support/debug_log.h"

namespace sale_test {
namespace {

using barcode_rules::BoxKind;

// The order of the checks matters. A full slip shape wins over a member card of the same length, a
// card wins over a bare "OT" start, and goods take what is left. So with card length 8, OTK12345
// is a card, while OT99, too short for one, is a slip.
TEST(BarcodeRules, WhatTheBoxTextIsTakenFor) {
    struct Case {
        std::string text;
        std::string company;
        // A length of 0 means the company has no member cards: AB12CD34 is a card at 8 and a goods
        // text at 0.
        long cardLen;
        BoxKind kind;
        int option;        // goods only
        // Holds what the decision hands on, which can differ from the input: Korean jamo become
        // the Latin letters of the same keys, and the two leading backslashes of a code search are
        // dropped. Blank input is passed on unchanged.
        std::string used;  // the text as used
    };
    // Goods numbers that begin with this prefix get option 0. 9801234000017 does, while
    // 9809999000017 is an ordinary number with option 1.
    const std::string sp = "9801234";
    const Case cases[] = {
        {"   ", "acme", 8, BoxKind::Nothing, 0, "   "},
        // member cards by company
        {"AB12CD34", "acme", 8, BoxKind::MemberCard, 0, "AB12CD34"},
        {"12345678", "acme", 8, BoxKind::Goods, 1, "12345678"},  // numeric: goods
        {"AB12CD34", "acme", 0, BoxKind::Goods, 3, "AB12CD34"},  // no card length
        {"12345678", "Lutaver", 8, BoxKind::MemberCard, 0, "12345678"},
        {"12345678", "qva", 8, BoxKind::MemberCard, 0, "12345678"},
        {" ㅉㅉ123456 ", "pmz4170", 8, BoxKind::MemberCard, 0, "WW123456"},
        {"WW12", "pmz4170", 8, BoxKind::Goods, 3, "WW12"},
        {"AB12CD34", "pmz4170", 8, BoxKind::Goods, 3, "AB12CD34"},
        // slips: the slip's own shape first, also at the card length
        {"OT202612120001", "acme", 14, BoxKind::Slip, 0, "OT202612120001"},
        {"ㅒㅆ202612120001", "lutaver", 14, BoxKind::Slip, 0, "OT202612120001"},
        {"ot202612120001", "acme", 0, BoxKind::Slip, 0, "ot202612120001"},
        {"OTK12345", "acme", 8, BoxKind::MemberCard, 0, "OTK12345"},  // a card starting "OT"
        {"OT99", "acme", 8, BoxKind::Slip, 0, "OT99"},
        // goods options
        {"1234", "acme", 8, BoxKind::Goods, 3, "1234"},
        {"12,345", "acme", 8, BoxKind::Goods, 1, "12,345"},
        {"9801234000017", "acme", 8, BoxKind::Goods, 0, "9801234000017"},
        {"9809999000017", "acme", 8, BoxKind::Goods, 1, "9809999000017"},
        {"\\\\AB", "acme", 8, BoxKind::Goods, 2, "AB"},
        {"\\\\A", "acme", 8, BoxKind::Goods, 3, "\\\\A"},
        {"사과", "acme", 8, BoxKind::Goods, 3, "사과"},
    };
    for (const Case& c : cases) {
        const auto d = barcode_rules::Decide(c.text, {c.company, c.cardLen, sp});
        EXPECT_EQ(d.kind, c.kind) << c.text << " / " << c.company;
        EXPECT_EQ(d.text, c.used) << c.text;
        // The option has a meaning for goods alone, so the 0 in the other rows is a filler and is
        // not compared.
        if (c.kind == BoxKind::Goods) {
            EXPECT_EQ(d.optionPos, c.option) << c.text;
        }
    }
}

// The order must match the values in Goods(), because names and values are paired by position.
const std::vector<std::string> kGoodsColumns = {"G_Code", "Barcode", "G_OnCode", "G_Name", "s", "m", "p", "DaiPyo_YN", "q", "pt"};
// Eighteen names, paired by position with the values SlipLine returns; a column added here needs a
// value at the same place there.
const std::vector<std::string> kSlipColumns = {"Sl_no",  "USer_ID",    "Offset_Sl_No", "vatYN",  "Seq",    "ChangGo_Code",
                                               "ChangGo_Name", "Subul_Kind", "subulKind_Name", "Scode",  "SOncode", "styleNo",
                                               "Sname",  "G_Stand",    "G_JeaJoChe",   "G_Qty",  "G_Price", "PanMeaDanGa"};
const char* const kSlip = "OT202612120001";

// Tests script the database answer with Goods or SlipRows, put a text through the box with Scan,
// then read the grid and labels. SetUp shows the form first and then clears the statement log, so
// that Statements().at(0) is the first statement caused by the test itself.
class SaleBarcode : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        sale().Show();
        ui->Verify();
        fake.ClearLog();
    }
    // The answer hangs on a fragment of the join, not on the scanned text, so any goods lookup
    // gets this one row. The points value of 10 is what the Points column is checked against.
    void Goods(const std::string& code, double listPrice) {
        fake.On("from Comm_Goods G left outer Join Comm_Goods_interCode A")
            .Rows(kGoodsColumns, {{code, "8801", "OWN", "사과", "1kg", "농장", listPrice, "N", 5.0, 10.0}});
    }
    // Setting the text alone does not start a lookup; the Return key does, as it would at the end
    // of a scan.
    void Scan(const std::string& text) {
        forms::user::SetText(f.TxtBarcode, text);
        forms::user::Press(f.TxtBarcode, forms::vbKeyReturn);
    }
    void SlipRows(std::vector<std::vector<db::Value>> rows) { fake.On("from Sale_MeaChulM M inner join").Rows(kSlipColumns, rows); }
    // Slip-wide values such as member, offset slip and VAT flag are repeated on every row, as a
    // join returns them. The defaults describe a taxed sale without a member that has not been
    // cancelled.
    std::vector<db::Value> SlipLine(const std::string& kind, double qty, double price, double list, const std::string& member = "",
                                    const std::string& offset = "", const std::string& vat = "Y") {
        return {kSlip, member, offset, vat, "1", "W01", "매장창고", kind, "매출출고", "G100", "8800", "ST", "배", "2kg", "과수원",
                qty, price, list};
    }
    Frm_Sale& f = sale();
};

// The discount is rounded once, on the unit price, and the amount is built from that. A list price
// of 1001 less 50 % is 500.5 and goes to the even 500; 1003 gives 501.5 and goes to 502. Two
// pieces of the latter cost 1004, not the 1003 that discounting the doubled list price would give.
TEST_F(SaleBarcode, ANewLineCarriesThePriceLessTheGoodsDiscountAndASecondScanRoundsHalfEven) {
    G_GoodsDisYul = 50;
    struct Case {
        double list;
        double charged;  // the list price less 50 %, to the even won
        double twice;    // amount after the second scan
    };
    for (const Case& c : {Case{1001, 500, 1000}, Case{1003, 502, 1004}, Case{1000, 500, 1000}}) {
        // Empties the grid so that the first scan of each case appends a line instead of
        // incrementing the previous one.
        f.sps.SetMaxRows(0);
        Goods("G001", c.list);
        Scan("8801");
        ASSERT_EQ(f.sps.MaxRows(), 1);
        // "I" marks a line added by scanning; lines loaded from a finished slip carry "UU".
        EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), 1), "I");
        EXPECT_EQ(f.sps.GetText(Col(SaleCol::GoodsCode), 1), "G001");
        EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "사과");
        EXPECT_EQ(f.sps.GetText(Col(SaleCol::Kind), 1), "매출출고");
        EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Kind), 1), "221");
        EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Warehouse), 1), "W02");
        EXPECT_EQ(f.sps.GetText(Col(SaleCol::Warehouse), 1), "보조창고");
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 1);
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), c.charged);
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 1), c.charged);
        // The list price stays undiscounted beside the charged one, and the list amount below
        // doubles from it.
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::ListPrice), 1), c.list);
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Points), 1), 10);
        EXPECT_EQ(f.TxtBarcode.Text(), "");
        Scan("8801");
        ASSERT_EQ(f.sps.MaxRows(), 1);
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 2);
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 1), c.twice);
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::ListAmount), 1), c.list * 2);
        EXPECT_EQ(f.sps.ActiveRow(), 1);
        EXPECT_EQ(f.sps.ActiveCol(), Col(SaleCol::Barcode));
    }
    ui->Verify();
}

// Lines are matched by goods code with surrounding blanks ignored, so " G001 " in the upper line
// counts. The search stops at that first match: quantities become 2 and 1, and at 100 each the
// total is 300.
TEST_F(SaleBarcode, TheUpperOfTwoLinesWithTheGoodsIsIncremented) {
    PutLines({{"사과", "221", 1, 100, 100}, {"사과", "221", 1, 100, 100}});
    f.sps.SetText(Col(SaleCol::GoodsCode), 1, " G001 ");
    f.sps.SetText(Col(SaleCol::GoodsCode), 2, "G001");
    Goods("G001", 100);
    Scan("사과");
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 2);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 2), 1);
    EXPECT_EQ(f.TxtAmt.Text(), "300");
}

// The setting "4" picks the price column G_dn4, and the quote in the warehouse code is doubled.
// The two typed backslashes select a search on G_OnCode and do not reach the pattern.
TEST_F(SaleBarcode, TheLookupSearchesByTheTextsShapeWithTheCompanysPriceColumn) {
    G_Pos_PanDanGu = "4";
    G_UserChangGoCode = "W'9";
    Goods("G001", 100);
    Scan("\\\\OWN");
    const std::string sql = fake.Statements().at(0).sql;
    EXPECT_NE(sql.find(" isnull(G.G_dn4,0), "), std::string::npos);
    EXPECT_NE(sql.find("ChangGo_code = 'W''9'"), std::string::npos);
    EXPECT_NE(sql.find("G.G_OnCode like '%OWN%'"), std::string::npos);
}

TEST_F(SaleBarcode, ClosingTheFinderWithoutAChoiceEmptiesTheBox) {
    PutLines({{"사과", "221", 1, 100, 100}, {"배", "221", 1, 100, 100}});
    // Registered before the scan because the finder is modal: it opens and must be closed while
    // Scan is still running.
    ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", [](Frm_Comm_CodeFind&) { forms::user::Press(forms::vbKeyEscape); });
    Scan("없는상품");
    EXPECT_EQ(f.sps.MaxRows(), 2);
    EXPECT_EQ(f.TxtBarcode.Text(), "");
    // The cursor goes to the last line, ready for the next scan.
    EXPECT_EQ(f.sps.ActiveRow(), 2);
    EXPECT_EQ(f.sps.ActiveCol(), Col(SaleCol::Barcode));
    ui->Verify();
}

// " ALL " counts as no store despite its blanks. The check comes before any SQL, and the scanned
// text stays in the box.
TEST_F(SaleBarcode, WithoutAStoreNothingIsLookedUp) {
    G_SalePlaceCode = " ALL ";
    ui->Answer(forms::vbOK, "매장을 먼저 선택해주세요.");
    Scan("8801");
    EXPECT_TRUE(fake.Statements().empty());
    EXPECT_EQ(f.TxtBarcode.Text(), "8801");
    ui->Verify();
}

// The slip's two rows deliberately disagree: the second has no member and a VAT flag of Y. The tag
// M001 and the "(비)" caption thus show that the slip-wide values come from the first row.
TEST_F(SaleBarcode, ASlipBarcodeReplacesTheScreenWithTheFinishedSale) {
    PutLines({{"열린 주문", "221", 1, 100, 100}});
    f.AmtSum();
    // The last value, 7, is the member's discount percentage, expected in G_MemberDisPercent once
    // the slip has brought its member along.
    fake.On("Comm_MeMber_Deposit_info").Rows({"MNAMe", "Off_ID", "ON_ID", "Mhp", "DEPOSIT", "USE_DEPOSIT", "DEPOSIT_TODAY", "RESENT_DATE", "dispercent"},
                                             {{"김", "", "", "", 0, 0, 0, "", 7}});
    SlipRows({SlipLine("221", 2, 1000, 1200, "M001", "", "N"), SlipLine("212", 2, 1000, 1200)});
    // The open sale's lines go only when the cashier agrees.
    ui->Answer(forms::vbNo, "저장되지 않은 주문정보");
    Scan("ㅒㅆ202612120001");
    ASSERT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "열린 주문");
    // After the No the slip number must stay unset, or the open sale would pass for a finished
    // one.
    EXPECT_EQ(f.LblSlNo.Tag(), "");
    ui->Answer(forms::vbYes, "저장되지 않은 주문정보");
    // Typed with the Korean input method on: "ㅒㅆ" stands for "OT".
    Scan("ㅒㅆ202612120001");
    ASSERT_EQ(f.sps.MaxRows(), 2);
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), 1), "UU");
    // The tag keeps the slip's own sequence number for the line.
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Barcode), 1), "1");
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 1), 2000);
    // A return line shows its money negated.
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 2), -1000);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::ListPrice), 2), -1200);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 2), -2000);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::ListAmount), 2), -2400);
    EXPECT_EQ(f.LblSlNo.Tag(), kSlip);
    EXPECT_EQ(f.LblSlNo.Caption(), std::string(kSlip) + "(비)");
    EXPECT_EQ(f.LblOffID.Tag(), "M001");
    EXPECT_EQ(G_MemberDisPercent, 7);
    EXPECT_TRUE(f.BtnCardCancel.Visible());
    EXPECT_EQ(f.TxtBarcode.Text(), "");
    EXPECT_EQ(f.TxtAmt.Text(), "0");  // the return takes its 2,000 back off
    EXPECT_NE(fake.Statements().at(0).sql.find("T.Sl_no = 'OT202612120001'"), std::string::npos);
    ui->Verify();
}

// Covers two failures in turn, no rows and then a database error. The member tag and the cancel
// button are set by hand beforehand, to tell apart what a failed lookup leaves alone and what it
// resets.
TEST_F(SaleBarcode, ASlipNotFoundOrUnreadableLeavesTheOpenSale) {
    test_support::DebugLog log;
    PutLines({{"열린 주문", "221", 1, 100, 100}});
    f.LblOffID.SetTag("M009");
    f.BtnCardCancel.SetVisible(true);
    SlipRows({});
    ui->Answer(forms::vbOK, "전표가 존재하지 않습니다");
    Scan(kSlip);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "열린 주문");
    EXPECT_EQ(f.LblOffID.Tag(), "M009");
    EXPECT_EQ(f.TxtBarcode.Text(), kSlip);
    // The button is hidden although the open sale stays, since no finished slip is on the screen
    // to cancel.
    EXPECT_FALSE(f.BtnCardCancel.Visible());

    fake.On("from Sale_MeaChulM M inner join").Fail(db::kErrGeneralFailure, "link lost");
    ui->Answer(forms::vbOK, foundation_text::kDatabaseUnavailable);  // the driver's text goes to the log
    Scan(kSlip);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.LblSlNo.Tag(), "");
    // The connection has to be closed on the error path as well.
    EXPECT_FALSE(G_AdoMain.IsOpen());
    ui->Verify();
    EXPECT_TRUE(log.Holds("link lost")) << log.Text();
}

TEST_F(SaleBarcode, ARefusedCodeStaysSelectedSoTheNextScanReplacesIt) {
    SlipRows({});
    ui->Answer(forms::vbOK, "전표가 존재하지 않습니다");
    Scan(kSlip);
    EXPECT_EQ(f.TxtBarcode.Text(), kSlip);
    EXPECT_EQ(f.TxtBarcode.SelStart(), 0);
    // The selection covers all 14 characters. The slip number is plain ASCII, so its byte count
    // equals its character count.
    EXPECT_EQ(f.TxtBarcode.SelLength(), static_cast<int>(std::string(kSlip).size()));
    // The next scan's keys replace it.
    Goods("G001", 100);
    // Type names no control, so the keys go where the focus is. This works only if the refusal
    // left both the focus and the full selection in the box; otherwise 8801 would not stand there
    // alone.
    forms::user::Type("8801");
    EXPECT_EQ(f.TxtBarcode.Text(), "8801");
    forms::user::Press(forms::vbKeyReturn);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.TxtBarcode.Text(), "");
    ui->Verify();
}

// A filled Offset_Sl_No means the sale has already been cancelled. Its lines are still shown after
// the message, but without the button, so it cannot be cancelled a second time from here.
TEST_F(SaleBarcode, ACancelledSaleIsShownWithoutTheCancelButton) {
    SlipRows({SlipLine("221", 1, 500, 500, "", "OT202612120009")});
    ui->Answer(forms::vbOK, "취소전표 : OT202612120009 는 현재 전표의 취소전표입니다");
    Scan(kSlip);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    EXPECT_FALSE(f.BtnCardCancel.Visible());
    EXPECT_EQ(ui->Boxes().back().title, "취소전표존재");
    EXPECT_EQ(f.LblSlNo.Caption(), std::string(kSlip) + "(과)");
    ui->Verify();
}

// With a finished slip on the screen, its lines are fixed for every way of changing them tried
// here: a goods scan, the grid's plus key and a member card.
TEST_F(SaleBarcode, AFinishedSlipTakesNoGoodsButAnotherSlipReplacesIt) {
    SlipRows({SlipLine("221", 1, 500, 500)});
    Scan(kSlip);
    ASSERT_EQ(f.LblSlNo.Tag(), kSlip);
    Goods("G001", 100);
    ui->Answer(forms::vbOK, "취소화면에서는 변경이 불가능합니다");
    Scan("8801");
    EXPECT_EQ(f.sps.MaxRows(), 1);
    // The refusal comes before the lookup, so the goods query is not sent at all.
    EXPECT_EQ(fake.Count("Comm_Goods_interCode"), 0);
    // The plus key of the grid neither.
    ui->Answer(forms::vbOK, "취소화면에서는 변경이 불가능합니다");
    // The click puts the focus on the grid line, so that the plus key reaches the grid and not the
    // barcode box.
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 1);
    forms::user::Press(forms::vbKeyAdd);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 1);
    // Nor a member card.
    ui->Answer(forms::vbOK, "취소화면에서는 변경이 불가능합니다");
    Scan("CARD0001");
    EXPECT_EQ(fake.Count("comm_sale_place_m S"), 0);
    // Another slip.
    SlipRows({SlipLine("221", 1, 500, 500), SlipLine("221", 3, 10, 10)});
    // Unlike an open order, a finished slip has nothing unsaved, so no answer to a replace
    // question is queued here. The fake matches the query fragment and returns its two rows for
    // this slip number too.
    Scan("OT202612120002");
    EXPECT_EQ(f.sps.MaxRows(), 2);
    ui->Verify();
}

}  // namespace
}  // namespace sale_test
