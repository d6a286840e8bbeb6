// What a screen filling a list reads back from the grid: number cells made in
// one step, locks set cell by cell through direct arguments, and the width a
// column needs when its cells and rows carry looks of their own, each set in
// every order against the same settings made the long way.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using namespace forms;

namespace {

class FillSheet : public Form {
public:
    explicit FillSheet(std::string name = "FillSheet") : Form(std::move(name), D().Caption("grid")) {
        sps.SetMaxCols(4);
        sps.SetRow(-1);
        sps.SetCol(3);
        sps.SetCellType(CellType::Number);
        sps.SetTypeFloatDecimalPlaces(0);
        sps.SetTypeFloatMin(-999);
        sps.SetTypeFloatMax(999);
    }
    Spread sps{this, "sps", {0, 0, 8000, 4000}};
};

class SpreadFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install();
        f = std::make_unique<FillSheet>();
        f->Show();
    }
    Spread& g() { return f->sps; }
    // A new sheet in `f` and its twin, both shown: one case of a table.
    std::unique_ptr<FillSheet> FreshTwins() {
        f = std::make_unique<FillSheet>();
        f->Show();
        auto twin = std::make_unique<FillSheet>("FillTwin");
        twin->Show();
        return twin;
    }
    std::unique_ptr<FillSheet> f;
};

// Every cell of two grids, headers included, reads back alike: its text,
// value, tag and looks.
void ExpectSameCells(Spread& s, Spread& t) {
    for (int row = 0; row <= s.MaxRows(); ++row)
        for (int col = 0; col <= s.MaxCols(); ++col) {
            SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
            EXPECT_EQ(s.GetText(col, row), t.GetText(col, row));
            EXPECT_EQ(s.GetValue(col, row), t.GetValue(col, row));
            EXPECT_EQ(s.GetCellTag(col, row), t.GetCellTag(col, row));
            const CellStyle a = s.Resolved(col, row), b = t.Resolved(col, row);
            EXPECT_EQ(a.lock, b.lock);
            EXPECT_EQ(a.type, b.type);
            EXPECT_EQ(a.decimals, b.decimals);
            EXPECT_EQ(a.separator, b.separator);
            EXPECT_EQ(a.hAlign, b.hAlign);
            EXPECT_TRUE(a.font == b.font);
        }
}

// A number cell made in one step keeps the range its column or row sets, and
// ends an edit going on in that cell, as the calls one by one do.
TEST_F(SpreadFillTest, ANumberCellMadeInOneStepKeepsTheRangeSetAroundItAndEndsAnEditThere) {
    Spread& s = g();
    s.SetMaxRows(4);
    // Rows 3 and 4 narrow the column's range further, set after it.
    for (int row : {3, 4}) {
        s.SetRow(row);
        s.SetCol(-1);
        s.SetTypeFloatMax(50);
    }
    // Rows 1 and 3 made in one step with an edit going on in the cell, rows 2
    // and 4 call by call.
    for (int row : {1, 3})
        for (double v : {5.0, 999.0, 1000.0, -999.0, -1000.0, 50.0, 51.0, -0.0, 12.5, 1e16})
            for (int decimals : {0, 1}) {
                SCOPED_TRACE("row " + std::to_string(row) + " v " + std::to_string(v) + " decimals " +
                             std::to_string(decimals));
                s.SetActiveCell(3, row);
                s.SetEditMode(true);
                ASSERT_TRUE(s.Editing());
                s.SetNumberCell(3, row, v, decimals, true);
                EXPECT_FALSE(s.Editing());
                s.SetRow(row + 1);
                s.SetCol(3);
                s.SetCellType(CellType::Number);
                s.SetTypeFloatDecimalPlaces(decimals);
                s.SetTypeFloatSeparator(true);
                s.SetNumber(3, row + 1, v);
                EXPECT_EQ(s.GetValue(3, row), s.GetValue(3, row + 1));
                EXPECT_EQ(s.GetText(3, row), s.GetText(3, row + 1));
                EXPECT_DOUBLE_EQ(s.GetNumber(3, row), s.GetNumber(3, row + 1));
            }
}

// A number outside the range that the cell, its row or its column sets (the
// one set last wins) leaves the cell empty, whichever way the cell is made.
TEST_F(SpreadFillTest, ANumberOutsideTheRangeOfItsCellRowOrColumnLeavesTheCellEmpty) {
    Spread& s = g();
    s.SetMaxRows(3);
    // Column 3 allows -999..999 (the sheet's design); row 2 narrows it to
    // ..100; cell (3,3) to 0.. and then ..500.
    s.SetRow(2);
    s.SetCol(-1);
    s.SetTypeFloatMax(100);
    s.SetRow(3);
    s.SetCol(3);
    s.SetTypeFloatMin(0);
    s.SetTypeFloatMax(500);
    struct Case {
        int row;
        double v;
        bool kept;
    };
    const Case cases[] = {{1, 999, true},  {1, 1000, false}, {1, -999, true},  {1, -1000, false},
                          {2, 100, true},  {2, 101, false},  {2, -999, true},  {3, 0, true},
                          {3, -1, false},  {3, 500, true},   {3, 501, false}};
    for (const Case& c : cases)
        for (bool oneStep : {true, false}) {
            SCOPED_TRACE("row " + std::to_string(c.row) + " v " + std::to_string(c.v) + (oneStep ? " one step" : ""));
            s.SetText(3, c.row, "7");
            if (oneStep) {
                s.SetNumberCell(3, c.row, c.v, 0, false);
            } else {
                s.SetNumber(3, c.row, c.v);
            }
            EXPECT_EQ(s.GetText(3, c.row).empty(), !c.kept);
        }
}

// A lock set on one cell by its arguments reads back as one set at the
// cursor on its twin, whatever was set before or after on its row, column
// or the sheet; outside the grid it sets nothing.
TEST_F(SpreadFillTest, ALockSetByArgumentsReadsBackAsOneSetAtTheCursor) {
    Spread& s = g();
    s.SetMaxRows(2);
    auto at = [&](int col, int row, bool on) {
        s.SetRow(row);
        s.SetCol(col);
        s.SetLock(on);
    };
    struct Case {
        const char* what;
        std::function<void(int)> before, after;  // given the twin cell's column (row 1)
    };
    const std::vector<Case> cases = {
        {"nothing else", [](int) {}, [](int) {}},
        {"the column unlocked before", [&](int col) { at(col, -1, false); }, [](int) {}},
        {"the column unlocked after", [](int) {}, [&](int col) { at(col, -1, false); }},
        {"the row unlocked after", [](int) {}, [&](int) { at(-1, 1, false); }},
        {"the sheet unlocked after", [](int) {}, [&](int) { at(-1, -1, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.SetMaxRows(0);
        s.SetMaxRows(2);
        at(-1, -1, false);
        c.before(1);
        s.SetCellLock(1, 1, true);
        c.after(1);
        c.before(2);
        at(2, 1, true);
        c.after(2);
        EXPECT_EQ(s.Resolved(1, 1).lock, s.Resolved(2, 1).lock);
        EXPECT_EQ(s.CanEdit(1, 1), s.CanEdit(2, 1));
    }
    s.SetRow(1);
    s.SetCol(1);
    s.SetCellLock(1, 3, true);  // outside the grid
    s.SetCellLock(5, 1, true);
    EXPECT_EQ(s.MaxRows(), 2);
    EXPECT_EQ(s.Row(), 1);
}

// The width a column needs, its cells carrying their own number settings,
// faces and sizes, set before and after their rows' own; asked for many
// columns at once, each column's as asked alone.
TEST_F(SpreadFillTest, TheWidestTextFollowsTheLooksOfEachCellAndItsRow) {
    Spread& s = g();
    s.SetColHeaders({"", "", "", ""});
    auto cursor = [&](int col, int row) {
        s.SetRow(row);
        s.SetCol(col);
    };
    struct Case {
        const char* what;
        std::function<void()> make;  // fills row 1 (or more) of column 1
        double width;
    };
    const std::vector<Case> cases = {
        {"a text", [&] { s.SetText(1, 1, "ABCD"); }, 4},
        {"a number cell with decimals and groups",
         [&] { s.SetNumberCell(1, 1, 1234567, 2, true); }, 12},
        {"a percent cell",
         [&] {
             cursor(1, 1);
             s.SetCellType(CellType::Percent);
             s.SetTypeFloatDecimalPlaces(1);
             s.SetText(1, 1, "25");
         }, 5},
        {"a fraction in a number cell", [&] { s.SetNumberCell(1, 1, -12.5, 2, false); }, 6},
        {"a number cell, then its row made a text row",
         [&] {
             s.SetNumberCell(1, 1, 1234567, 0, true);
             cursor(-1, 1);
             s.SetCellType(CellType::Edit);
         }, 7},
        {"a button cell without text shows its caption",
         [&] {
             cursor(1, 1);
             s.SetCellType(CellType::Button);
             s.SetTypeButtonText("눌러요");
         }, 6},
        {"bold on the cell", [&] {
             s.SetText(1, 1, "ABCDEFGHIJ");
             cursor(1, 1);
             s.SetFontBold(true);
         }, 11},
        {"the row's size after the cell's",
         [&] {
             s.SetText(1, 1, "ABCDEFGHI");
             cursor(1, 1);
             s.SetFontSize(18);
             cursor(-1, 1);
             s.SetFontSize(12);
         }, 12},
        {"the cell's size after the row's, bold on the row",
         [&] {
             s.SetText(1, 1, "ABCDEFGHI");
             cursor(-1, 1);
             s.SetFontSize(12);
             s.SetFontBold(true);
             cursor(1, 1);
             s.SetFontSize(18);
         }, 19.8},
        {"many looks on one cell",
         [&] {
             cursor(1, 1);
             s.SetFontItalic(true);
             s.SetFontUnderline(true);
             s.SetCellForeColor(RGB(1, 2, 3));
             s.SetLock(true);
             s.SetNumberCell(1, 1, 1234, 0, true);
             s.SetFontBold(true);
         }, 5.5},
        {"the widest of many rows",
         [&] {
             s.SetMaxRows(3);
             s.SetText(1, 1, "AB");
             s.SetNumberCell(1, 2, 123456, 0, true);
             s.SetText(1, 3, "상품");
         }, 7},
        {"Hangul and ASCII texts in many rows, each counted as it shows",
         [&] {
             s.SetMaxRows(4);
             s.SetText(1, 1, "가나다라마바");
             s.SetText(1, 2, "ABCDEFGHIJKLM");
             s.SetText(1, 3, "상품");
             s.SetText(1, 4, "가나다라마바사");
         }, 14},
        {"a longer plain text beside a bold one",
         [&] {
             s.SetMaxRows(2);
             s.SetText(1, 1, "ABCDEFGHIJ");
             s.SetText(1, 2, "ABCDEFGHI");
             cursor(1, 2);
             s.SetFontBold(true);
         }, 10},
        {"a longer bold text beside a plain one",
         [&] {
             s.SetMaxRows(2);
             s.SetText(1, 1, "ABCDEFGHI");
             s.SetText(1, 2, "ABCDEFGHIJ");
             cursor(1, 2);
             s.SetFontBold(true);
         }, 11},
        // Last: the column keeps its size for the cases after.
        {"the column's size, a cell back at the sheet's",
         [&] {
             s.SetMaxRows(2);
             cursor(1, -1);
             s.SetFontSize(18);
             s.SetText(1, 1, "ABCDEFGHI");
             s.SetText(1, 2, "ABCDEFGHIJKLMNOPQRS");
             cursor(1, 2);
             s.SetFontSize(s.Font().Size);
         }, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.SetMaxRows(0);
        s.SetMaxRows(1);
        c.make();
        EXPECT_DOUBLE_EQ(s.MaxTextColWidth(1), c.width);
        // Many columns in one walk, past the grid's last included.
        s.SetText(2, 1, "상품명");
        const std::vector<double> all = s.MaxTextColWidths(0, 5);
        ASSERT_EQ(all.size(), 6u);
        for (int col = 0; col <= 5; ++col) EXPECT_DOUBLE_EQ(all[static_cast<size_t>(col)], s.MaxTextColWidth(col)) << col;
        EXPECT_DOUBLE_EQ(all[1], c.width);
        EXPECT_DOUBLE_EQ(all[5], 0);
    }
}

// Cells written by a CellWriter read back, look by look and in the widths
// their columns need, as the same cells written call by call, whatever the
// grid held before, was set around them or is set on them after; an edit
// going on in a cell written ends; cells outside the grid's data take the
// calls' own road.
TEST_F(SpreadFillTest, CellsWrittenInOneStepReadBackAsCellsWrittenCallByCall) {
    // Two grids alike, one written each way.
    FillSheet twin("FillTwin");
    twin.Show();
    auto cursor = [](Spread& s, int col, int row) {
        s.SetRow(row);
        s.SetCol(col);
    };
    struct Write {
        int col, row;
        bool number;
        std::string text;
        double v;
        int decimals;
        bool separator, lock;
    };
    const std::vector<Write> writes = {
        {1, 1, false, "상품 이름이 긴 상품 하나", 0, 0, false, true},
        {2, 1, false, "12,345", 0, 0, false, true},  // column 2 is a number column by then
        {3, 1, false, "77", 0, 0, false, false},     // a number column from the design
        {4, 1, false, "", 0, 0, false, true},
        {1, 2, true, "", 1234567, 0, true, true},
        {2, 2, true, "", -0.0, 2, false, true},
        {3, 2, true, "", 5000, 0, true, true},       // past the column's range
        {4, 2, true, "", 12.5, 1, true, true},       // a fraction
        {1, 3, false, "edited", 0, 0, false, true},  // an edit going on there
        {2, 3, true, "", 1e16, 0, true, true},       // past what a whole number is
        {5, 3, false, "off the grid", 0, 0, false, true},
        {1, 9, true, "", 7, 0, true, true},
        {-1, 3, false, "every cell of row 3", 0, 0, false, false},
        {4, 4, false, "짧음", 0, 0, false, true},
        {3, 4, false, "1,234", 0, 0, false, true},
    };
    struct Around {
        const char* what;
        std::function<void(Spread&)> before, after;
    };
    const std::vector<Around> cases = {
        {"a grid emptied before", [](Spread&) {}, [](Spread&) {}},
        {"looks of the row and cells before",
         [&](Spread& s) {
             cursor(s, -1, 2);
             s.SetFontBold(true);
             s.SetCellType(CellType::Percent);
             cursor(s, -1, 4);
             s.SetCellType(CellType::Number);  // its texts are read as numbers
             cursor(s, 1, 1);
             s.SetFontSize(14);
             s.SetLock(false);
             s.SetCellTag(4, 4, "tag");
         },
         [](Spread&) {}},
        {"the sheet and a row set after",
         [](Spread&) {},
         [&](Spread& s) {
             cursor(s, -1, -1);
             s.SetLock(false);
             cursor(s, -1, 4);
             s.SetFontUnderline(true);
             cursor(s, 2, 2);
             s.SetFontBold(true);
         }},
    };
    for (const Around& c : cases) {
        SCOPED_TRACE(c.what);
        Spread* grids[] = {&g(), &twin.sps};
        for (Spread* s : grids) {
            s->SetMaxRows(0);
            s->SetMaxRows(4);
            cursor(*s, 2, -1);
            s->SetCellType(CellType::Number);
            s->SetTypeFloatDecimalPlaces(1);
            c.before(*s);
            s->SetActiveCell(1, 3);
            s->SetEditMode(true);
            ASSERT_TRUE(s->Editing());
        }
        {
            Spread::CellWriter cells(g());
            for (const Write& w : writes) {
                if (w.number)
                    cells.Number(w.col, w.row, w.v, w.decimals, w.separator, w.lock);
                else
                    cells.Text(w.col, w.row, w.text, w.lock);
                if (w.row == 3 && w.col == 1) {
                    EXPECT_FALSE(g().Editing());
                }
            }
        }
        Spread& t = twin.sps;
        for (const Write& w : writes) {
            if (w.number)
                t.SetNumberCell(w.col, w.row, w.v, w.decimals, w.separator);
            else
                t.SetText(w.col, w.row, w.text);
            t.SetCellLock(w.col, w.row, w.lock);
        }
        for (Spread* s : grids) c.after(*s);
        Spread& s = g();
        EXPECT_EQ(s.Editing(), t.Editing());
        ExpectSameCells(s, t);
        EXPECT_EQ(s.MaxTextColWidths(0, 4), t.MaxTextColWidths(0, 4));
        EXPECT_EQ(s.DataRowCnt(), t.DataRowCnt());
        EXPECT_EQ(s.MaxRows(), 4);
    }
}

// A cell's font asked alone (what a view measures a column's texts in) is the
// font of the cell's whole look, whichever of the sheet, its column, its row
// and the cell itself set a part of it last, header cells too.
TEST_F(SpreadFillTest, ACellsFontAloneIsTheFontOfItsWholeLook) {
    Spread& s = g();
    s.SetMaxRows(3);
    auto at = [&](int col, int row) {
        s.SetRow(row);
        s.SetCol(col);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"the sheet's name",
         [&] {
             at(-1, -1);
             s.SetFontName("돋움");
         }},
        {"a column's size, then a row's",
         [&] {
             at(2, -1);
             s.SetFontSize(14);
             at(-1, 2);
             s.SetFontSize(8);
         }},
        {"a cell's bold and underline, then its row's bold off",
         [&] {
             at(1, 1);
             s.SetFontBold(true);
             s.SetFontUnderline(true);
             at(-1, 1);
             s.SetFontBold(false);
         }},
        {"the header row's italic, then a header cell's name",
         [&] {
             at(-1, 0);
             s.SetFontItalic(true);
             at(3, 0);
             s.SetFontName("굴림");
         }},
        {"a row's name, then the column's, then the cell's size",
         [&] {
             at(-1, 3);
             s.SetFontName("바탕");
             at(4, -1);
             s.SetFontName("궁서");
             at(4, 3);
             s.SetFontSize(20);
         }},
    };
    for (const Case& c : cases) {
        c.make();
        for (int row = 0; row <= s.MaxRows(); ++row)
            for (int col = 0; col <= s.MaxCols(); ++col)
                EXPECT_TRUE(s.CellFont(col, row) == s.Resolved(col, row).font) << c.what << " " << col << "," << row;
    }
    EXPECT_EQ(s.CellFont(4, 3).Name, "궁서");
    EXPECT_EQ(s.CellFont(4, 3).Size, 20);
    EXPECT_EQ(s.CellFont(1, 3).Name, "바탕");
    EXPECT_FALSE(s.CellFont(1, 1).Bold);
    EXPECT_TRUE(s.CellFont(1, 1).Underline);
    EXPECT_TRUE(s.CellFont(2, 0).Italic);
}

}  // namespace

// A list written row after row into an emptied grid, some rows made bold as
// they come, reads back and needs the same column widths as the same list
// written call by call, whatever is changed between the writing and the
// asking: a text, a look of a cell, row, column or the sheet, the grid's font,
// its rows, or a further list written after it, out of order or over its own
// rows.
TEST_F(SpreadFillTest, AListWrittenInOneStepNeedsTheWidthsOfTheSameListWrittenCallByCall) {
    struct Line {
        std::string name;  // column 1
        double amount;     // column 2, a whole number
        std::string code;  // column 3, a number column: its texts are read
        std::string note;  // column 4
    };
    const std::vector<Line> lines = {
        {"상품 하나", 1200, "12", "a"},
        {"아주 긴 이름의 상품 둘", 1234567, "7", "bb"},
        {"shorter", 5, "1,234", "상품 메모 셋"},
        {"상품 넷", -98765, "", ""},
        {"ab", 0, "999", "four"},
    };
    // Rows first..first+n-1 written from lines[from..], the rows in `bold`
    // made bold in columns 1..3 as a list marks its representative rows.
    auto write = [&](Spread& s, bool oneStep, int first, std::size_t from, std::size_t n,
                     const std::vector<int>& bold) {
        auto emphasized = [&](int row) { return std::find(bold.begin(), bold.end(), row) != bold.end(); };
        if (oneStep) {
            Spread::CellWriter cells(s);
            for (std::size_t k = 0; k < n; ++k) {
                const Line& l = lines[(from + k) % lines.size()];
                const int row = first + static_cast<int>(k);
                cells.Text(1, row, l.name, true);
                cells.Number(2, row, l.amount, 0, true, true);
                cells.Text(3, row, l.code, true);
                cells.Text(4, row, l.note, true);
                if (emphasized(row))
                    for (int col = 1; col <= 3; ++col) cells.Emphasize(col, row);
            }
            return;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const Line& l = lines[(from + k) % lines.size()];
            const int row = first + static_cast<int>(k);
            s.SetText(1, row, l.name);
            s.SetNumberCell(2, row, l.amount, 0, true);
            s.SetText(3, row, l.code);
            s.SetText(4, row, l.note);
            for (int col = 1; col <= 4; ++col) s.SetCellLock(col, row, true);
            if (emphasized(row))
                for (int col = 1; col <= 3; ++col) {
                    s.SetRow(row);
                    s.SetCol(col);
                    s.SetFontBold(true);
                    s.SetFontUnderline(true);
                }
        }
    };
    auto at = [](Spread& s, int col, int row) {
        s.SetRow(row);
        s.SetCol(col);
    };
    struct Case {
        const char* what;
        std::function<void(Spread&, bool)> run;
    };
    const std::vector<Case> cases = {
        {"written alone", [&](Spread& s, bool one) { write(s, one, 1, 0, 5, {}); }},
        {"bold rows first, between and last",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 5, {1, 2, 5});
         }},
        {"bold rows in a bold column",
         [&](Spread& s, bool one) {
             at(s, 1, -1);
             s.SetFontBold(true);
             write(s, one, 1, 0, 5, {2, 4});
         }},
        {"bold rows in a bold grid font",
         [&](Spread& s, bool one) {
             forms::Font font = s.Font();
             font.Bold = true;
             static_cast<Control&>(s).SetFont(font);
             write(s, one, 1, 0, 5, {2});
         }},
        {"the longest text emptied after",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 5, {});
             s.SetText(1, 2, "");
             s.SetText(4, 3, "x");
         }},
        {"a text made longer after",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 5, {3});
             s.SetText(1, 3, "이 상품의 이름이 가장 길다");
         }},
        {"the longest rows dropped, rows added again",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 5, {2});
             s.SetMaxRows(1);
             s.SetMaxRows(5);
         }},
        {"a shorter list written over a longer one",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 5, {1, 2});
             s.SetCellTag(1, 2, "tag");
             s.SetMaxRows(0);
             s.SetMaxRows(5);
             write(s, one, 1, 2, 2, {});
             s.SetMaxRows(2);
         }},
        {"a second list written after the first",
         [&](Spread& s, bool one) {
             s.SetMaxRows(2);
             write(s, one, 1, 2, 2, {});
             s.SetMaxRows(5);
             write(s, one, 3, 0, 3, {4});
         }},
        {"rows written again and out of order",
         [&](Spread& s, bool one) {
             write(s, one, 1, 1, 3, {2});
             write(s, one, 2, 2, 1, {});
             write(s, one, 5, 0, 1, {});
         }},
        {"looks of a cell, a row, a column and the sheet set after",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 5, {5});
             at(s, 4, 1);
             s.SetFontSize(20);
             at(s, -1, 3);
             s.SetFontBold(true);
             at(s, 2, -1);
             s.SetTypeFloatDecimalPlaces(3);
             at(s, -1, -1);
             s.SetCellType(CellType::Edit);
         }},
        {"the grid's font changed after",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 5, {2});
             forms::Font font = s.Font();
             font.Size = 15;
             font.Bold = true;
             static_cast<Control&>(s).SetFont(font);
         }},
        {"captions and their looks set after the rows",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 5, {2});
             s.SetText(2, 0, "이 열의 제목이 어느 칸보다 길다");
             s.SetText(3, 0, "");
             at(s, 4, 0);
             s.SetFontSize(20);
             s.SetFontBold(true);
         }},
        {"widths, heights and hidden columns set between the rows",
         [&](Spread& s, bool one) {
             write(s, one, 1, 0, 2, {});
             s.SetRowHeight(3, 30);
             s.SetColHidden(2, true);
             s.SetColWidth(1, 20);
             s.SetGridColor(RGB(1, 2, 3));
             write(s, one, 3, 2, 3, {3});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<FillSheet> twin = FreshTwins();
        FillSheet& other = *twin;
        Spread* grids[] = {&g(), &other.sps};
        for (Spread* s : grids) {
            s->SetMaxRows(0);
            s->SetMaxRows(5);
        }
        c.run(g(), true);
        c.run(other.sps, false);
        Spread& s = g();
        Spread& t = other.sps;
        ASSERT_EQ(s.MaxRows(), t.MaxRows());
        ExpectSameCells(s, t);
        EXPECT_EQ(s.MaxTextColWidths(0, 4), t.MaxTextColWidths(0, 4));
        EXPECT_EQ(s.MaxTextColWidths(2, 3), t.MaxTextColWidths(2, 3));
        for (int col = 0; col <= 4; ++col) EXPECT_DOUBLE_EQ(s.MaxTextColWidth(col), t.MaxTextColWidth(col)) << col;
    }
}

// Rows appended column by column (AppendRows; a long list on a few threads)
// read back, and need the widths, of the same rows written row after row by
// a CellWriter: into an emptied grid or after rows already there, some rows
// made bold, in a bold column; where a value is refused, or a column cannot
// take its cells so, nothing is written and the grid is as it was.
TEST_F(SpreadFillTest, RowsAppendedColumnByColumnReadBackAsRowsWrittenOneByOne) {
    const std::vector<std::string> names = {"상품 하나", "아주 긴 이름의 상품 둘", "shorter", "", "ab 메모"};
    const std::vector<double> amounts = {1200, -1234567, 5, 0, 999, 1000};
    auto name = [&](int k) { return names[static_cast<std::size_t>(k) % names.size()]; };
    auto amount = [&](int k) { return amounts[static_cast<std::size_t>(k) % amounts.size()]; };
    auto bold = [](int k) { return k % 7 == 3; };
    // Columns 1 and 4 texts, 2 and 3 whole numbers (3 a number column whose
    // range keeps 999 and not 1000), 1 to 3 made bold in the bold rows.
    auto columns = [&](int refusedAt) {
        using ListColumn = Spread::CellWriter::ListColumn;
        std::vector<ListColumn> list(4);
        list[0] = {1, false, [&name, refusedAt](int k, std::string_view& t, std::string& scratch) {
                       scratch = name(k);
                       t = scratch;
                       return k != refusedAt;
                   }, {}, true};
        list[1] = {2, true, {}, [&amount](int k, double& v) { v = amount(k); return true; }, true};
        list[2] = {3, true, {}, [&amount](int k, double& v) { v = -amount(k + 1); return true; }, true};
        list[3] = {4, false, [](int k, std::string_view& t, std::string&) {
                       t = k % 3 ? "a" : "메모";
                       return true;
                   }, {}, false};
        return list;
    };
    // The same rows after the grid's last, cell by cell.
    auto writeRows = [&](Spread& s, int count) {
        Spread::CellWriter cells(s);
        const int first = s.MaxRows() + 1;
        s.SetMaxRows(first + count - 1);
        for (int k = 0; k < count; ++k) {
            const int row = first + k;
            cells.Text(1, row, name(k), true);
            cells.Number(2, row, amount(k), 0, true, true);
            cells.Number(3, row, -amount(k + 1), 0, true, true);
            cells.Text(4, row, k % 3 ? "a" : "메모", true);
            if (bold(k))
                for (int col = 1; col <= 3; ++col) cells.Emphasize(col, row);
        }
    };
    struct Case {
        const char* what;
        int before;  // rows written before, cell by cell
        int count;
        std::function<void(Spread&)> set;  // on both grids, after the rows before
    };
    const std::vector<Case> cases = {
        {"a short list into an emptied grid", 0, 12, [](Spread&) {}},
        {"a long list, written on threads", 0, 30000, [](Spread&) {}},
        {"after rows already written", 4, 9, [](Spread&) {}},
        {"in a bold column",
         0, 10,
         [](Spread& s) {
             s.SetRow(-1);
             s.SetCol(1);
             s.SetFontBold(true);
         }},
        {"after a text changed in a row before", 3, 5, [](Spread& s) { s.SetText(1, 2, "바뀐 이름"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<FillSheet> twin = FreshTwins();
        FillSheet& other = *twin;
        for (Spread* s : {&g(), &other.sps}) {
            s->SetMaxRows(0);
            writeRows(*s, c.before);
            c.set(*s);
        }
        {
            Spread::CellWriter cells(g());
            ASSERT_TRUE(cells.AppendRows(c.count, columns(-1), bold));
        }
        writeRows(other.sps, c.count);
        ASSERT_EQ(g().MaxRows(), c.before + c.count);
        if (c.count <= 100) {
            ExpectSameCells(g(), other.sps);
        } else {
            int unlike = 0;
            for (int row = 1; row <= g().MaxRows(); ++row)
                for (int col = 1; col <= 4; ++col) {
                    const CellStyle a = g().Resolved(col, row), b = other.sps.Resolved(col, row);
                    if (g().GetText(col, row) != other.sps.GetText(col, row) || a.lock != b.lock ||
                        !(a.font == b.font) || a.type != b.type)
                        ++unlike;
                }
            EXPECT_EQ(unlike, 0);
        }
        EXPECT_EQ(g().MaxTextColWidths(0, 4), other.sps.MaxTextColWidths(0, 4));
    }

    // Refused: a value of the last row, a text into a number column, a
    // column twice or outside the grid.
    using ListColumn = Spread::CellWriter::ListColumn;
    auto textInto = [](int col) {
        return ListColumn{col, false, [](int, std::string_view& t, std::string&) {
                              t = "1";
                              return true;
                          }, {}, false};
    };
    const std::vector<std::pair<const char*, std::function<bool(Spread&)>>> refused = {
        {"a value of the last row",
         [&](Spread& s) {
             Spread::CellWriter cells(s);
             return cells.AppendRows(30000, columns(29999), bold);
         }},
        {"a text into a number column",
         [&](Spread& s) {
             Spread::CellWriter cells(s);
             return cells.AppendRows(3, {textInto(3)}, {});
         }},
        {"a column twice",
         [&](Spread& s) {
             Spread::CellWriter cells(s);
             return cells.AppendRows(3, {textInto(1), textInto(1)}, {});
         }},
        {"a column outside the grid",
         [&](Spread& s) {
             Spread::CellWriter cells(s);
             return cells.AppendRows(3, {textInto(5)}, {});
         }},
    };
    for (const auto& [what, append] : refused) {
        SCOPED_TRACE(what);
        const std::unique_ptr<FillSheet> twin = FreshTwins();
        FillSheet& other = *twin;
        for (Spread* s : {&g(), &other.sps}) {
            s->SetMaxRows(0);
            writeRows(*s, 6);
        }
        EXPECT_FALSE(append(g()));
        ASSERT_EQ(g().MaxRows(), 6);
        ExpectSameCells(g(), other.sps);
        EXPECT_EQ(g().MaxTextColWidths(0, 4), other.sps.MaxTextColWidths(0, 4));
        // Rows written after it are noted as after the rows before.
        writeRows(g(), 3);
        writeRows(other.sps, 3);
        EXPECT_EQ(g().MaxTextColWidths(0, 4), other.sps.MaxTextColWidths(0, 4));
    }
}
