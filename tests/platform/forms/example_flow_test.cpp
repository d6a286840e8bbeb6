// A whole flow through two screens: the main window's button shows a modal
// dialog with a grid; the test types into its text box with key preview,
// selects grid rows, answers a Yes/No box and reads everything back.
#include <gtest/gtest.h>

#include "example_forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"

using namespace forms;
using example::Frm_Child;

namespace {

class ExampleFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ui = &headless::Install();
        example::MainForm().picked.clear();
        example::ChildForm().log.clear();
    }
    headless::Headless* ui = nullptr;
};

TEST_F(ExampleFlow, ModalDialogFromAButtonHandsBackTheSelectedRows) {
    auto& main = example::MainForm();
    main.Show();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(Screen.ActiveForm(), &main);
    int activations = main.activations;

    ui->OnModal<Frm_Child>("Frm_Child", [&](Frm_Child& f) {
        EXPECT_TRUE(f.IsModal());
        EXPECT_EQ(Screen.ActiveForm(), &f);
        // Activate put the focus into the name box.
        ASSERT_EQ(f.ActiveControl(), &f.TxtName);
        EXPECT_EQ(f.sps.DataRowCnt(), 2);

        // Key preview: the form upper-cases letters and drops apostrophes.
        user::Type("pear's");
        EXPECT_EQ(f.TxtName.Text(), "PEARS");
        // Enter in the box adds a grid line.
        user::Press(vbKeyReturn);
        EXPECT_EQ(f.TxtName.Text(), "");
        ASSERT_EQ(f.sps.MaxRows(), 3);
        EXPECT_EQ(f.sps.GetText(1, 3), "PEARS");
        EXPECT_EQ(f.sps.GetText(3, 3), "1,000");
        EXPECT_EQ(f.sps.GetCellTag(0, 3), "I");
        EXPECT_EQ(f.LblTotal.Caption(), "3000");

        // Rows 1 and 3 selected with the mouse, Ctrl held for the second.
        user::ClickCell(f.sps, 1, 1);
        user::ClickCell(f.sps, 2, 3, vbCtrlMask);
        EXPECT_TRUE(f.sps.IsRowSelected(1));
        EXPECT_FALSE(f.sps.IsRowSelected(2));
        EXPECT_TRUE(f.sps.IsRowSelected(3));
        EXPECT_EQ(f.sps.ActiveRow(), 3);
        EXPECT_EQ(f.sps.ActiveCol(), 2);

        ui->Answer(vbYes, "2 개의 상품");
        user::Click(f.BtnOK);
    });
    user::Click(main.BtnOpen);

    // The dialog closed, the main window is active again and got Activate.
    EXPECT_FALSE(example::ChildForm().IsLoaded());
    EXPECT_EQ(Screen.ActiveForm(), &main);
    EXPECT_EQ(main.activations, activations + 1);
    EXPECT_EQ(main.picked, (std::vector<std::string>{"사과", "PEARS"}));
    EXPECT_EQ(main.LblResult.Caption(), "2건");

    ASSERT_EQ(ui->Boxes().size(), 1u);
    const auto& box = ui->Boxes()[0];
    EXPECT_EQ(box.prompt, "2 개의 상품을 선택하시겠습니까?");
    EXPECT_EQ(box.buttons, vbYesNo);
    EXPECT_EQ(box.icon, vbQuestion);
    EXPECT_EQ(box.title, "선택");
    EXPECT_EQ(box.answer, vbYes);
    ui->Verify();
}

TEST_F(ExampleFlow, EveryShowingStartsFromTheDesignButFormValuesStay) {
    auto& main = example::MainForm();
    main.Show();
    auto& child = example::ChildForm();
    int loads = child.loads;

    ui->OnModal<Frm_Child>("Frm_Child", [&](Frm_Child& f) {
        user::Type("kiwi\r");
        user::Click(f.OptCash);
        EXPECT_EQ(f.ChkVat.Value(), vbUnchecked);
        f.sps.SetCellBackColor(vbRed);
        user::CloseForm(f);  // no control box: the user cannot close it that way
    });
    EXPECT_THROW(user::Click(main.BtnOpen), UnexpectedUi);
    // The failed driver left the dialog open; close it as a button would.
    ASSERT_TRUE(child.IsLoaded());
    child.Unload();
    EXPECT_EQ(ui->Failures().size(), 1u);
    EXPECT_NE(ui->Failures()[0].find("no close button"), std::string::npos);

    ui->OnModal<Frm_Child>("Frm_Child", [&](Frm_Child& f) {
        // Fresh controls: two lines, empty box, card option, VAT ticked.
        EXPECT_EQ(f.sps.MaxRows(), 2);
        EXPECT_EQ(f.TxtName.Text(), "");
        EXPECT_TRUE(f.OptCard.Value());
        EXPECT_EQ(f.ChkVat.Value(), vbChecked);
        user::Press(vbKeyX, vbAltMask);  // closes through the form's key preview
    });
    user::Click(main.BtnOpen);
    EXPECT_EQ(child.loads, loads + 2);
    EXPECT_GE(child.optCashClicks, 1);  // form-level values survive unloads
    EXPECT_EQ(main.LblResult.Caption(), "0건");
}

TEST_F(ExampleFlow, ClosingTheMainWindowAsksAndCanBeRefused) {
    auto& main = example::MainForm();
    main.Show();
    ui->Answer(vbNo, "종료하시겠습니까?");
    user::Click(main.BtnClose);
    EXPECT_TRUE(main.IsLoaded());
    ui->Answer(vbYes);
    user::CloseForm(main);
    EXPECT_FALSE(main.IsLoaded());
    ASSERT_EQ(ui->Boxes().size(), 2u);
    EXPECT_EQ(ui->Boxes()[1].title, "닫기");
    EXPECT_EQ(Screen.ActiveForm(), nullptr);
    ui->Verify();
}

TEST_F(ExampleFlow, AnUnexpectedBoxFailsWithItsText) {
    auto& main = example::MainForm();
    main.Show();
    ui->OnModal<Frm_Child>("Frm_Child", [&](Frm_Child& f) {
        user::ClickCell(f.sps, 1, 1);
        f.sps.ClearSelection();
        user::Click(f.BtnOK);  // "선택된 상품이 없습니다." without an answer queued
    });
    try {
        user::Click(main.BtnOpen);
        FAIL() << "no failure";
    } catch (const UnexpectedUi& e) {
        EXPECT_NE(std::string(e.what()).find("선택된 상품이 없습니다."), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Moriq_POS"), std::string::npos);  // the program's title
    }
    EXPECT_THROW(ui->Verify(), UnexpectedUi);
}

TEST_F(ExampleFlow, AModalFormWithoutADriverFailsWithItsName) {
    auto& main = example::MainForm();
    main.Show();
    try {
        user::Click(main.BtnOpen);
        FAIL() << "no failure";
    } catch (const UnexpectedUi& e) {
        EXPECT_NE(std::string(e.what()).find("Frm_Child"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("상품선택"), std::string::npos);
    }
    // The failed show did not leave the modal stack behind.
    EXPECT_EQ(Runtime::Get().TopModal(), nullptr);
}

}  // namespace
