// The sale screen's key map on a headless screen: function keys from the
// box, the grid and the panels, the Alt keys, the grid's own keys, and keys
// typed on the grid handed to the barcode box.
#include "sale_fixture.h"
#include "pos/foundation/code_find.h"

#include <functional>

namespace sale_test {
namespace {

class SaleKeys : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        sale().Show();
        ui->Verify();
    }
    // Closes the next modal screen of that name.
    void CloseNext(const std::string& form) {
        ui->OnModal(form, [](forms::Form& d) { d.Unload(); });
    }
    Frm_Sale& f = sale();
};

TEST_F(SaleKeys, FunctionKeysPressTheTopRowFromTheBoxAndTheGrid) {
    struct Case {
        int key;
        std::string box;       // text in the barcode box
        std::string expect;    // box title, or modal form
        bool modal;
    };
    const Case cases[] = {
        {forms::vbKeyF1, "", "수불구분", false},     {forms::vbKeyF2, "", "창고구분", false},
        {forms::vbKeyF3, "", "판가변경", false},     {forms::vbKeyF3, "12", "판가변경", false},
        {forms::vbKeyF4, "", "수량변경", false},     {forms::vbKeyF5, "", "Frm_MemberFind", true},
        {forms::vbKeyF6, "", "Frm_DisCount", true},  {forms::vbKeyF7, "", "카드", false},
        {forms::vbKeyF8, "", "현금", false},
    };
    for (forms::Control* where : {static_cast<forms::Control*>(&f.TxtBarcode), static_cast<forms::Control*>(&f.sps)}) {
        for (const Case& c : cases) {
            f.TxtBarcode.SetText(c.box);
            const size_t boxes = ui->Boxes().size();
            if (c.modal)
                CloseNext(c.expect);
            else
                ui->Answer(forms::vbOK);
            forms::user::Press(*where, c.key);
            if (!c.modal) {
                ASSERT_EQ(ui->Boxes().size(), boxes + 1) << c.key;
                EXPECT_EQ(ui->Boxes().back().title, c.expect) << c.key;
            }
            ui->Verify();
        }
    }
    // F3 and F4 with a text that is no number reach their buttons too (the
    // line's rule refuses the text when a line is there, the sandbox's typed
    // numbers test shows it): here no line, and the button says so.
    for (int key : {forms::vbKeyF3, forms::vbKeyF4}) {
        f.TxtBarcode.SetText("abc");
        ui->Answer(forms::vbOK, "처리할 주문건이 존재하지 않습니다.");
        forms::user::Press(key == forms::vbKeyF3 ? static_cast<forms::Control&>(f.TxtBarcode) : f.sps, key);
        ui->Verify();
        EXPECT_EQ(ui->Boxes().back().title, key == forms::vbKeyF3 ? "판가변경" : "수량변경");
    }
}

TEST_F(SaleKeys, ThePanelsPressPriceAndQuantityOnlyWithANumberInTheBox) {
    for (forms::PictureBox* panel : {&f.PicTop, &f.PicBottom}) {
        f.TxtBarcode.SetText("");
        const size_t boxes = ui->Boxes().size();
        forms::user::Press(*panel, forms::vbKeyF3);
        forms::user::Press(*panel, forms::vbKeyF4);
        EXPECT_EQ(ui->Boxes().size(), boxes);
        f.TxtBarcode.SetText("3");
        ui->Answer(forms::vbOK);
        forms::user::Press(*panel, forms::vbKeyF4);
        EXPECT_EQ(ui->Boxes().back().title, "수량변경");
        CloseNext("Frm_DisCount");
        forms::user::Press(*panel, forms::vbKeyF6);
        ui->Verify();
    }
}

TEST_F(SaleKeys, AltKeysPressTheirButtonsWithExactlyAlt) {
    struct Case {
        int key;
        std::string modal;  // screen opened, or "" for a message box with this title
        std::string title;
        int answer;
    };
    const Case cases[] = {
        {forms::vbKeyD, "Frm_DayRpt", "", 0},        {forms::vbKeyG, "", "Moriq_POS", forms::vbOK},
        {forms::vbKeyA, "Frm_SiJea_Old", "", 0},     {forms::vbKeyZ, "Frm_BeforeSale", "", 0},
        {forms::vbKeyB, "", "보류전환 및 조회", forms::vbCancel}, {forms::vbKeyC, "", "취소", forms::vbOK},
        {forms::vbKeyR, "", "삭제", forms::vbOK},    {forms::vbKeyX, "", "닫기", forms::vbNo},
    };
    for (const Case& c : cases) {
        if (!c.modal.empty())
            CloseNext(c.modal);
        else
            ui->Answer(c.answer);
        forms::user::Press(f.TxtBarcode, c.key, forms::vbAltMask);
        if (c.modal.empty()) {
            EXPECT_EQ(ui->Boxes().back().title, c.title);
        }
        ui->Verify();
    }
    const size_t boxes = ui->Boxes().size();
    forms::user::Press(f.sps, forms::vbKeyC, forms::vbAltMask | forms::vbShiftMask);
    EXPECT_EQ(ui->Boxes().size(), boxes);
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(SaleKeys, PlusAndMinusOfTheKeypadChangeTheActiveLinesQuantity) {
    PutLines({{"사과", "221", 2, 500, 500}, {"배", "221", 1, 300, 300}});
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 1);
    forms::user::Press(forms::vbKeyAdd);
    forms::user::Press(forms::vbKeyAdd);
    forms::user::Press(forms::vbKeySubtract);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 3);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 1), 1500);
    EXPECT_EQ(f.TxtAmt.Text(), "1,800");
}

TEST_F(SaleKeys, DeleteOnTheGridAsksAndNoGivesEachLineItsStateBack) {
    PutLines({{"사과", "221", 1, 500, 500, "UU"}, {"배", "221", 1, 300, 300, "I"}, {"감", "221", 1, 100, 100, "U"}});
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 1);
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 3, forms::vbCtrlMask);
    ui->Answer(forms::vbNo, "현재선택한 2 개의 상품이 존재합니다.\r\n감 상품을 삭제하시겠습니까?");
    forms::user::Press(forms::vbKeyDelete);
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), 1), "UU");
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), 3), "U");
    ui->Answer(forms::vbYes);
    forms::user::Press(forms::vbKeyDelete);
    ASSERT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "배");
    EXPECT_EQ(f.TxtAmt.Text(), "300");
    // With a finished slip on screen Delete only tells.
    f.LblSlNo.SetTag(" ");
    ui->Answer(forms::vbOK, "수정모드에서는 라인 삭제가 불가능합니다..");
    forms::user::Press(forms::vbKeyDelete);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    ui->Verify();
}

TEST_F(SaleKeys, QuestionsWhoseYesCannotBeTakenBackDefaultToNo) {
    struct Case {
        const char* what;
        const char* prompt;  // a part of the question
        std::function<void()> ask;
    };
    const std::vector<Case> cases = {
        {"Delete on the grid", "상품을 삭제하시겠습니까?", [] { forms::user::Press(forms::vbKeyDelete); }},
        {"선택 삭제 (Alt+R)", "상품을 삭제하시겠습니까?", [] { forms::user::Press(forms::vbKeyR, forms::vbAltMask); }},
        {"취소 of a recalled order", "", [&] { forms::user::Click(f.BtnCancel); }},
        {"보류", "", [&] { forms::user::Click(f.BtnBoRyu); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutLines({{"사과", "221", 1, 500, 500, "I"}});
        f.LblSlNo.SetCaption("OT202612120001");
        forms::user::ClickCell(f.sps, Col(SaleCol::Name), 1);
        const size_t before = ui->Boxes().size();
        ui->Answer(c.what == std::string("보류") ? forms::vbCancel : forms::vbNo, c.prompt);
        c.ask();
        ASSERT_EQ(ui->Boxes().size(), before + 1);
        EXPECT_EQ(ui->Boxes().back().defaultButton, forms::vbDefaultButton2);
        EXPECT_EQ(f.sps.MaxRows(), 1) << "the line stays";
        f.LblSlNo.SetCaption("");
    }
    ui->Verify();
}

TEST_F(SaleKeys, TabAndShiftTabNeverFocusAButton) {
    for (forms::Control* c : f.Controls()) {
        if (c->Kind() == forms::ControlKind::CommandButton) {
            EXPECT_FALSE(c->TabStop()) << c->Name();
        }
    }
    for (int shift : {0, forms::vbShiftMask}) {
        f.TxtBarcode.SetFocus();
        for (int i = 0; i < 6; ++i) {
            forms::user::Press(forms::vbKeyTab, shift);
            ASSERT_NE(f.ActiveControl(), nullptr);
            EXPECT_NE(f.ActiveControl()->Kind(), forms::ControlKind::CommandButton) << f.ActiveControl()->Name();
        }
    }
}

TEST_F(SaleKeys, EOrAKeyWhileComposingMarksAndRestoresTheExclusion) {
    PutLines({{"사과", "221", 1, 500, 500}, {"배", "221", 1, 300, 300}});
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 2);
    ui->Answer(forms::vbYes, "매출할인시 현재상품을 매출할인에서 제외 하시겠습니까?");
    forms::user::Press(forms::vbKeyE);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::State), 2), "*");
    ui->Answer(forms::vbNo, "복원하시겠습니까?");
    forms::user::Type("ㄱ");  // the input method composing
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::State), 2), "*");
    ui->Answer(forms::vbYes, "복원하시겠습니까?");
    forms::user::Press(forms::vbKeyE);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::State), 2), "2");
    EXPECT_EQ(ui->Boxes().back().title, "매출할인복원");
    ui->Verify();
}

TEST_F(SaleKeys, KeysTypedOnTheGridAreScannedOnEnterAndForgottenAfterIt) {
    fake.On("from Comm_Goods G left outer Join Comm_Goods_interCode A")
        .Rows({"G_Code", "Barcode", "G_OnCode", "G_Name", "s", "m", "p", "DaiPyo_YN", "q", "pt"},
              {{"G001", "880123", "", "사과", "", "", 1000.0, "N", 0.0, 0.0}});
    forms::user::Focus(f.sps);
    forms::user::Type("880123");
    EXPECT_EQ(f.KeyBuffer(), "880123");
    forms::user::Press(forms::vbKeyReturn);
    ASSERT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::GoodsCode), 1), "G001");
    EXPECT_EQ(f.KeyBuffer(), "");
    EXPECT_EQ(f.TxtBarcode.Text(), "");
    // With text in the box not yet entered (typed before a Tab), the code
    // typed on the grid is looked up whole, neither glued to that text nor
    // dropped; the cashier is told the text was set aside.
    f.TxtBarcode.SetText("사과");
    forms::user::Focus(f.sps);
    forms::user::Type("880123");
    ui->Answer(forms::vbOK, "바코드 창에 입력하던 [사과]는 받지 않았습니다.\n다시 입력하십시오.");
    forms::user::Press(forms::vbKeyReturn);
    EXPECT_TRUE(f.TxtBarcode.HasFocus());
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Qty), 1), "2");
    EXPECT_EQ(f.TxtBarcode.Text(), "");
    EXPECT_EQ(f.KeyBuffer(), "");
    // Enter on the grid with nothing typed there only moves the focus: the
    // box keeps its text.
    f.TxtBarcode.SetText("사과");
    forms::user::Focus(f.sps);
    forms::user::Press(forms::vbKeyReturn);
    EXPECT_TRUE(f.TxtBarcode.HasFocus());
    EXPECT_EQ(f.TxtBarcode.Text(), "사과");
    ui->Verify();
}

}  // namespace
}  // namespace sale_test

namespace sale_test {
namespace {

TEST_F(SaleKeys, ThePickersSetKindAndWarehouseOfTheActiveLine) {
    PutLines({{"사과", "221", 1, 500, 500, "UU"}, {"배", "221", 1, 300, 300, "II"}});
    f.AmtSum();
    fake.On("from Comm_CodeX").Rows({"Code", "Name"}, {{"212", "매출반품"}});
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 1);
    forms::user::Press(forms::vbKeyF1);
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Kind), 1), "212");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Kind), 1), "매출반품");
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), 1), "U");
    EXPECT_EQ(f.TxtAmt.Text(), "-200");  // the kind turned the line's sign

    G_SalePlaceCode = "S'1";
    fake.On("from Comm_Codex").Rows({"Code", "Name"}, {{"W01", "매장창고"}});
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 2);
    forms::user::Click(f.BtnChangGo);
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Warehouse), 2), "W01");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Warehouse), 2), "매장창고");
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), 2), "I");
    bool stores = false;
    for (const std::string& s : CompanyStatements())
        if (s.find("Comm_Sale_Place_ChangGo") != std::string::npos && s.find("Sale_Place_Code = 'S''1'") != std::string::npos)
            stores = true;
    EXPECT_TRUE(stores);

    // Refused on a finished slip and on an empty grid.
    f.LblSlNo.SetTag("OT202612120001");
    ui->Answer(forms::vbOK, "취소화면에서는 변경이 불가능합니다");
    forms::user::Click(f.BtnSuBul);
    f.sps.SetMaxRows(0);
    ui->Answer(forms::vbOK, "처리할 주문건이 존재하지 않습니다.");
    forms::user::Click(f.BtnChangGo);
    EXPECT_EQ(ui->Boxes().back().title, "창고구분");
    ui->Verify();
}

// The chosen row reaches the line whole, whatever its texts hold; a picker
// closed without a choice leaves the line as it was.
TEST_F(SaleKeys, APickerTakesTheChosenCodeAndNameWhole) {
    PutLines({{"사과", "221", 1, 500, 500, "UU"}});
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 1);
    fake.On("from Comm_Codex").Rows({"Code", "Name"}, {{"W;1", "창고; 2층|B"}});
    forms::user::Click(f.BtnChangGo);
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Warehouse), 1), "W;1");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Warehouse), 1), "창고; 2층|B");

    fake.On("from Comm_CodeX").Rows({"Code", "Name"}, {{"212", "매출반품"}, {"213", "교환"}});
    ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind",
                                   [](Frm_Comm_CodeFind&) { forms::user::Press(forms::vbKeyEscape); });
    forms::user::Click(f.BtnSuBul);
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Kind), 1), "221");
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), 1), "U");  // the changed warehouse
    ui->Verify();
}

}  // namespace
}  // namespace sale_test
