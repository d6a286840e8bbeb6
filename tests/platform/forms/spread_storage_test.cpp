// The grid's cells keep what they were given (text, number, hidden value,
// own looks) through every change of its size: rows added one at a time as
// the screens fill a list, rows inserted and deleted, columns added and
// taken away, the grid emptied and filled again.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using namespace forms;

namespace {

class StorageSheet : public Form {
public:
    StorageSheet() : Form("StorageSheet", D().Caption("grid")) {
        sps.SetMaxCols(4);
        sps.SetRow(-1);
        sps.SetCol(3);
        sps.SetCellType(CellType::Number);
        sps.SetTypeFloatDecimalPlaces(0);
    }
    Spread sps{this, "sps", {0, 0, 8000, 4000}};
};

// What a cell was given; an empty text for none.
struct Given {
    std::string text, tag;
    bool bold = false;        // kept in place
    bool systemFore = false;  // a system colour: kept beside the cell
    bool oddSize = false;     // a font size of 9.75: likewise
};
using Model = std::vector<std::vector<Given>>;  // [row][col], both from 1

class SpreadStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install();
        f = std::make_unique<StorageSheet>();
        f->Show();
    }
    Spread& g() { return f->sps; }

    // Rows added one at a time, each cell given its text, tag and looks.
    void Fill(int rows) {
        g().SetMaxRows(0);
        m.assign(1, std::vector<Given>(5));
        for (int r = 1; r <= rows; ++r) {
            g().SetMaxRows(r);
            m.emplace_back(5);
            for (int c = 1; c <= 4; ++c) {
                Given& want = m[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (c == 3)
                    want.text = std::to_string(r * 7 % 1000);
                else if (c != 4)
                    want.text = "r" + std::to_string(r) + "c" + std::to_string(c);
                want.tag = "t" + std::to_string(r) + "." + std::to_string(c);
                want.bold = (r + c) % 3 == 0;
                want.systemFore = (r * c) % 5 == 0;
                want.oddSize = c == 1 && r % 7 == 0;
                g().SetText(c, r, want.text);
                g().SetCellTag(c, r, want.tag);
                g().SetRow(r);
                g().SetCol(c);
                g().SetLock(true);
                if (want.bold) g().SetFontBold(true);
                if (want.systemFore) g().SetCellForeColor(vbButtonFace);
                if (want.oddSize) g().SetFontSize(9.75);
            }
        }
    }

    void Check(const std::string& when) {
        ASSERT_EQ(g().MaxRows() + 1, static_cast<int>(m.size())) << when;
        ASSERT_EQ(g().MaxCols() + 1, static_cast<int>(m[0].size())) << when;
        const double plainSize = g().Font().Size;
        for (int r = 1; r <= g().MaxRows(); ++r)
            for (int c = 1; c <= g().MaxCols(); ++c) {
                const Given& want = m[static_cast<size_t>(r)][static_cast<size_t>(c)];
                const std::string at = when + " at " + std::to_string(c) + "," + std::to_string(r);
                ASSERT_EQ(g().GetText(c, r), want.text) << at;
                ASSERT_EQ(g().GetCellTag(c, r), want.tag) << at;
                g().SetRow(r);
                g().SetCol(c);
                ASSERT_EQ(g().FontBold(), want.bold) << at;
                ASSERT_EQ(g().CellForeColor(), want.systemFore ? vbButtonFace : vbBlack) << at;
                ASSERT_EQ(g().FontSize(), want.oddSize ? 9.75 : plainSize) << at;
                // Every filled cell was locked; blank ones are not.
                ASSERT_EQ(g().Lock(), !want.tag.empty()) << at;
            }
        int last = 0;
        for (int r = 1; r < static_cast<int>(m.size()); ++r)
            for (const Given& cell : m[static_cast<size_t>(r)])
                if (!cell.text.empty()) last = r;
        EXPECT_EQ(g().DataRowCnt(), last) << when;
    }

    std::unique_ptr<StorageSheet> f;
    Model m;
};

TEST_F(SpreadStorageTest, CellsKeepWhatTheyWereGivenThroughEveryChangeOfSize) {
    const auto blankRows = [](Model& model, size_t at, size_t n) {
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), n, std::vector<Given>(model[0].size()));
    };
    struct Step {
        const char* name;
        std::function<void(Spread&)> grid;
        std::function<void(Model&)> model;
    };
    const std::vector<Step> steps = {
        {"insert 2 at row 5", [](Spread& s) { s.InsertRows(5, 2); },
         [&](Model& x) {
             blankRows(x, 5, 2);
             x.resize(x.size() - 2);  // the last two fall off
         }},
        {"insert past the end", [](Spread& s) { s.InsertRows(299, 9); },
         [&](Model& x) {
             x.resize(299);
             blankRows(x, 299, 2);
         }},
        {"delete 3 at row 1", [](Spread& s) { s.DeleteRows(1, 3); },
         [&](Model& x) {
             x.erase(x.begin() + 1, x.begin() + 4);
             blankRows(x, x.size(), 3);
         }},
        {"delete the last row", [](Spread& s) { s.DeleteRows(300, 5); },
         [&](Model& x) {
             x.resize(300);
             blankRows(x, 300, 1);
         }},
        {"two columns more", [](Spread& s) { s.SetMaxCols(6); },
         [](Model& x) {
             for (auto& row : x) row.resize(7);
         }},
        {"down to two columns", [](Spread& s) { s.SetMaxCols(2); },
         [](Model& x) {
             for (auto& row : x) row.resize(3);
         }},
        {"back to five", [](Spread& s) { s.SetMaxCols(5); },
         [](Model& x) {
             for (auto& row : x) row.resize(6);
         }},
        {"fewer rows", [](Spread& s) { s.SetMaxRows(120); }, [](Model& x) { x.resize(121); }},
        {"a column more", [](Spread& s) { s.SetMaxCols(6); },
         [](Model& x) {
             for (auto& row : x) row.resize(7);
         }},
        {"more rows again", [](Spread& s) { s.SetMaxRows(200); }, [&](Model& x) { blankRows(x, 121, 80); }},
    };
    Fill(300);
    Check("filled");
    for (const Step& step : steps) {
        step.grid(g());
        step.model(m);
        Check(step.name);
    }
    // Emptied and filled again (the room kept from before), and after the
    // form was unloaded: the same cells come back as given.
    g().SetMaxCols(4);
    g().SetMaxRows(0);
    Fill(40);
    Check("filled again");
    // Unloaded with more columns than its design: loaded again it is its
    // design, and rows added are blank.
    g().SetMaxCols(6);
    f->Unload();
    f->Show();
    m.assign(1, std::vector<Given>(5));
    Check("loaded again");
    g().SetMaxRows(300);
    m.resize(301, std::vector<Given>(5));
    Check("grown after loading again");
    Fill(500);
    Check("filled after unloading");
}

// Rows coming back over cells kept from before are blank, whichever columns
// of those cells held something and however the columns changed since.
TEST_F(SpreadStorageTest, RowsComingBackOverKeptCellsAreBlank) {
    Spread& s = g();
    // Writes one column of rows 1..n, each way a cell takes something.
    auto write = [&](int col, int n) {
        s.SetMaxRows(n);
        for (int r = 1; r <= n; ++r) {
            switch (r % 4) {
                case 0: s.SetText(col, r, "텍스트"); break;
                case 1: s.SetCellTag(col, r, "tag"); break;
                case 2: s.SetCellLock(col, r, true); break;
                case 3: {
                    Spread::CellWriter cells(s);
                    cells.Number(col, r, 12, 0, true, false);
                    break;
                }
            }
        }
    };
    auto blank = [&](const std::string& when) {
        for (int r = 1; r <= s.MaxRows(); ++r)
            for (int c = 0; c <= s.MaxCols(); ++c) {
                const std::string at = when + " at " + std::to_string(c) + "," + std::to_string(r);
                ASSERT_EQ(s.GetValue(c, r), c == 0 ? std::to_string(r) : "") << at;
                ASSERT_EQ(s.GetCellTag(c, r), "") << at;
                // No look of its own: the cell looks as its column does.
                const CellStyle look = s.Resolved(c, r), column = s.Resolved(c, -1);
                if (c > 0) {
                    ASSERT_FALSE(look.lock) << at;
                    ASSERT_EQ(look.type, column.type) << at;
                    ASSERT_EQ(look.separator, column.separator) << at;
                }
            }
    };
    struct Step {
        const char* what;
        std::function<void()> make;  // leaves the grid with no rows
    };
    const std::vector<Step> steps = {
        {"the last column written", [&] { write(4, 40); }},
        {"the first column written, then the last",
         [&] {
             write(1, 30);
             s.SetMaxRows(0);
             write(4, 20);
         }},
        {"a column more, written, then taken away",
         [&] {
             s.SetMaxCols(5);
             write(5, 30);
             s.SetMaxRows(0);
             s.SetMaxCols(4);
         }},
        {"columns taken away with rows written",
         [&] {
             write(4, 30);
             s.SetMaxCols(2);
             s.SetMaxCols(4);
         }},
        {"fewer columns with rows kept, then more",
         [&] {
             write(4, 30);
             s.SetMaxRows(10);
             s.SetMaxCols(3);
             s.SetMaxRows(0);
             s.SetMaxCols(4);
         }},
        {"rows deleted and inserted",
         [&] {
             write(4, 30);
             s.DeleteRows(2, 5);
             s.InsertRows(1, 3);
         }},
        {"an edit typed into the last column",
         [&] {
             s.SetMaxRows(3);
             s.UserEditCell(4, 2, "typed");
         }},
        {"unloaded with more columns written",
         [&] {
             s.SetMaxCols(6);
             write(6, 30);
             f->Unload();
             f->Show();
         }},
        {"unloaded with its own columns written",
         [&] {
             write(4, 30);
             f->Unload();
             f->Show();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        s.SetMaxRows(0);
        s.SetMaxCols(4);
        step.make();
        s.SetMaxRows(0);
        s.SetMaxRows(50);
        blank("grown");
        s.SetMaxRows(0);
    }
}

}  // namespace

namespace {

// Gives every cell of rows 1..n something of each kind it can hold: a text
// too long to be kept inside the cell, a hidden value, looks kept in place
// and looks kept beside the cell, a number written in one step, a row
// header's own text.
void HoldEverything(Spread& s, int n) {
    s.SetMaxRows(n);
    Spread::CellWriter cells(s);
    for (int r = 1; r <= n; ++r) {
        s.SetText(0, r, "header " + std::to_string(r));
        for (int c = 1; c <= s.MaxCols(); ++c) {
            if (c == 3)
                cells.Number(c, r, r * 1000 + c, 0, true, true);
            else
                cells.Text(c, r, "a text longer than a cell keeps " + std::to_string(r * 10 + c), true);
            s.SetCellTag(c, r, "tag " + std::to_string(r));
            s.SetRow(r);
            s.SetCol(c);
            s.SetFontBold(true);
            s.SetCellForeColor(vbButtonFace);
        }
    }
}

// Everything the grid reads back, the widths and the last data row and
// column first (they walk the rows their own way), then cell by cell.
void ExpectSameReading(Spread& got, Spread& want) {
    ASSERT_EQ(got.MaxRows(), want.MaxRows());
    ASSERT_EQ(got.MaxCols(), want.MaxCols());
    EXPECT_EQ(got.MaxTextColWidths(0, got.MaxCols()), want.MaxTextColWidths(0, want.MaxCols()));
    EXPECT_EQ(got.DataRowCnt(), want.DataRowCnt());
    EXPECT_EQ(got.DataColCnt(), want.DataColCnt());
    for (int r = got.MaxRows(); r >= 0; --r)
        for (int c = 0; c <= got.MaxCols(); ++c) {
            const std::string at = "at " + std::to_string(c) + "," + std::to_string(r);
            ASSERT_EQ(got.GetText(c, r), want.GetText(c, r)) << at;
            ASSERT_EQ(got.GetValue(c, r), want.GetValue(c, r)) << at;
            ASSERT_EQ(got.GetCellTag(c, r), want.GetCellTag(c, r)) << at;
            const CellStyle a = got.Resolved(c, r), b = want.Resolved(c, r);
            ASSERT_EQ(a.lock, b.lock) << at;
            ASSERT_EQ(a.fore, b.fore) << at;
            ASSERT_EQ(a.font.Bold, b.font.Bold) << at;
            ASSERT_EQ(a.type, b.type) << at;
            ASSERT_EQ(a.decimals, b.decimals) << at;
            ASSERT_EQ(a.separator, b.separator) << at;
        }
}

}  // namespace

// A grid that held a full list reads, after it was emptied and whatever is
// done to it next, as a grid that never held anything given the same: rows
// coming back over the old cells are blank however they are first reached
// (in order, from the end, by a write in the middle, by a walk over the
// widths), and whatever changes the grid's shape before they are reached.
TEST_F(SpreadStorageTest, RowsBackOverAnEarlierListReadAsIfNeverWritten) {
    struct Case {
        const char* what;
        std::function<void(Spread&, Form&)> then;
    };
    const std::vector<Case> cases = {
        {"grown", [](Spread& s, Form&) { s.SetMaxRows(40); }},
        {"grown, a row near the end read first",
         [](Spread& s, Form&) {
             s.SetMaxRows(40);
             (void)s.GetText(2, 35);
         }},
        {"a shorter list written in order",
         [](Spread& s, Form&) {
             s.SetMaxRows(30);
             Spread::CellWriter cells(s);
             for (int r = 1; r <= 30; ++r) {
                 cells.Text(1, r, "x" + std::to_string(r), r % 2 == 0);
                 cells.Number(3, r, r, 0, true, true);
             }
         }},
        {"written out of order",
         [](Spread& s, Form&) {
             s.SetMaxRows(30);
             s.SetText(2, 25, "late");
             s.SetText(1, 3, "early");
             s.SetCellTag(4, 12, "middle");
         }},
        {"shrunk before anything was reached, then grown",
         [](Spread& s, Form&) {
             s.SetMaxRows(40);
             s.SetMaxRows(10);
             s.SetText(1, 5, "kept");
             s.SetMaxRows(50);
         }},
        {"grown twice before anything was reached",
         [](Spread& s, Form&) {
             s.SetMaxRows(20);
             s.SetMaxRows(45);
         }},
        {"a row written, then grown again",
         [](Spread& s, Form&) {
             s.SetMaxRows(20);
             s.SetText(2, 20, "last");
             s.SetMaxRows(45);
         }},
        {"columns added and taken away",
         [](Spread& s, Form&) {
             s.SetMaxRows(40);
             s.SetMaxCols(6);
             s.SetText(6, 10, "wide");
             s.SetMaxCols(3);
             s.SetMaxCols(5);
         }},
        {"a row written, then rows inserted above it",
         [](Spread& s, Form&) {
             s.SetMaxRows(40);
             s.SetText(1, 2, "moved down");
             s.InsertRows(1, 5);
         }},
        {"a row written, then rows deleted above it",
         [](Spread& s, Form&) {
             s.SetMaxRows(40);
             s.SetText(1, 6, "moved up");
             s.DeleteRows(1, 2);
         }},
        {"the form unloaded and shown again",
         [](Spread& s, Form& f) {
             s.SetMaxRows(40);
             f.Unload();
             f.Show();
             s.SetMaxRows(40);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f = std::make_unique<StorageSheet>();
        f->Show();
        HoldEverything(g(), 60);
        g().SetMaxRows(0);
        c.then(g(), *f);
        auto fresh = std::make_unique<StorageSheet>();
        fresh->Show();
        c.then(fresh->sps, *fresh);
        ExpectSameReading(g(), fresh->sps);
        f.reset();
    }
}
