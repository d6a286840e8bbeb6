// The standard controls: properties, the events code and users raise,
// containers, focus and tab order, drawing and the mouse.
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/vb/error.h"

using namespace forms;

namespace {

// A form with the controls under test, whose handlers write each event to log. The tests compare
// the log as a whole, so an event too many, too few or out of order fails them. Members are built
// in the order they are declared: Fra and Pic must stand above the controls placed in them with
// In.
class Panel : public Form {
public:
    Panel() : Form("Panel", D().Caption("panel").Size(9000, 7000)) {
        Txt.Change += [this] { log.push_back("Txt_Change"); };
        Lbl.Change += [this] { log.push_back("Lbl_Change"); };
        Chk.Click += [this] { log.push_back("Chk_Click " + std::to_string(Chk.Value())); };
        OptA.Click += [this] { log.push_back("OptA_Click"); };
        OptB.Click += [this] { log.push_back("OptB_Click"); };
        OptC.Click += [this] { log.push_back("OptC_Click"); };
        Cbo.Click += [this] { log.push_back("Cbo_Click " + std::to_string(Cbo.ListIndex())); };
        Tabs.Click += [this] { log.push_back("Tabs_Click " + std::to_string(Tabs.SelectedIndex())); };
        Dt.Change += [this] { log.push_back("Dt_Change"); };
        Btn.Click += [this] { log.push_back("Btn_Click"); };
        Btn.GotFocus += [this] { Focus("Btn_GotFocus"); };
        Btn.LostFocus += [this] { Focus("Btn_LostFocus"); };
        Txt.GotFocus += [this] { Focus("Txt_GotFocus"); };
        Txt.LostFocus += [this] { Focus("Txt_LostFocus"); };
        Bar.MouseDown += [this](int b, int, double x, double y) { Mouse("down", b, x, y); };
        Bar.MouseMove += [this](int b, int, double x, double y) { Mouse("move", b, x, y); };
        Bar.MouseUp += [this](int b, int, double x, double y) { Mouse("up", b, x, y); };
        Pic.Resize += [this] { log.push_back("Pic_Resize"); };
        Pic.Paint += [this] { log.push_back("Pic_Paint"); };
    }
    // Focus events are logged only on request, because clicking and typing move the focus and
    // would add entries to the logs of tests about other things.
    void Focus(const char* what) {
        if (logFocus) log.push_back(what);
    }
    // Coordinates are cut to whole twips so that the entries compare as plain text.
    void Mouse(const char* what, int b, double x, double y) {
        log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(static_cast<int>(x)) + "," +
                      std::to_string(static_cast<int>(y)));
    }

    CommandButton Btn{this, "Btn", {100, 100, 1000, 400}, D().Caption("확인")};
    TextBox Txt{this, "Txt", {100, 600, 2000, 300}};
    Label Lbl{this, "Lbl", {100, 1000, 2000, 300}};
    CheckBox Chk{this, "Chk", {100, 1400, 2000, 300}, D().Caption("과세")};
    // OptA and OptC both start selected, which is possible because they have different containers.
    OptionButton OptA{this, "OptA", {100, 1800, 1000, 300}, D().Caption("A").Value(1)};
    OptionButton OptB{this, "OptB", {1200, 1800, 1000, 300}, D().Caption("B")};
    Frame Fra{this, "Fra", {100, 2200, 3000, 800}, D().Caption("그룹")};
    OptionButton OptC{this, "OptC", {100, 200, 1000, 300}, D().In(Fra).Caption("C").Value(1)};
    ComboBox Cbo{this, "Cbo", {3200, 100, 2000, 300}, D().Style(vbComboDropdownList).Items({"카드", "현금"})};
    PictureBox Pic{this, "Pic", {3200, 600, 4000, 3000}};
    // Positions inside a container count from that container: Bar starts 500 twips right of and
    // below the corner of Pic, not of the form.
    PictureBox Bar{this, "Bar", {500, 500, 90, 2000}, D().In(Pic).Border(0)};
    TextBox Inner{this, "Inner", {1000, 100, 1000, 300}, D().In(Pic)};
    DTPicker Dt{this, "Dt", {100, 3200, 2000, 300}, D().Format("yyyy-MM-dd")};
    TabStrip Tabs{this, "Tabs", {100, 3600, 5000, 300}, D().Items({"회원정보", "회원매출", "회원등급"})};
    // The four numbers of a line are its two end points, not a position and a size.
    forms::Line Ln{this, "Ln", {100, 4000, 5000, 4000}, D().Fore(vbRed)};

    std::vector<std::string> log;
    bool logFocus = false;
};

class ControlsTest : public ::testing::Test {
protected:
    // The headless screen has to be in place before the form is made and shown. The log is cleared
    // last, so each test starts without whatever showing the form raised.
    void SetUp() override {
        ui = &headless::Install();
        p = std::make_unique<Panel>();
        p->Show();
        p->log.clear();
    }
    headless::Headless* ui = nullptr;
    std::unique_ptr<Panel> p;
};

// The second SetText changes nothing and raises nothing. With a limit of 5, "abc" takes d and e,
// and f and g are dropped.
TEST_F(ControlsTest, TextBoxTextMaxLengthLockedAndPassword) {
    auto& t = p->Txt;
    t.SetText("abc");
    t.SetText("abc");
    EXPECT_EQ(p->log, (std::vector<std::string>{"Txt_Change"}));  // only a real change fires
    t.SetMaxLength(5);
    user::Type(t, "defg");  // the caret sits at the end; two more fit
    EXPECT_EQ(t.Text(), "abcde");
    user::Press(vbKeyBack);
    EXPECT_EQ(t.Text(), "abcd");
    user::Press(vbKeyHome);
    user::Press(vbKeyDelete);
    EXPECT_EQ(t.Text(), "bcd");
    t.SetLocked(true);
    // Keys typed into a locked box are simply lost, while user::SetText below throws because a
    // user could not do that.
    user::Type("zz");
    EXPECT_EQ(t.Text(), "bcd");
    EXPECT_THROW(user::SetText(t, "x"), UnexpectedUi);
    t.SetLocked(false);
    t.SetPasswordChar("*");
    // The mask changes what is shown, one star for each of the three characters; Text keeps the
    // real content.
    EXPECT_EQ(t.DisplayText(), "***");
    EXPECT_EQ(t.Text(), "bcd");
    t.SetAlignment(vbCenter);
    EXPECT_EQ(t.Alignment(), vbCenter);
    EXPECT_THROW(t.SetAlignment(3), vb::Error);
}

// Positions count characters, not bytes: from position 1, three characters of 한글abc are 글ab.
// Putting X in their place leaves the caret just behind it, at 2.
TEST_F(ControlsTest, TextBoxSelection) {
    auto& t = p->Txt;
    t.SetText("한글abc");
    t.SetSelStart(1);
    t.SetSelLength(3);
    EXPECT_EQ(t.SelText(), "글ab");
    t.SetSelText("X");
    EXPECT_EQ(t.Text(), "한Xc");
    EXPECT_EQ(t.SelStart(), 2);
    t.SetSelStart(0);
    t.SetSelLength(100);  // cut to the text
    EXPECT_EQ(t.SelLength(), 3);
    user::Type(t, "Z");  // typing replaces the selection
    EXPECT_EQ(t.Text(), "Z");
}

// Three assignments but two events, since the second caption equals the first. Emptying the
// caption counts as a change.
TEST_F(ControlsTest, LabelCaptionChangeEvent) {
    p->Lbl.SetCaption("1,000");
    p->Lbl.SetCaption("1,000");
    p->Lbl.SetCaption("");
    EXPECT_EQ(p->log, (std::vector<std::string>{"Lbl_Change", "Lbl_Change"}));
}

// Code and user raise the same Click, each time with the new value already set. The repeated
// vbChecked adds no entry, so four entries come from five steps.
TEST_F(ControlsTest, CheckBoxValueFromCodeFiresClickWhenItChanges) {
    auto& c = p->Chk;
    c.SetValue(vbChecked);
    c.SetValue(vbChecked);
    c.SetValue(vbGrayed);
    user::Click(c);  // grayed -> checked
    user::Click(c);  // checked -> unchecked
    EXPECT_EQ(p->log, (std::vector<std::string>{"Chk_Click 1", "Chk_Click 2", "Chk_Click 1", "Chk_Click 0"}));
    try {
        c.SetValue(3);
        FAIL();
    } catch (const vb::Error& e) {
        // 380 is the Visual Basic error for an invalid property value.
        EXPECT_EQ(e.number, 380);
    }
    user::Focus(c);
    user::Press(vbKeySpace);
    EXPECT_EQ(c.Value(), vbChecked);
}

// Selecting one button clears the others of its container only. The button that loses the
// selection raises no Click: when OptB is set, the log gets OptB_Click alone.
TEST_F(ControlsTest, OptionButtonsAreExclusivePerContainer) {
    EXPECT_TRUE(p->OptA.Value());
    EXPECT_TRUE(p->OptC.Value());  // its own group inside the frame
    p->OptB.SetValue(true);
    EXPECT_FALSE(p->OptA.Value());
    EXPECT_TRUE(p->OptC.Value());
    p->OptB.SetValue(true);  // already selected from code: no Click
    user::Click(p->OptB);    // a user's click on the selected option: Click
    user::Click(p->OptA);
    EXPECT_TRUE(p->OptA.Value());
    EXPECT_FALSE(p->OptB.Value());
    EXPECT_EQ(p->log, (std::vector<std::string>{"OptB_Click", "OptB_Click", "OptA_Click"}));
}

// Follows the selection through changes of the list. Click comes when code or the user selects an
// entry, but not when the selected entry shifts, is removed or goes with Clear.
TEST_F(ControlsTest, ComboBoxListAndListIndex) {
    auto& c = p->Cbo;
    EXPECT_EQ(c.ListCount(), 2);
    EXPECT_EQ(c.ListIndex(), -1);
    c.SetListIndex(1);
    EXPECT_EQ(c.Text(), "현금");
    c.SetListIndex(1);  // same entry: no Click
    c.AddItem("카드/현금");
    c.AddItem("직불", 0);  // inserted before the selection: it follows its entry
    // The selected 현금 was entry 1 and is now 2, with no Click for the shift.
    EXPECT_EQ(c.ListIndex(), 2);
    EXPECT_EQ(c.List(0), "직불");
    EXPECT_EQ(c.List(9), "");
    c.SetText("카드");
    // Setting the text selects the entry that matches it, now at 1, and this raises the second
    // Click. Text that matches no entry raises 383, as this style allows only what is in the list.
    EXPECT_EQ(c.ListIndex(), 1);
    try {
        c.SetText("없음");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 383);
    }
    // Four entries are numbered 0 to 3, so 4 is the first index out of range.
    EXPECT_THROW(c.SetListIndex(4), vb::Error);
    c.SetItemData(1, 42);
    EXPECT_EQ(c.ItemData(1), 42);
    c.RemoveItem(1);  // the selected entry
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), "");
    // After the removal the list is 직불, 현금, 카드/현금, so entry 2 is the last one.
    user::SelectItem(c, 2);
    c.Clear();
    EXPECT_EQ(c.ListCount(), 0);
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(p->log, (std::vector<std::string>{"Cbo_Click 1", "Cbo_Click 1", "Cbo_Click 2"}));
}

// With no style given, the combo accepts typing. Each of the four letters raises one Change, and
// once the text equals a whole entry ListIndex points to it.
TEST_F(ControlsTest, DropDownComboCanBeTypedInto) {
    ComboBox combo{p.get(), "Combo", {0, 0, 1000, 300}, Form::D().Items({"apple", "pear"})};
    // The combo is added to a form that is already shown, so the design phase is ended again for
    // it.
    p->EndDesign();
    int changes = 0;
    combo.Change += [&] { ++changes; };
    user::Type(combo, "pear");
    EXPECT_EQ(combo.Text(), "pear");
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(changes, 4);
}

// Visible is the control's own setting; IsShown and IsUsable also depend on the containers around
// it. Hiding or disabling Pic therefore affects Inner, though Inner itself is not touched.
TEST_F(ControlsTest, ContainersHideAndDisableTheirControls) {
    EXPECT_TRUE(p->Inner.IsShown());
    p->Pic.SetVisible(false);
    EXPECT_TRUE(p->Inner.Visible());  // its own property is unchanged
    EXPECT_FALSE(p->Inner.IsShown());
    EXPECT_THROW(user::Click(p->Inner), UnexpectedUi);
    p->Pic.SetVisible(true);
    p->Pic.SetEnabled(false);
    EXPECT_FALSE(p->Inner.IsUsable());
    try {
        p->Inner.SetFocus();
        FAIL();
    } catch (const vb::Error& e) {
        // 5 is the Visual Basic error for an invalid procedure call.
        EXPECT_EQ(e.number, 5);
    }
    // Moving a control into another container (a splitter does it).
    p->Txt.SetContainer(&p->Pic);
    EXPECT_EQ(p->Txt.Container(), &p->Pic);
    EXPECT_THROW(p->Txt.SetContainer(&p->Btn), vb::Error);  // a button holds nothing
    // Bar lies in Pic, so putting Pic into Bar would make a loop of containers.
    EXPECT_THROW(p->Pic.SetContainer(&p->Bar), vb::Error);  // not inside itself
}

// The focus leaves within the SetEnabled or SetVisible call itself, and LostFocus is the first
// event it raises. The test checks only that the control lost the focus, not which one got it.
TEST_F(ControlsTest, FocusMovesAwayFromAControlThatIsHiddenOrDisabled) {
    p->logFocus = true;
    p->Txt.SetFocus();
    p->log.clear();
    p->Txt.SetEnabled(false);
    EXPECT_NE(p->ActiveControl(), &p->Txt);
    EXPECT_EQ(p->log.front(), "Txt_LostFocus");
    p->Btn.SetFocus();
    p->Btn.SetVisible(false);
    EXPECT_NE(p->ActiveControl(), &p->Btn);
    // Labels, frames and lines never take the focus.
    EXPECT_THROW(p->Lbl.SetFocus(), vb::Error);
}

// Tab indexes follow the order in which the controls were made, and a line has none, shown as -1.
// From Txt, Tab passes Btn, which has no tab stop, and the label, which cannot take the focus, and
// stops at Chk; Shift+Tab goes back the same way.
TEST_F(ControlsTest, TabOrderAndTabKey) {
    EXPECT_EQ(p->Btn.TabIndex(), 0);
    EXPECT_EQ(p->Txt.TabIndex(), 1);
    EXPECT_EQ(p->Ln.TabIndex(), -1);
    // Moving Txt to the front renumbers the others.
    p->Txt.SetTabIndex(0);
    EXPECT_EQ(p->Txt.TabIndex(), 0);
    EXPECT_EQ(p->Btn.TabIndex(), 1);
    p->Txt.SetFocus();
    p->Btn.SetTabStop(false);  // taken out of the tab order: Tab skips it
    user::Press(vbKeyTab);
    EXPECT_EQ(p->ActiveControl(), &p->Chk);
    user::Press(vbKeyTab, vbShiftMask);
    EXPECT_EQ(p->ActiveControl(), &p->Txt);
    // A click still gives it the focus.
    user::Click(p->Btn);
    EXPECT_EQ(p->ActiveControl(), &p->Btn);
}

// The order matters to code that checks a field in LostFocus: it has run by the time the button's
// Click does.
TEST_F(ControlsTest, ClickMovesTheFocusBeforeTheClickEvent) {
    p->logFocus = true;
    p->Txt.SetFocus();
    p->log.clear();
    user::Click(p->Btn);
    EXPECT_EQ(p->log, (std::vector<std::string>{"Txt_LostFocus", "Btn_GotFocus", "Btn_Click"}));
    // Enter on a focused button presses it.
    p->log.clear();
    // The button has the focus already, so Enter logs the Click with no focus events before it.
    user::Press(vbKeyReturn);
    EXPECT_EQ(p->log, (std::vector<std::string>{"Btn_Click"}));
    p->Btn.SetEnabled(false);
    EXPECT_THROW(user::Click(p->Btn), UnexpectedUi);
}

// A pixel is 15 twips here. The 3D border takes 2 pixels a side, 4000 - 4 * 15 = 3940; the flat
// one takes 1 pixel a side, 4000 - 2 * 15 = 3970; without a border the inside is the full size.
TEST_F(ControlsTest, PictureBoxDrawingResizeAndPaint) {
    auto& pic = p->Pic;
    EXPECT_EQ(pic.ScaleWidth(), 4000 - 60);  // 3D border, 2 pixels a side
    pic.SetAppearance(0);
    EXPECT_EQ(pic.ScaleWidth(), 4000 - 30);
    pic.SetBorderStyle(0);
    EXPECT_EQ(pic.ScaleHeight(), 3000);
    p->log.clear();
    // Only a change of size raises Resize. The second Move gives just a position, and the size
    // stays as it was.
    pic.Move(3200, 600, 4500, 3000);
    pic.Move(3300, 700);  // no size change
    EXPECT_EQ(p->log, (std::vector<std::string>{"Pic_Resize"}));
    pic.SetForeColor(vbBlue);
    // A line drawn without a colour takes the ForeColor of that moment; the next one names its
    // own.
    pic.Line(0, 0, 100, 0);
    pic.Line(0, 15, 100, 15, vbWhite);
    ASSERT_EQ(pic.Drawing().size(), 2u);
    EXPECT_EQ(pic.Drawing()[0], (DrawnLine{0, 0, 100, 0, vbBlue}));
    EXPECT_EQ(pic.Drawing()[1].color, vbWhite);
    pic.Cls();
    EXPECT_TRUE(pic.Drawing().empty());
    p->log.clear();
    pic.Refresh();  // without AutoRedraw a refresh repaints through Paint
    pic.SetAutoRedraw(true);
    // With AutoRedraw on, Refresh does not raise Paint, so the two calls leave one entry.
    pic.Refresh();
    EXPECT_EQ(p->log, (std::vector<std::string>{"Pic_Paint"}));
}

// The button pressed over the bar ties the mouse to it until the button is released. Inner is at
// 1000,100 and the bar at 500,500 in the same picture box, so a point in Inner shifts by +500,-400
// for the bar: 10,20 becomes 510,-380.
TEST_F(ControlsTest, MouseIsCapturedByTheControlThatGotTheButton) {
    auto& bar = p->Bar;
    bar.SetMousePointer(vbSizeWE);
    EXPECT_EQ(bar.MousePointer(), vbSizeWE);
    user::MouseDown(bar, vbLeftButton, 0, 40, 100);
    // Moving over another control of the picture box still reaches the bar,
    // in the bar's coordinates: Inner lies 500 twips right of the bar.
    user::MouseMove(p->Inner, vbLeftButton, 0, 10, 20);
    user::MouseUp(p->Inner, vbLeftButton, 0, 20, 20);
    // Without capture a move goes to the control under the mouse.
    user::MouseMove(bar, 0, 0, 5, 5);
    EXPECT_EQ(p->log, (std::vector<std::string>{"down 1 40,100", "move 1 510,-380", "up 1 520,-380", "move 0 5,5"}));
}

// Width and Height come from the distance between the two points: from 0,0 to 300,150 they are 300
// and 150.
TEST_F(ControlsTest, LineKeepsItsPointsAndColour) {
    auto& ln = p->Ln;
    EXPECT_EQ(ln.X1(), 100);
    EXPECT_EQ(ln.Y2(), 4000);
    EXPECT_EQ(ln.BorderColor(), vbRed);
    ln.SetPoints(0, 0, 300, 150);
    EXPECT_EQ(ln.Width(), 300);
    EXPECT_EQ(ln.Height(), 150);
}

// Setting the same date again raises nothing, so the two entries are the first SetValue and the
// user's change. A format string given at design makes the picker's Format dtpCustom.
TEST_F(ControlsTest, DatePickerShowsItsFormatAndFiresChange) {
    auto& dt = p->Dt;
    dt.SetValue(vb::Date{2024, 3, 5});
    dt.SetValue(vb::Date{2024, 3, 5});
    EXPECT_EQ(dt.Text(), "2024-03-05");
    EXPECT_EQ(dt.Format(), dtpCustom);
    EXPECT_EQ(dt.CustomFormat(), "yyyy-MM-dd");
    user::SetDate(dt, vb::Date{2024, 12, 31});
    EXPECT_EQ(dt.Value().month, 12);
    EXPECT_EQ(p->log, (std::vector<std::string>{"Dt_Change", "Dt_Change"}));
    // HH is the 24-hour clock and hh the 12-hour one, so 13 shows as 13 and as 01 PM. A single M
    // or d is not padded; the doubled letters are, to two digits.
    EXPECT_EQ(FormatPickerDate(vb::Date{2024, 1, 2, 13, 4, 5}, "yy/M/d HH:mm:ss hh tt"), "24/1/2 13:04:05 01 PM");
}

// Tabs count from 1. Selecting the current tab again from code raises nothing, while a user's
// click on it does.
TEST_F(ControlsTest, TabStripTabsAndSelection) {
    auto& t = p->Tabs;
    EXPECT_EQ(t.TabCount(), 3);
    EXPECT_EQ(t.SelectedIndex(), 1);  // the first tab at design
    EXPECT_EQ(t.TabCaption(3), "회원등급");
    t.SetSelectedIndex(3);
    t.SetSelectedIndex(3);
    user::SelectTab(t, 1);
    user::SelectTab(t, 1);  // a click on the selected tab still clicks
    EXPECT_EQ(p->log, (std::vector<std::string>{"Tabs_Click 3", "Tabs_Click 1", "Tabs_Click 1"}));
    // 0 can be read, as the answer when there are no tabs left, but it cannot be set.
    EXPECT_THROW(t.SetSelectedIndex(0), vb::Error);
    t.AddTab("추가", "extra");
    EXPECT_EQ(t.TabKey(4), "extra");
    t.ClearTabs();
    EXPECT_EQ(t.SelectedIndex(), 0);
}

// Values set from code read back as given.
TEST_F(ControlsTest, CommonPropertiesReadBack) {
    auto& b = p->Btn;
    b.SetTag("IN");
    b.SetFontBold(true);
    b.SetFontSize(14.25);
    b.SetFontName("돋움");
    b.SetFontUnderline(true);
    b.SetForeColor(RGB(0, 0, 128));
    b.SetBackColor(vbButtonFace);
    b.Move(10, 20, 30, 40);
    EXPECT_EQ(b.Tag(), "IN");
    // The size is followed by four flags; bold is the first and underline the third, the two set
    // above.
    EXPECT_EQ(b.Font(), (forms::Font{"돋움", 14.25, true, false, true, false}));
    // RGB keeps red in the lowest byte and blue in the third, so a blue of 128 gives 0x800000.
    EXPECT_EQ(b.ForeColor(), 0x800000u);
    EXPECT_TRUE(IsSystemColor(b.BackColor()));
    EXPECT_EQ(b.Left(), 10);
    EXPECT_EQ(b.Height(), 40);
    int z = b.ZIndex();
    b.ZOrder(vbSendToBack);
    // A lower ZIndex is further back.
    EXPECT_LT(b.ZIndex(), z);
    // Controls take the form's font unless the design gives one.
    EXPECT_EQ(p->Txt.Font().Name, "굴림");
}

}  // namespace
