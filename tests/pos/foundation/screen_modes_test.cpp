// Screen modes: the button table, the editing-mode permission, the error box;
// the clearing of marked controls; the top-most switch.
#include <gtest/gtest.h>

#include <map>

#include "fixture.h"
#include "platform/forms/controls.h"
#include "platform/forms/spread.h"
#include "pos/foundation/screen_modes.h"

using foundation_test::FoundationTest;

namespace {

class Frm_ModeTest : public forms::Form, public FormStateScreen {
public:
    Frm_ModeTest() : Form("Frm_ModeTest", D().Caption("모드").Tag("SDP")) {}
    forms::CommandButton BtnI{this, "BtnI", {0, 0, 100, 100}, D().Tag("I")};
    forms::CommandButton BtnIN{this, "BtnIN", {0, 0, 100, 100}, D().Tag("IN")};
    forms::CommandButton BtnS{this, "BtnS", {0, 0, 100, 100}, D().Tag("S")};
    forms::CommandButton BtnSN{this, "BtnSN", {0, 0, 100, 100}, D().Tag("SN")};
    forms::CommandButton BtnU{this, "BtnU", {0, 0, 100, 100}, D().Tag("U")};
    forms::CommandButton BtnUN{this, "BtnUN", {0, 0, 100, 100}, D().Tag("UN")};
    forms::CommandButton BtnD{this, "BtnD", {0, 0, 100, 100}, D().Tag("D")};
    forms::CommandButton BtnDN{this, "BtnDN", {0, 0, 100, 100}, D().Tag("DN")};
    // Never touched by a mode change.
    forms::CommandButton BtnLower{this, "BtnLower", {0, 0, 100, 100}, D().Tag("i")};
    // The leading blank matters: the tag is compared as it stands, so " I" is not "I".
    forms::CommandButton BtnBlank{this, "BtnBlank", {0, 0, 100, 100}, D().Tag(" I")};
    forms::CommandButton BtnNone{this, "BtnNone", {0, 0, 100, 100}};
    forms::CheckBox ChkI{this, "ChkI", {0, 0, 100, 100}, D().Tag("I")};  // not a button

    // FormControlClear marks.
    forms::TextBox TxtC{this, "TxtC", {0, 0, 100, 100}, D().Tag("C").Text("a")};
    // A lower-case mark in the middle of a longer tag still counts for the clearing. The button
    // tags above are stricter: there the whole tag has to match, in capitals.
    forms::TextBox TxtLowerC{this, "TxtLowerC", {0, 0, 100, 100}, D().Tag("xcx").Text("b")};
    forms::TextBox TxtKeep{this, "TxtKeep", {0, 0, 100, 100}, D().Tag("S").Text("c")};
    forms::CheckBox ChkC{this, "ChkC", {0, 0, 100, 100}, D().Tag("C").Value(forms::vbChecked)};
    forms::CheckBox ChkKeep{this, "ChkKeep", {0, 0, 100, 100}, D().Value(forms::vbChecked)};
    forms::Spread SpsC{this, "SpsC", {0, 0, 100, 100}, D().Tag("c")};
    forms::Spread SpsKeep{this, "SpsKeep", {0, 0, 100, 100}};
    // Marked like TxtC, yet its caption has to survive, because the clearing empties inputs and
    // not labels.
    forms::Label LblC{this, "LblC", {0, 0, 100, 100}, D().Tag("C").Caption("keep")};
};

// Has the "S" in its tag but no FormStateScreen base, so a refused mode change comes from the
// missing mode and not from the permission.
class Frm_NoState : public forms::Form {
public:
    Frm_NoState() : Form("Frm_NoState", D().Tag("S")) {}
    forms::CommandButton BtnI{this, "BtnI", {0, 0, 100, 100}, D().Tag("I")};
};

class FoundationScreenMode : public FoundationTest {
protected:
    // The tag and the mode are set again for each test because tests overwrite both. The tag "SDP"
    // holds the capital S, so editing modes are allowed unless a test takes it away.
    void SetUp() override {
        FoundationTest::SetUp();
        f.Load();
        f.SetTag("SDP");
        f.FormState.clear();
    }
    void TearDown() override {
        f.DropSilently();
        FoundationTest::TearDown();
    }
    // The order is that of the columns in ButtonTable, which pairs buttons and expectations by
    // position. Reordering one without the other checks the wrong buttons.
    std::vector<forms::CommandButton*> ModeButtons() {
        return {&f.BtnI, &f.BtnIN, &f.BtnS, &f.BtnSN, &f.BtnU, &f.BtnUN, &f.BtnD, &f.BtnDN};
    }
    std::vector<forms::Control*> Untouched() { return {&f.BtnLower, &f.BtnBlank, &f.BtnNone, &f.ChkI}; }
    // Covers every control of the form, the near misses included, so a mode change that writes to
    // too many controls becomes visible.
    void SetAll(bool enabled) {
        for (forms::Control* c : f.Controls()) c->SetEnabled(enabled);
    }
    Frm_ModeTest& f = forms::Instance<Frm_ModeTest>();
};

// Runs each mode from both starting states, because a button that the change failed to set would
// keep its old value and pass from one of them. In mode "R", for example, BtnIN has to be switched
// off when all were enabled, and BtnI has to be switched on when all were disabled.
TEST_F(FoundationScreenMode, ButtonTable) {
    // Enabled state of the buttons tagged I, IN, S, SN, U, UN, D, DN.
    const std::map<std::string, std::vector<bool>> table = {
        {"N", {true, false, false, false, false, false, false, false}},
        {"R", {true, false, false, false, true, false, true, false}},
        {"I", {false, false, true, false, false, false, false, false}},
        {"U", {true, false, true, false, false, false, false, false}},
    };
    for (const auto& [mode, expected] : table) {
        for (bool before : {true, false}) {
            SCOPED_TRACE("mode " + mode + (before ? ", all enabled before" : ", all disabled before"));
            SetAll(before);
            ASSERT_TRUE(FormStateChange(mode, f));
            EXPECT_EQ(f.FormState, mode);
            auto buttons = ModeButtons();
            for (size_t i = 0; i < buttons.size(); ++i)
                EXPECT_EQ(buttons[i]->Enabled(), expected[i]) << buttons[i]->Name();
            // The controls outside the table keep whatever state SetAll gave them, in both
            // directions.
            for (forms::Control* c : Untouched()) EXPECT_EQ(c->Enabled(), before) << c->Name();
        }
    }
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(FoundationScreenMode, ModeIsComparedUpperCased) {
    SetAll(false);
    ASSERT_TRUE(FormStateChange("r", f));
    // The mode is stored in capitals, not as it was passed in.
    EXPECT_EQ(f.FormState, "R");
    EXPECT_TRUE(f.BtnU.Enabled());
    EXPECT_TRUE(f.BtnD.Enabled());
}

TEST_F(FoundationScreenMode, UnknownModeShowsTheErrorAndChangesNothing) {
    // Gives the screen a known mode first, so that "N" afterwards proves the refused call left
    // FormState alone.
    ASSERT_TRUE(FormStateChange("N", f));
    // "RR" shows that the whole text is compared and not its first letter; the Hangul letter
    // covers text that upper-casing does not turn into a mode.
    for (const std::string mode : {"X", "", "RR", "ㄱ"}) {
        SCOPED_TRACE("mode [" + mode + "]");
        SetAll(true);
        ui->Answer(forms::vbOK);
        EXPECT_FALSE(FormStateChange(mode, f));
        EXPECT_EQ(f.FormState, "N");
        // Everything was enabled just before, while even the most generous mode disables five of
        // the eight mode buttons, so a half-applied change would show here.
        for (forms::Control* c : f.Controls()) EXPECT_TRUE(c->Enabled()) << c->Name();
        const auto& box = ui->Boxes().back();
        EXPECT_EQ(box.prompt, "화면모드 전환 오류발생.");
        EXPECT_EQ(box.title, "오류");
        EXPECT_EQ(box.icon, forms::vbCritical);
        EXPECT_EQ(box.buttons, forms::vbOKOnly);
    }
}

// The permission is a capital S anywhere in the tag: "s" and "DP" are refused, "xSx" passes. The
// mode "u" is refused as "U" is, so upper-casing comes before the permission check.
TEST_F(FoundationScreenMode, EditingModesNeedACapitalSInTheScreensTag) {
    ASSERT_TRUE(FormStateChange("R", f));
    for (const std::string tag : {"", "s", "DP"}) {
        f.SetTag(tag);
        // Needed for each tag, since the browsing modes at the end of the previous round disabled
        // buttons.
        SetAll(true);
        for (const std::string mode : {"I", "U", "u"}) {
            SCOPED_TRACE("tag [" + tag + "] mode " + mode);
            EXPECT_FALSE(FormStateChange(mode, f));
            EXPECT_EQ(f.FormState, "R");
            for (forms::Control* c : f.Controls()) EXPECT_TRUE(c->Enabled()) << c->Name();
        }
        // Browsing modes need no permission.
        EXPECT_TRUE(FormStateChange("N", f));
        // Also puts the mode back to "R", which the next tag's round expects to find unchanged.
        EXPECT_TRUE(FormStateChange("R", f));
    }
    EXPECT_TRUE(ui->Boxes().empty());
    f.SetTag("xSx");
    EXPECT_TRUE(FormStateChange("U", f));
    EXPECT_EQ(f.FormState, "U");
}

// Even "N", which needs no permission, fails on a screen that has no mode to keep.
TEST_F(FoundationScreenMode, ScreenWithoutAModeFails) {
    auto& other = forms::Instance<Frm_NoState>();
    other.Load();
    other.BtnI.SetEnabled(false);
    ui->Answer(forms::vbOK, "화면모드 전환 오류발생.");
    EXPECT_FALSE(FormStateChange("N", other));
    EXPECT_FALSE(other.BtnI.Enabled());
    ASSERT_EQ(ui->Boxes().size(), 1u);

    // An editing mode without the permission is refused before the screen's
    // mode is looked at: no message.
    other.SetTag("");
    EXPECT_FALSE(FormStateChange("I", other));
    EXPECT_EQ(ui->Boxes().size(), 1u);
    // TearDown drops only f, so this second screen is dropped here.
    other.DropSilently();
}

// A marked spread loses its rows but keeps its columns: 4 rows by 3 columns becomes 0 by 3. A
// marked check box goes to unchecked, and unmarked controls keep their contents.
TEST_F(FoundationScreenMode, ControlClearEmptiesMarkedInputs) {
    f.SpsC.SetMaxCols(3);
    f.SpsC.SetMaxRows(4);
    f.SpsC.SetText(1, 1, "x");
    f.SpsKeep.SetMaxRows(2);
    FormControlClear(f);
    EXPECT_EQ(f.TxtC.Text(), "");
    EXPECT_EQ(f.TxtLowerC.Text(), "");
    EXPECT_EQ(f.TxtKeep.Text(), "c");
    EXPECT_EQ(f.ChkC.Value(), forms::vbUnchecked);
    EXPECT_EQ(f.ChkKeep.Value(), forms::vbChecked);
    EXPECT_EQ(f.SpsC.MaxRows(), 0);
    EXPECT_EQ(f.SpsC.MaxCols(), 3);
    EXPECT_EQ(f.SpsKeep.MaxRows(), 2);
    EXPECT_EQ(f.LblC.Caption(), "keep");
}

TEST_F(FoundationScreenMode, TopMost) {
    FormTopMost(f, 1);
    EXPECT_TRUE(f.TopMost());
    FormTopMost(f, 0);
    EXPECT_FALSE(f.TopMost());
}

}  // namespace
