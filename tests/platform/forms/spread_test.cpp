// The spread grid: rows and columns, text and hidden values, cell types and
// looks, merging, the active cell, selection, row insertion and deletion,
// editing by the user and its events.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"

using namespace forms;

namespace {

class Sheet : public Form {
public:
    Sheet() : Form("Sheet", D().Caption("grid")) {
        sps.SetMaxCols(4);
        sps.SetColHeaders({"상품코드", "상품명", "수량", "금액"});
        sps.SetRow(-1);
        sps.SetCol(3);
        sps.SetCellType(CellType::Number);
        sps.SetTypeFloatDecimalPlaces(0);
        sps.SetTypeFloatMin(-999);
        sps.SetTypeFloatMax(999);
        sps.SetCol(4);
        sps.SetCellType(CellType::Number);
        sps.SetTypeFloatDecimalPlaces(2);
        sps.SetTypeFloatSeparator(true);
        sps.Click += [this](int c, int r) { Rec("Click", c, r); };
        sps.DblClick += [this](int c, int r) { Rec("DblClick", c, r); };
        sps.Change += [this](int c, int r) { Rec("Change", c, r); };
        sps.LeaveCell += [this](int c, int r, int nc, int nr, bool& cancel) {
            Rec("LeaveCell", c, r, nc, nr);
            cancel = refuseLeave;
        };
        sps.ButtonClicked += [this](int c, int r, int down) {
            Rec("ButtonClicked", c, r);
            EXPECT_EQ(down, 0);
            // The pressed button's row is the active row by now.
            EXPECT_EQ(sps.ActiveRow(), r);
        };
    }
    Spread sps{this, "sps", {0, 0, 8000, 4000}};
    TextBox Txt{this, "Txt", {0, 4100, 2000, 300}};

    void Rec(const char* e, int c, int r, int nc = -9, int nr = -9) {
        std::string s = std::string(e) + " " + std::to_string(c) + "," + std::to_string(r);
        if (nc != -9) s += "->" + std::to_string(nc) + "," + std::to_string(nr);
        log.push_back(s);
    }
    std::vector<std::string> log;
    bool refuseLeave = false;
};

class SpreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = &headless::Install();
        f = std::make_unique<Sheet>();
        f->Show();
    }
    void Fill(int rows) {
        g().SetMaxRows(rows);
        for (int r = 1; r <= rows; ++r) {
            g().SetText(1, r, "G" + std::to_string(r));
            g().SetText(2, r, "name" + std::to_string(r));
            g().SetText(3, r, std::to_string(r));
        }
        f->log.clear();
    }
    Spread& g() { return f->sps; }
    headless::Headless* ui = nullptr;
    std::unique_ptr<Sheet> f;
};

TEST_F(SpreadTest, HeadersRowsAndColumns) {
    EXPECT_EQ(g().MaxCols(), 4);
    EXPECT_EQ(g().MaxRows(), 0);
    EXPECT_EQ(g().GetText(2, 0), "상품명");
    g().SetMaxCols(5);
    EXPECT_EQ(g().GetText(5, 0), "E");  // a column without a header of its own
    g().SetMaxRows(3);
    EXPECT_EQ(g().GetText(0, 2), "2");  // row headers number the rows
    g().SetText(0, 2, "*");
    EXPECT_EQ(g().GetText(0, 2), "*");
    // Writing outside the grid does nothing; reading answers "".
    g().SetText(1, 4, "x");
    EXPECT_EQ(g().GetText(1, 4), "");
    EXPECT_EQ(g().MaxRows(), 3);
    // Setting MaxRows 0 empties it; the header row stays.
    g().SetText(1, 1, "data");
    g().SetMaxRows(0);
    g().SetMaxRows(1);
    EXPECT_EQ(g().GetText(1, 1), "");
    EXPECT_EQ(g().GetText(1, 0), "상품코드");
    EXPECT_EQ(g().ColHeaderRows(), 1);
}

TEST_F(SpreadTest, LastRowWithDataDiffersFromTheRowCount) {
    g().SetMaxRows(10);
    EXPECT_EQ(g().DataRowCnt(), 0);
    g().SetText(2, 4, "x");
    g().SetCellTag(0, 7, "I");  // a hidden value is not data
    g().SetText(0, 8, "*");     // nor is a row header
    EXPECT_EQ(g().DataRowCnt(), 4);
    EXPECT_EQ(g().DataColCnt(), 2);
    EXPECT_EQ(g().MaxRows(), 10);
}

TEST_F(SpreadTest, TextAndHiddenValueThroughTheCursorAndDirectly) {
    g().SetMaxRows(2);
    g().SetRow(2);
    g().SetCol(1);
    g().SetText("8801234567890");
    g().SetCellTag("II");
    EXPECT_EQ(g().GetText(1, 2), "8801234567890");
    EXPECT_EQ(g().GetCellTag(1, 2), "II");
    g().SetCellTag(0, 1, "UU");
    g().SetRow(1);
    g().SetCol(0);
    EXPECT_EQ(g().CellTag(), "UU");
    EXPECT_EQ(g().Text(), "1");
}

// The change count grows with every change to the cells or rows, so that
// what a caller worked out from them is worked out again; reading the grid
// and moving about in it leave it as it is.
TEST_F(SpreadTest, TheChangeCountGrowsWithEveryChangeOfCellsOrRowsOnly) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    std::string scratch;
    const Case cases[] = {
        {"a text", [&] { g().SetText(2, 1, "배"); }, true},
        {"a text through the cursor", [&] { g().SetRow(2); g().SetCol(1); g().SetText("G9"); }, true},
        {"a number", [&] { g().SetNumber(4, 2, 12.5); }, true},
        {"a number cell", [&] { g().SetNumberCell(4, 3, 7, 0, true); }, true},
        {"a hidden value", [&] { g().SetCellTag(0, 1, "D"); }, true},
        {"hidden values of a row", [&] { g().SetCellTag(-1, 2, "UU"); }, true},
        {"a look of a cell", [&] { g().SetRow(1); g().SetCol(2); g().SetFontBold(true); }, true},
        {"a column's cell type", [&] { g().SetRow(-1); g().SetCol(4); g().SetTypeFloatDecimalPlaces(1); }, true},
        {"a row added", [&] { g().SetMaxRows(g().MaxRows() + 1); }, true},
        {"a row put in", [&] { g().InsertRows(1, 1); }, true},
        {"a row taken out", [&] { g().DeleteRows(1, 1); }, true},
        {"a list written", [&] { Spread::CellWriter w(g()); w.Text(1, 1, "G1", true); }, true},
        {"the user's edit", [&] { user::EditCell(g(), 2, 2, "감"); }, true},
        {"the grid emptied", [&] { g().SetMaxRows(0); }, true},
        {"rows back", [&] { Fill(3); }, true},
        {"texts read", [&] { (void)g().GetText(2, 1); (void)g().GetText(4, 2, scratch); (void)g().GetCellTag(0, 1); }, false},
        {"looks read", [&] { (void)g().Resolved(3, 2); (void)g().DataRowCnt(); }, false},
        {"the active cell moved", [&] { g().SetActiveCell(2, 3); }, false},
        {"a row selected", [&] { g().SetRowSelected(2, true); }, false},
    };
    Fill(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = g().Changes();
        c.act();
        if (c.changes)
            EXPECT_GT(g().Changes(), before);
        else
            EXPECT_EQ(g().Changes(), before);
    }
}

TEST_F(SpreadTest, NumberCellsFormatAndRefuseWhatIsNoNumber) {
    g().SetMaxRows(1);
    struct Case {
        int col;
        std::string in, text, value;
    };
    for (const auto& c : std::vector<Case>{
             {4, "1234567.891", "1,234,567.89", "1234567.89"},
             {4, "-1,500", "-1,500.00", "-1500"},
             {4, "500.5", "500.50", "500.5"},
             {4, "", "", ""},
             {4, "12abc", "", ""},
             {4, "0x10", "", ""},
             {4, "1e3", "", ""},
             {4, "-.5", "-0.50", "-0.5"},
             {3, "12", "12", "12"},
             {3, "2.5", "3", "3"},  // no decimals
             {3, "1000", "", ""},   // beyond the maximum of the column
             {3, "-999", "-999", "-999"},
             {1, "007", "007", "007"},  // a text cell keeps what it is given
         }) {
        g().SetText(c.col, 1, c.in);
        EXPECT_EQ(g().GetText(c.col, 1), c.text) << c.in;
        EXPECT_EQ(g().GetValue(c.col, 1), c.value) << c.in;
    }
    g().SetNumber(4, 1, 1001.0 * 0.5);
    EXPECT_EQ(g().GetText(4, 1), "500.50");
    EXPECT_DOUBLE_EQ(g().GetNumber(4, 1), 500.5);
    // A percent cell.
    g().SetRow(1);
    g().SetCol(2);
    g().SetCellType(CellType::Percent);
    g().SetTypeFloatDecimalPlaces(0);
    g().SetText(2, 1, "15");
    EXPECT_EQ(g().GetText(2, 1), "15%");
    g().SetText(2, 1, "20%");
    EXPECT_EQ(g().GetValue(2, 1), "20");
}

TEST_F(SpreadTest, ColumnSettingsReachRowsAddedLaterAndTheLastSettingWins) {
    g().SetRow(-1);
    g().SetCol(2);
    g().SetLock(true);
    g().SetCellForeColor(vbRed);
    g().SetMaxRows(3);  // rows added after the column was locked
    EXPECT_TRUE(g().Resolved(2, 3).lock);
    EXPECT_EQ(g().Resolved(2, 3).fore, vbRed);
    EXPECT_FALSE(g().Resolved(1, 3).lock);
    // A cell setting after the column's wins for that cell...
    g().SetRow(2);
    g().SetCol(2);
    g().SetLock(false);
    EXPECT_FALSE(g().Resolved(2, 2).lock);
    // ...and a row setting made later wins over both.
    g().SetRow(2);
    g().SetCol(-1);
    g().SetLock(true);
    g().SetCellBackColor(RGB(223, 242, 252));
    EXPECT_TRUE(g().Resolved(2, 2).lock);
    EXPECT_EQ(g().Resolved(4, 2).back, RGB(223, 242, 252));
    // The sheet's font reaches every cell, the headers too.
    g().SetRow(-1);
    g().SetCol(-1);
    g().SetFontName("돋움");
    EXPECT_EQ(g().Resolved(3, 1).font.Name, "돋움");
    EXPECT_EQ(g().Resolved(3, 0).font.Name, "돋움");
    // Per-cell font.
    g().SetRow(1);
    g().SetCol(1);
    g().SetFontBold(true);
    g().SetFontUnderline(true);
    g().SetFontSize(11);
    EXPECT_TRUE(g().FontBold());
    EXPECT_TRUE(g().Resolved(1, 1).font.Underline);
    EXPECT_EQ(g().Resolved(1, 1).font.Size, 11);
    EXPECT_FALSE(g().Resolved(1, 2).font.Bold);
}

TEST_F(SpreadTest, HeaderColoursComeFromTheSheetsShadowColours) {
    g().SetMaxRows(1);
    g().SetShadowColor(RGB(223, 242, 252));
    g().SetShadowDark(RGB(211, 214, 222));
    g().SetShadowText(0x800000);
    g().SetGridColor(RGB(211, 214, 222));
    g().SetGrayAreaBackColor(0xFDF6F2);
    g().SetRetainSelBlock(true);
    g().SetScrollBarExtMode(true);
    // A sheet-wide colour does not paint the headers.
    g().SetRow(-1);
    g().SetCol(-1);
    g().SetCellForeColor(vbBlue);
    EXPECT_EQ(g().Resolved(1, 0).fore, 0x800000u);
    EXPECT_EQ(g().Resolved(0, 1).back, RGB(223, 242, 252));
    EXPECT_EQ(g().Resolved(1, 1).fore, vbBlue);
    g().SetRow(0);
    g().SetCol(2);
    g().SetFontUnderline(true);
    EXPECT_TRUE(g().Resolved(2, 0).font.Underline);
    EXPECT_EQ(g().ShadowDark(), RGB(211, 214, 222));
    EXPECT_EQ(g().GridColor(), RGB(211, 214, 222));
    EXPECT_EQ(g().GrayAreaBackColor(), 0xFDF6F2u);
    EXPECT_TRUE(g().RetainSelBlock());
    EXPECT_TRUE(g().ScrollBarExtMode());
}

TEST_F(SpreadTest, WidthsHeightsAndHiddenColumns) {
    g().SetColWidth(1, 16.62);
    EXPECT_DOUBLE_EQ(g().ColWidth(1), 16.62);
    g().SetColHidden(4, true);
    EXPECT_TRUE(g().ColHidden(4));
    EXPECT_FALSE(g().ColHidden(3));
    g().SetMaxRows(3);
    g().SetRowHeight(-1, 23.8);
    g().SetRowHeight(2, 25);
    EXPECT_DOUBLE_EQ(g().RowHeight(1), 23.8);
    EXPECT_DOUBLE_EQ(g().RowHeight(2), 25);
    g().SetRowHeight(0, 27.4);
    EXPECT_DOUBLE_EQ(g().RowHeight(0), 27.4);
    g().SetText(2, 3, "상품명이긴것");  // 6 Korean characters: 12 units
    EXPECT_DOUBLE_EQ(g().MaxTextColWidth(2), 12);
}

// The width a column needs: its widest shown text (header included), in
// the font each cell shows it in; rows dropped or moved take their texts.
TEST_F(SpreadTest, TheWidestTextOfAColumnFollowsTextsNumbersLooksAndDeletes) {
    Spread& s = g();
    s.SetMaxRows(6);
    s.SetText(1, 1, "ABC");
    s.SetText(1, 2, "상품");
    s.SetText(1, 4, "ABCDEFGHIJ");
    s.SetRow(4);
    s.SetCol(1);
    s.SetFontBold(true);
    s.SetText(1, 5, "12345");
    s.SetRow(5);
    s.SetCol(-1);
    s.SetFontSize(18);
    s.SetRow(-1);
    s.SetCol(2);
    s.SetFontBold(true);
    s.SetText(2, 1, "x");
    s.SetNumber(3, 1, 12);
    s.SetNumber(3, 2, -5);
    s.SetNumber(3, 3, 1000);  // out of the column's range: empty
    s.SetText(4, 2, "1234567.891");
    s.SetRow(2);
    s.SetCol(4);
    s.SetCellType(CellType::Edit);
    s.SetText(4, 3, "1234567.891");
    struct Case {
        const char* when;
        std::function<void()> change;
        std::vector<double> widths;  // columns 1..4
    };
    const std::vector<Case> cases = {
        {"filled", [] {}, {11, 6.6000000000000005, 4, 12}},
        {"a row deleted", [&] { s.DeleteRows(4, 1); }, {10, 6.6000000000000005, 4, 12}},
        {"a text shortened", [&] { s.SetText(1, 4, "1"); }, {8, 6.6000000000000005, 4, 12}},
        {"the sheet's size set last", [&] {
             s.SetRow(-1);
             s.SetCol(-1);
             s.SetFontSize(18);
         }, {16, 13.200000000000001, 8, 24}},
        {"rows dropped", [&] { s.SetMaxRows(0); }, {16, 13.200000000000001, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        c.change();
        for (int col = 1; col <= 4; ++col) EXPECT_DOUBLE_EQ(s.MaxTextColWidth(col), c.widths[static_cast<size_t>(col - 1)]) << col;
    }
}

TEST_F(SpreadTest, EqualAdjacentCellsMerge) {
    g().SetMaxRows(6);
    const char* brand[] = {"", "A", "A", "A", "B", "B", "C"};
    const char* item[] = {"", "x", "x", "y", "y", "y", "y"};
    for (int r = 1; r <= 6; ++r) {
        g().SetText(1, r, brand[r]);
        g().SetText(2, r, item[r]);
    }
    EXPECT_EQ(g().MergedRows(1, 2), std::make_pair(2, 2));  // no merge setting yet
    g().SetColMerge(1, MergeAlways);
    g().SetColMerge(2, MergeRestricted);
    EXPECT_EQ(g().MergedRows(1, 2), std::make_pair(1, 3));
    EXPECT_EQ(g().MergedRows(1, 6), std::make_pair(6, 6));
    // Column 2 merges only inside column 1's merged cells: rows 4 and 5 have
    // the same item but row 3 belongs to brand A and rows 4..5 to B.
    EXPECT_EQ(g().MergedRows(2, 1), std::make_pair(1, 2));
    EXPECT_EQ(g().MergedRows(2, 3), std::make_pair(3, 3));
    EXPECT_EQ(g().MergedRows(2, 4), std::make_pair(4, 5));
    EXPECT_EQ(g().MergedRows(2, 6), std::make_pair(6, 6));
    EXPECT_EQ(g().ColMerge(2), MergeRestricted);
}

TEST_F(SpreadTest, ActiveCellAndLeaveCell) {
    EXPECT_EQ(g().ActiveRow(), 0);  // no rows: no active row
    Fill(3);
    EXPECT_EQ(g().ActiveRow(), 1);
    EXPECT_EQ(g().ActiveCol(), 1);
    g().SetActiveCell(2, 3);
    EXPECT_EQ(f->log, (std::vector<std::string>{"LeaveCell 1,1->2,3"}));
    EXPECT_EQ(g().ActiveRow(), 3);
    g().SetActiveCell(9, 9);  // outside: ignored
    EXPECT_EQ(g().ActiveCol(), 2);
    f->refuseLeave = true;
    user::ClickCell(g(), 1, 1);
    EXPECT_EQ(g().ActiveRow(), 3);
    EXPECT_EQ(f->log.back(), "LeaveCell 2,3->1,1");  // no Click after a refused move
    f->refuseLeave = false;
    // Removing rows below the active cell moves it up.
    g().SetMaxRows(2);
    EXPECT_EQ(g().ActiveRow(), 2);
}

TEST_F(SpreadTest, ClicksAndDoubleClicksCarryTheCell) {
    Fill(3);
    user::ClickCell(g(), 2, 2);
    user::DblClickCell(g(), 3, 2);
    user::ClickCell(g(), 2, 0);  // a header
    EXPECT_EQ(f->log, (std::vector<std::string>{"LeaveCell 1,1->2,2", "Click 2,2", "LeaveCell 2,2->3,2", "Click 3,2",
                                                "DblClick 3,2", "Click 2,0"}));
    EXPECT_EQ(f->ActiveControl(), &g());
}

TEST_F(SpreadTest, SelectionModes) {
    Fill(6);
    g().SetOperationMode(OperationModeExtended);
    user::ClickCell(g(), 1, 2);
    user::ClickCell(g(), 1, 4, vbShiftMask);
    EXPECT_EQ(g().SelectedRows(), (std::vector<int>{2, 3, 4}));
    user::ClickCell(g(), 1, 6, vbCtrlMask);
    user::ClickCell(g(), 1, 3, vbCtrlMask);
    EXPECT_EQ(g().SelectedRows(), (std::vector<int>{2, 4, 6}));
    EXPECT_TRUE(g().IsRowSelected(6));
    EXPECT_FALSE(g().IsRowSelected(3));
    user::ClickCell(g(), 1, 5);
    EXPECT_EQ(g().SelectedRows(), (std::vector<int>{5}));
    // Shift and the arrow keys extend from the anchor.
    user::Press(vbKeyDown, vbShiftMask);
    EXPECT_EQ(g().SelectedRows(), (std::vector<int>{5, 6}));

    g().SetOperationMode(OperationModeMulti);
    g().ClearSelection();
    user::ClickCell(g(), 1, 1);
    user::ClickCell(g(), 1, 3);
    user::ClickCell(g(), 1, 1);
    EXPECT_EQ(g().SelectedRows(), (std::vector<int>{3}));

    g().SetOperationMode(OperationModeSingle);
    user::ClickCell(g(), 1, 2);
    EXPECT_EQ(g().SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(g().SelectedRowCount(), 1);
    g().SetRowSelected(4, true);
    EXPECT_TRUE(g().IsRowSelected(4));
}

TEST_F(SpreadTest, InsertAndDeleteRowsKeepTheRowCount) {
    Fill(4);
    g().SetCellTag(0, 3, "D");
    g().SetRowSelected(3, true);
    g().DeleteRows(3, 1);
    EXPECT_EQ(g().MaxRows(), 4);  // the caller lowers it
    EXPECT_EQ(g().GetText(1, 3), "G4");
    EXPECT_EQ(g().GetCellTag(0, 3), "");
    EXPECT_EQ(g().GetText(1, 4), "");
    EXPECT_FALSE(g().IsRowSelected(3));
    EXPECT_EQ(g().DataRowCnt(), 3);
    g().SetMaxRows(3);

    g().SetMaxRows(4);
    g().InsertRows(2, 1);
    EXPECT_EQ(g().GetText(1, 1), "G1");
    EXPECT_EQ(g().GetText(1, 2), "");
    EXPECT_EQ(g().GetText(1, 3), "G2");
    EXPECT_EQ(g().GetText(1, 4), "G4");
    g().InsertRows(1, 1);  // the last row falls off
    EXPECT_EQ(g().GetText(1, 4), "G2");
    g().DeleteRows(9, 1);  // outside: nothing
    EXPECT_EQ(g().MaxRows(), 4);
}

TEST_F(SpreadTest, UserEditingFiresChangeAndRespectsLocksAndTypes) {
    Fill(2);
    g().SetCellLock(1, 1, true);
    user::ClickCell(g(), 2, 1);
    user::Type("새이름");
    EXPECT_TRUE(g().Editing());
    EXPECT_EQ(g().EditText(), "새이름");
    EXPECT_EQ(g().GetText(2, 1), "name1");  // not yet committed
    user::Press(vbKeyReturn);
    EXPECT_EQ(g().GetText(2, 1), "새이름");
    EXPECT_EQ(f->log.back(), "Change 2,1");
    // Number cells take digits only; moving away commits.
    user::ClickCell(g(), 3, 2);
    user::Type("4x2");
    user::Press(vbKeyUp);
    EXPECT_EQ(g().GetText(3, 2), "42");
    // A locked cell is not edited.
    user::ClickCell(g(), 1, 1);
    f->log.clear();
    user::Type("zz");
    EXPECT_EQ(g().GetText(1, 1), "G1");
    EXPECT_TRUE(f->log.empty());
    EXPECT_THROW(user::EditCell(g(), 1, 1, "x"), UnexpectedUi);
    user::EditCell(g(), 2, 2, "name2");  // same text: no Change
    user::EditCell(g(), 2, 2, "other");
    EXPECT_EQ(f->log.back(), "Change 2,2");
    // Escape drops an edit; losing the focus commits one.
    user::ClickCell(g(), 2, 1);
    user::Type("x");
    user::Press(vbKeyEscape);
    EXPECT_EQ(g().GetText(2, 1), "새이름");
    user::Type("y");
    user::Click(f->Txt);
    EXPECT_EQ(g().GetText(2, 1), "y");
    // Only the normal mode edits cells.
    g().SetOperationMode(OperationModeReadOnly);
    EXPECT_FALSE(g().CanEdit(2, 1));
}

TEST_F(SpreadTest, TheGridReturnsToItsDesignWhenTheFormUnloads) {
    Fill(3);
    g().SetColHidden(2, true);
    g().SetOperationMode(OperationModeMulti);
    f->Unload();
    EXPECT_EQ(g().MaxRows(), 0);
    EXPECT_FALSE(g().ColHidden(2));
    EXPECT_EQ(g().OperationMode(), OperationModeNormal);
    EXPECT_EQ(g().GetText(2, 0), "상품명");
    EXPECT_EQ(g().Resolved(4, 1).decimals, 2);
}

TEST_F(SpreadTest, ButtonCellsArePressedByClickOrSpaceAndMakeTheirRowActive) {
    // A list with a reprint button in its last column.
    g().SetMaxCols(5);
    g().SetRow(-1);
    g().SetCol(5);
    g().SetCellType(CellType::Button);
    g().SetTypeButtonText("재발행");
    Fill(3);
    EXPECT_EQ(g().GetText(5, 2), "재발행");  // the caption shows
    EXPECT_EQ(g().GetValue(5, 2), "");
    EXPECT_EQ(g().DataRowCnt(), 3);  // a caption is no data
    EXPECT_EQ(g().Resolved(5, 1).buttonText, "재발행");
    EXPECT_FALSE(g().CanEdit(5, 1));
    EXPECT_TRUE(g().CanPress(5, 1));
    EXPECT_FALSE(g().CanPress(4, 1));

    user::ClickCell(g(), 5, 3);
    EXPECT_EQ(f->log, (std::vector<std::string>{"LeaveCell 1,1->5,3", "Click 5,3", "ButtonClicked 5,3"}));
    // A click on another cell presses nothing; the space bar presses the
    // button of the active cell; typing does not edit it.
    f->log.clear();
    user::ClickCell(g(), 2, 2);
    user::Press(vbKeyRight);
    user::Press(vbKeyRight);
    user::Press(vbKeyRight);
    f->log.clear();
    user::Press(vbKeySpace);
    user::Type("x");
    EXPECT_EQ(f->log, (std::vector<std::string>{"ButtonClicked 5,2"}));
    EXPECT_FALSE(g().Editing());
    // A locked button, or one whose move was refused, is not pressed.
    g().SetCellLock(5, 1, true);
    f->log.clear();
    user::ClickCell(g(), 5, 1);
    EXPECT_EQ(f->log, (std::vector<std::string>{"LeaveCell 5,2->5,1", "Click 5,1"}));
    f->refuseLeave = true;
    f->log.clear();
    user::ClickCell(g(), 5, 3);
    EXPECT_EQ(f->log, (std::vector<std::string>{"LeaveCell 5,1->5,3"}));
}

TEST_F(SpreadTest, EmptyingTheGridPutsTheActiveCellBackOnTheFirstRow) {
    // A list whose LeaveCell loads the details of the row moved to: after a
    // new search every row but the first must be a move again.
    Fill(5);
    user::ClickCell(g(), 2, 5);
    EXPECT_EQ(g().ActiveRow(), 5);
    g().SetMaxRows(0);
    EXPECT_EQ(g().ActiveRow(), 0);
    Fill(5);
    EXPECT_EQ(g().ActiveRow(), 1);
    EXPECT_EQ(g().ActiveCol(), 2);
    user::ClickCell(g(), 2, 5);
    EXPECT_EQ(f->log, (std::vector<std::string>{"LeaveCell 2,1->2,5", "Click 2,5"}));
    // Shrinking below the active row moves it to the new last row and keeps
    // it there when rows are added again; the cursor is not touched.
    g().SetRow(4);
    g().SetCol(3);
    g().SetMaxRows(3);
    g().SetMaxRows(6);
    EXPECT_EQ(g().ActiveRow(), 3);
    EXPECT_EQ(g().Row(), 4);
    EXPECT_EQ(g().Col(), 3);
    // The same for columns.
    g().SetMaxCols(1);
    EXPECT_EQ(g().ActiveCol(), 1);
}

TEST_F(SpreadTest, ARowHeaderClickSelectsItsRow) {
    Fill(6);
    g().SetOperationMode(OperationModeExtended);
    user::ClickCell(g(), 3, 1);
    f->log.clear();
    user::ClickCell(g(), 0, 3);
    EXPECT_EQ(f->log, (std::vector<std::string>{"LeaveCell 3,1->3,3", "Click 0,3"}));
    EXPECT_EQ(g().ActiveRow(), 3);
    EXPECT_EQ(g().ActiveCol(), 3);
    user::ClickCell(g(), 0, 5, vbShiftMask);
    EXPECT_EQ(g().SelectedRows(), (std::vector<int>{3, 4, 5}));
    user::ClickCell(g(), 0, 4, vbCtrlMask);
    EXPECT_EQ(g().SelectedRows(), (std::vector<int>{3, 5}));
    // The header row itself only clicks; a header past the last row nothing.
    f->log.clear();
    user::ClickCell(g(), 0, 0);
    user::ClickCell(g(), 0, 9);
    EXPECT_EQ(f->log, (std::vector<std::string>{"Click 0,0"}));
    EXPECT_EQ(g().ActiveRow(), 4);
}

TEST_F(SpreadTest, EditModeFromCodeEndsOrStartsAnEdit) {
    // Enter in a grid whose handler checks the typed name: the handler ends
    // the edit first and reads what was typed.
    Fill(2);
    std::string seen;
    g().KeyDown += [&](int& key, int) {
        if (key != vbKeyReturn) return;
        g().SetEditMode(false);
        seen = g().GetText(2, g().ActiveRow());
    };
    user::ClickCell(g(), 2, 2);
    user::Type("골드");
    EXPECT_TRUE(g().EditMode());
    user::Press(vbKeyReturn);
    EXPECT_EQ(seen, "골드");
    EXPECT_FALSE(g().EditMode());
    EXPECT_EQ(f->log.back(), "Change 2,2");
    // Starting an edit takes the cell's value; a locked cell is not edited.
    g().SetNumber(4, 2, 1500);
    user::ClickCell(g(), 4, 2);
    g().SetEditMode(true);
    EXPECT_EQ(g().EditText(), "1500");
    user::Type("0");
    g().SetEditMode(false);
    EXPECT_EQ(g().GetText(4, 2), "15,000.00");
    g().SetCellLock(1, 2, true);
    user::ClickCell(g(), 1, 2);
    g().SetEditMode(true);
    EXPECT_FALSE(g().EditMode());
}

}  // namespace

TEST_F(SpreadTest, ARowWideLookEqualsTheSameLookOnEachOfItsCells) {
    Fill(2);
    // Row 1 styled cell by cell, row 2 in one row-wide setting.
    for (int c = 1; c <= 4; ++c) {
        g().SetCellLock(c, 1, true);
        g().SetRow(1);
        g().SetCol(c);
        g().SetCellBackColor(RGB(224, 224, 224));
    }
    g().SetRow(2);
    g().SetCol(-1);
    g().SetLock(true);
    g().SetCellBackColor(RGB(224, 224, 224));
    auto same = [&](const char* when) {
        for (int c = 0; c <= 4; ++c) {
            const CellStyle a = g().Resolved(c, 1), b = g().Resolved(c, 2);
            EXPECT_EQ(a.lock, b.lock) << when << " col " << c;
            EXPECT_EQ(a.back, b.back) << when << " col " << c;
            EXPECT_EQ(a.fore, b.fore) << when << " col " << c;
        }
    };
    same("styled");
    EXPECT_TRUE(g().Resolved(3, 2).lock);
    // A column setting made afterwards wins over both alike.
    g().SetRow(-1);
    g().SetCol(3);
    g().SetLock(false);
    g().SetCellBackColor(RGB(255, 0, 0));
    same("column set later");
    EXPECT_FALSE(g().Resolved(3, 2).lock);
    EXPECT_EQ(g().Resolved(3, 1).back, RGB(255, 0, 0));
}

TEST_F(SpreadTest, TextsFollowTheNumberSettingsMadeLastAtAnyLevel) {
    g().SetMaxRows(3);
    // Column 3 holds whole numbers up to 999 and column 4 amounts (set by
    // the form); rows and cells then override in turn.
    g().SetRow(2);
    g().SetCol(-1);
    g().SetCellType(CellType::Edit);  // row 2: plain texts everywhere
    g().SetRow(3);
    g().SetCol(4);
    g().SetTypeFloatDecimalPlaces(1);  // one cell: one decimal, still separated
    g().SetTypeFloatMax(99);
    struct Case {
        int col, row;
        std::string in, text, value;
    };
    for (const auto& c : std::vector<Case>{
             {3, 1, "12.4", "12", "12"},
             {3, 2, "12.4", "12.4", "12.4"},
             {4, 2, "abc", "abc", "abc"},
             {4, 1, "1234.5", "1,234.50", "1234.5"},
             {4, 3, "12.34", "12.3", "12.3"},
             {4, 3, "150", "", ""},  // beyond the cell's own maximum
             {3, 3, "7", "7", "7"},
         }) {
        g().SetText(c.col, c.row, c.in);
        EXPECT_EQ(g().GetText(c.col, c.row), c.text) << c.col << "," << c.row << " " << c.in;
        EXPECT_EQ(g().GetValue(c.col, c.row), c.value) << c.col << "," << c.row << " " << c.in;
        EXPECT_EQ(g().Resolved(c.col, c.row).type == CellType::Number, c.row != 2) << c.col << "," << c.row;
    }
    // The column typed again afterwards: row 2's column 3 is a number cell
    // once more, with the column's own decimals.
    g().SetRow(-1);
    g().SetCol(3);
    g().SetCellType(CellType::Number);
    g().SetText(3, 2, "5.4");
    EXPECT_EQ(g().GetText(3, 2), "5");
}

namespace {

// Cell (2,1)'s look, field by field, as the test below checks it.
std::string LookOf(const CellStyle& s) {
    return std::to_string(s.lock) + "|" + std::to_string(s.fore) + "|" + std::to_string(s.back) + "|" + s.font.Name +
           "|" + std::to_string(s.font.Size) + "|" + std::to_string(s.font.Bold) + std::to_string(s.font.Italic) +
           std::to_string(s.font.Underline) + "|" + std::to_string(static_cast<int>(s.type)) + "|" +
           std::to_string(s.maxEditLen) + "|" + std::to_string(s.floatMin) + "|" + std::to_string(s.floatMax) + "|" +
           std::to_string(s.decimals) + "|" + std::to_string(s.separator) + "|" + std::to_string(s.hAlign) + "|" +
           s.buttonText;
}

}  // namespace

// A cell and a row given many looks one after another, a column and the sheet
// given others in between: each look is the one set last at any level, after
// as many settings on one cell or row as the code makes, and it moves with
// its row and comes back with the design.
TEST_F(SpreadTest, EveryLookOfACellOrRowIsTheOneSetLastAtAnyLevel) {
    Fill(3);
    struct Step {
        int col, row;
        std::function<void(Spread&)> set;
    };
    const std::vector<Step> steps = {
        {2, 1, [](Spread& s) { s.SetLock(true); }},
        {2, 1, [](Spread& s) { s.SetFontBold(true); }},
        {-1, 1, [](Spread& s) { s.SetCellForeColor(RGB(1, 2, 3)); }},
        {2, 1, [](Spread& s) { s.SetCellType(CellType::Number); }},
        {2, -1, [](Spread& s) { s.SetFontBold(false); }},
        {2, 1, [](Spread& s) { s.SetTypeFloatDecimalPlaces(1); }},
        {2, 1, [](Spread& s) { s.SetTypeFloatSeparator(true); }},
        {-1, 1, [](Spread& s) { s.SetFontUnderline(true); }},
        {-1, 1, [](Spread& s) { s.SetTypeHAlign(TypeHAlignCenter); }},
        {-1, 1, [](Spread& s) { s.SetCellBackColor(RGB(9, 9, 9)); }},
        {-1, 1, [](Spread& s) { s.SetTypeMaxEditLen(7); }},
        {-1, 1, [](Spread& s) { s.SetFontName("굴림"); }},
        {2, 1, [](Spread& s) { s.SetCellForeColor(RGB(4, 5, 6)); }},
        {2, 1, [](Spread& s) { s.SetTypeFloatMin(-5); }},
        {-1, -1, [](Spread& s) { s.SetTypeFloatMax(50); }},
        {2, 1, [](Spread& s) { s.SetFontSize(11); }},
        {2, 1, [](Spread& s) { s.SetTypeButtonText("눌러"); }},
        {2, -1, [](Spread& s) { s.SetCellBackColor(RGB(7, 7, 7)); }},
        {2, 1, [](Spread& s) { s.SetFontItalic(true); }},
        {2, 1, [](Spread& s) { s.SetLock(false); }},
    };
    // What each step leaves, built field by field the plain way.
    CellStyle want;
    want.font = g().Font();
    const std::vector<std::function<void(CellStyle&)>> effects = {
        [](CellStyle& s) { s.lock = true; },
        [](CellStyle& s) { s.font.Bold = true; },
        [](CellStyle& s) { s.fore = RGB(1, 2, 3); },
        [](CellStyle& s) {
            s.type = CellType::Number;
            s.hAlign = TypeHAlignRight;
        },
        [](CellStyle& s) { s.font.Bold = false; },
        [](CellStyle& s) { s.decimals = 1; },
        [](CellStyle& s) { s.separator = true; },
        [](CellStyle& s) { s.font.Underline = true; },
        [](CellStyle& s) { s.hAlign = TypeHAlignCenter; },
        [](CellStyle& s) { s.back = RGB(9, 9, 9); },
        [](CellStyle& s) { s.maxEditLen = 7; },
        [](CellStyle& s) { s.font.Name = "굴림"; },
        [](CellStyle& s) { s.fore = RGB(4, 5, 6); },
        [](CellStyle& s) { s.floatMin = -5; },
        [](CellStyle& s) { s.floatMax = 50; },
        [](CellStyle& s) { s.font.Size = 11; },
        [](CellStyle& s) { s.buttonText = "눌러"; },
        [](CellStyle& s) { s.back = RGB(7, 7, 7); },
        [](CellStyle& s) { s.font.Italic = true; },
        [](CellStyle& s) { s.lock = false; },
    };
    ASSERT_EQ(steps.size(), effects.size());
    const std::string plain = LookOf(g().Resolved(2, 2));
    for (size_t i = 0; i < steps.size(); ++i) {
        g().SetCol(steps[i].col);
        g().SetRow(steps[i].row);
        steps[i].set(g());
        effects[i](want);
        ASSERT_EQ(LookOf(g().Resolved(2, 1)), LookOf(want)) << "after step " << i;
        // Whether the cell takes typing and the text it shows, as its look has them.
        EXPECT_EQ(g().CanEdit(2, 1), !want.lock && want.type != CellType::StaticText && want.type != CellType::Button)
            << "after step " << i;
        for (const char* in : {"", "1234.56", "abc"}) {
            g().SetText(2, 1, in);
            std::string scratch;
            EXPECT_EQ(g().GetText(2, 1, g().Resolved(2, 1), scratch), g().GetText(2, 1)) << "after step " << i;
        }
    }
    // Cell texts go in and come out through the number settings made last
    // (at most 50, one decimal).
    g().SetText(2, 1, "12.34");
    EXPECT_EQ(g().GetText(2, 1), "12.3");
    // The row moves down with its looks; the one inserted above has none.
    const std::string row1 = LookOf(g().Resolved(2, 1)), row1Col4 = LookOf(g().Resolved(4, 1));
    g().InsertRows(1, 1);
    EXPECT_EQ(LookOf(g().Resolved(2, 2)), row1);
    EXPECT_EQ(LookOf(g().Resolved(4, 2)), row1Col4);
    EXPECT_NE(LookOf(g().Resolved(2, 1)), row1);
    g().DeleteRows(1, 1);
    EXPECT_EQ(LookOf(g().Resolved(2, 1)), row1);
    EXPECT_EQ(g().GetText(2, 1), "12.3");
    // Emptied and grown again, the rows start plain.
    g().SetMaxRows(0);
    g().SetMaxRows(3);
    EXPECT_NE(LookOf(g().Resolved(2, 1)), row1);
    EXPECT_EQ(g().GetCellTag(2, 1), "");
    EXPECT_EQ(g().GetText(2, 1), "");
    // The design comes back when the form unloads.
    g().SetCellTag(1, 1, "tag");
    EXPECT_EQ(g().GetCellTag(1, 1), "tag");
    f->Unload();
    f->Show();
    g().SetMaxRows(2);
    EXPECT_EQ(LookOf(g().Resolved(2, 2)), plain);
    EXPECT_EQ(g().GetCellTag(1, 1), "");
}

// A number column is as wide as the texts its cells show, whatever digits a
// cell holds (some held as text before the column became a number column)
// and however the column shows numbers.
TEST_F(SpreadTest, ANumberColumnIsAsWideAsTheTextsItShows) {
    Spread& s = g();
    s.SetMaxRows(1);
    s.SetColHeaders({"", ""});
    const char* const held[] = {"0",   "-0",  "7",     "-12",    "1234",  "123456789012345", "-123456789012345",
                                "1234567890123456", "007", "+5", "1.5", "-0.25", "12a", "", " 12", "1,234", "-"};
    const CellType types[] = {CellType::Number, CellType::Percent};
    for (const char* text : held)
        for (CellType type : types)
            for (int decimals : {0, 2})
                for (bool separator : {false, true}) {
                    SCOPED_TRACE(std::string(text) + " type " + std::to_string(static_cast<int>(type)) + " decimals " +
                                 std::to_string(decimals) + " separator " + std::to_string(separator));
                    s.SetRow(-1);
                    s.SetCol(1);
                    s.SetCellType(CellType::Edit);
                    s.SetText(1, 1, text);
                    s.SetCellType(type);
                    s.SetTypeFloatDecimalPlaces(decimals);
                    s.SetTypeFloatSeparator(separator);
                    s.SetText(2, 1, s.GetText(1, 1));  // the same text in a text column
                    EXPECT_DOUBLE_EQ(s.MaxTextColWidth(1), s.MaxTextColWidth(2));
                }
}

// A number cell made in one step reads back as one made call by call.
TEST_F(SpreadTest, ANumberCellMadeInOneStepReadsBackAsOneMadeCallByCall) {
    Spread& s = g();
    s.SetMaxRows(2);
    for (double v : {0.0, -0.0, 12.0, -7.0, 1234.5, -0.5, 2.5, 1e15, 999999999999999.0, 1e20}) {
        for (int decimals : {0, 2})
            for (bool separator : {false, true}) {
                SCOPED_TRACE(std::to_string(v) + " " + std::to_string(decimals) + " " + std::to_string(separator));
                s.SetRow(1);
                s.SetCol(2);
                s.SetCellType(CellType::Number);
                s.SetTypeFloatDecimalPlaces(decimals);
                s.SetTypeFloatSeparator(separator);
                s.SetNumber(2, 1, v);
                s.SetNumberCell(2, 2, v, decimals, separator);
                EXPECT_EQ(s.GetText(2, 2), s.GetText(2, 1));
                EXPECT_EQ(s.GetValue(2, 2), s.GetValue(2, 1));
                EXPECT_DOUBLE_EQ(s.GetNumber(2, 2), s.GetNumber(2, 1));
                const CellStyle one = s.Resolved(2, 2), calls = s.Resolved(2, 1);
                EXPECT_EQ(one.type, calls.type);
                EXPECT_EQ(one.decimals, calls.decimals);
                EXPECT_EQ(one.separator, calls.separator);
                EXPECT_EQ(one.hAlign, calls.hAlign);
            }
    }
    s.SetNumberCell(2, 3, 5, 0, true);  // outside the grid: nothing
    s.SetNumberCell(-1, 1, 5, 0, true);
    EXPECT_EQ(s.MaxRows(), 2);
    EXPECT_EQ(s.GetText(1, 1), "");
}

// Rows and columns taken away and given again come back empty: no text,
// hidden value or look of the cells that were there before; the cells kept
// keep theirs.
TEST_F(SpreadTest, CellsGivenAgainAfterTheGridShrankAreEmpty) {
    Spread& s = g();
    auto fill = [&] {
        for (int r = 1; r <= s.MaxRows(); ++r)
            for (int c = 1; c <= s.MaxCols(); ++c) {
                s.SetText(c, r, "x");
                s.SetCellTag(c, r, "t");
                s.SetRow(r);
                s.SetCol(c);
                s.SetFontBold(true);
            }
    };
    auto emptyFrom = [&](int firstCol, int firstRow) {
        for (int r = firstRow; r <= s.MaxRows(); ++r)
            for (int c = firstCol; c <= s.MaxCols(); ++c) {
                SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
                EXPECT_EQ(s.GetValue(c, r), "");
                EXPECT_EQ(s.GetCellTag(c, r), "");
                EXPECT_FALSE(s.Resolved(c, r).font.Bold);
            }
    };
    s.SetMaxRows(5);
    fill();
    s.SetMaxRows(0);
    s.SetMaxCols(7);  // wider than before, no rows
    s.SetMaxRows(6);
    emptyFrom(1, 1);
    fill();
    s.SetMaxCols(3);  // narrower with rows kept
    EXPECT_EQ(s.GetText(2, 6), "x");
    s.SetMaxCols(8);
    emptyFrom(4, 1);
    EXPECT_EQ(s.GetCellTag(3, 6), "t");
    s.SetMaxRows(9);
    emptyFrom(1, 7);
    s.SetMaxCols(2);
    s.SetMaxRows(0);
    s.SetMaxCols(4);
    s.SetMaxRows(30);
    emptyFrom(1, 1);
}
