// The layout from the settings: shown columns and the two packed button rows.
#include "pos/foundation/foundation_messages.h"
#include "sale_fixture.h"
#include "tests/support/debug_log.h"

namespace sale_test {
namespace {

// Drives PosinfoApply of the sale screen with comma-separated flag lists put in globals and reads
// the result back from the grid and the buttons. G_SpsColGuBun decides which columns show;
// G_PosButtonGubun and G_UserLevel decide which buttons show. The globals must be set before the
// call, and the column list is worked through first, so a failure there leaves the buttons alone.
// Columns() and Lefts() turn the screen's state into values that compare with one expectation per
// case.
class Layout : public SaleTest {
protected:
    Frm_Sale& f = sale();
    // The order is that of the flags in G_PosButtonGubun: the nth button answers to the nth entry.
    // The first eleven form the upper row, the last six the lower one, so a reordering here breaks
    // every expected list of lefts.
    std::vector<forms::CommandButton*> Buttons() {
        return {&f.BtnSuBul, &f.BtnChangGo, &f.BtnPriceChange, &f.BtnQtyChange, &f.BtnMemberFind, &f.BtnDiscount,
                &f.BtnCard,  &f.BtnCash,    &f.BtnDelete,      &f.BtnCancel,    &f.btnClose,      &f.BtnBoRyu,
                &f.BtnBefore, &f.BtnDay,    &f.BtnGoods,       &f.BtnSJea,      &f.BtnPOSinfo};
    }
    // Hidden columns 1..14 as a string of "H" (hidden) and "." (shown).
    std::string Columns() {
        std::string out;
        for (int c = 1; c <= kSaleColumns; ++c) out += f.sps.ColHidden(c) ? "H" : ".";
        return out;
    }
    // Left edges of the buttons, "-" for a hidden one.
    std::vector<std::string> Lefts() {
        std::vector<std::string> out;
        for (auto* b : Buttons()) out.push_back(b->Visible() ? std::to_string(static_cast<int>(b->Left())) : "-");
        return out;
    }
};

// Entries 1 and 2 steer columns 1 and 2, but entry 13 steers column 3, so the entries between sit
// one column further right. In the first case the zeros at 2, 6, 7, 13 and 14 hide columns 2, 7,
// 8, 3 and 14.
TEST_F(Layout, ColumnFlagsInTheirOwnOrder) {
    struct Case {
        const char* flags;
        const char* before;  // columns 1..14 before
        const char* after;
    } cases[] = {
        // default list: barcode, kind, warehouse, own code, points hidden
        {"1,0,1,1,1,0,0,1,1,1,1,1,0,0", "..............", ".HH...HH.....H"},
        // 12 entries leave columns 3 and 14 as they were
        {"1,1,1,1,1,1,1,1,1,1,1,1", "..H..........H", "..H..........H"},
        {"0,0,0,0,0,0,0,0,0,0,0,0", "..............", "HH.HHHHHHHHHH."},
        // 13 entries set column 3 too
        {"1,1,1,1,1,1,1,1,1,1,1,1,0", "..............", "..H..........."},
        // a blank around the 1 hides
        {" 1,1 ,1,1,1,1,1,1,1,1,1,1,1,1", "..............", "HH............"},
    };
    for (const Case& c : cases) {
        // Each case sets its own starting state, since a column without an entry keeps what the
        // case before left there.
        for (int col = 1; col <= kSaleColumns; ++col) f.sps.SetColHidden(col, c.before[col - 1] == 'H');
        G_SpsColGuBun = c.flags;
        // All 17 button entries are needed even here: a shorter list would make PosinfoApply
        // return false.
        G_PosButtonGubun = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1";
        EXPECT_TRUE(f.PosinfoApply()) << c.flags;
        EXPECT_EQ(Columns(), c.after) << c.flags;
    }
}

// Each row starts at 130 and a shown button takes 1135, its width of 1095 plus the gap of 40. In
// the third case the fifth button is the third one shown, so it lands at 130 + 2 * 1135 = 2400.
TEST_F(Layout, ShownButtonsArePackedFromTheLeftOfTheirRow) {
    G_SpsColGuBun = "1,1,1,1,1,1,1,1,1,1,1,1";
    struct Case {
        const char* flags;
        const char* level;
        std::vector<std::string> lefts;
    } cases[] = {
        {"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", "1",
         {"130", "1265", "2400", "3535", "4670", "5805", "6940", "8075", "9210", "10345", "11480", "130", "1265", "2400",
          "3535", "4670", "5805"}},
        // BtnChangGo hidden: every later button moves left by its width + 40
        {"1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", "2",
         {"130", "-", "1265", "2400", "3535", "4670", "5805", "6940", "8075", "9210", "10345", "130", "1265", "2400",
          "3535", "4670", "-"}},
        {"1,1,0,0,1,0,0,0,0,0,1,0,1,0,0,1,0", "1",
         {"130", "1265", "-", "-", "2400", "-", "-", "-", "-", "-", "3535", "-", "130", "-", "-", "1265", "-"}},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "1",
         {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        G_PosButtonGubun = c.flags;
        G_UserLevel = c.level;
        // Moved away first, so that the position checked below can only come from this call; it is
        // the same even with every flagged button hidden.
        f.btnTirlo.Move(0, 0);
        EXPECT_TRUE(f.PosinfoApply()) << c.flags;
        EXPECT_EQ(Lefts(), c.lefts) << c.flags;
        for (auto* b : Buttons())
            if (b->Visible()) {
                EXPECT_EQ(b->Top(), b->Container() == &f.PicTop ? 120 : 1725) << b->Name();
            }
        EXPECT_EQ(f.btnTirlo.Left(), 14030);
        EXPECT_EQ(f.btnTirlo.Top(), 120);
    }
}

// The flag and level "1" are both required: level "2" hides the button despite its flag, and level
// "1" does not show it without one.
TEST_F(Layout, TheSettingsButtonNeedsItsFlagAndAnAdministrator) {
    G_SpsColGuBun = "1,1,1,1,1,1,1,1,1,1,1,1";
    struct Case {
        const char* last;
        const char* level;
        bool shown;
    } cases[] = {{"1", "1", true}, {"1", "2", false}, {"0", "1", false}};
    for (const Case& c : cases) {
        G_PosButtonGubun = std::string("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,") + c.last;
        G_UserLevel = c.level;
        f.PosinfoApply();
        EXPECT_EQ(f.BtnPOSinfo.Visible(), c.shown) << c.last << c.level;
    }
}

TEST_F(Layout, AShortListFailsAtItsFirstMissingEntry) {
    test_support::DebugLog log;
    // 16 button entries: everything up to the last is laid out, then a box.
    G_SpsColGuBun = "1,1,1,1,1,1,1,1,1,1,1,1";
    G_PosButtonGubun = "0,1,1,1,1,1,1,1,1,1,1,0,1,1,1,1";
    G_UserLevel = "1";
    // Shown and parked at a left edge the packing never yields, so any touch by the failing call
    // would be noticed.
    f.BtnPOSinfo.SetVisible(true);
    f.BtnPOSinfo.Move(9999, 1725);
    ui->Answer(forms::vbOK, std::string(foundation_text::kWorkFailed) + " (오류번호 9)");
    EXPECT_FALSE(f.PosinfoApply());
    EXPECT_FALSE(f.BtnSuBul.Visible());
    // The lower row's first button is hidden by entry 12, so this one is fourth in its row: 3535.
    EXPECT_EQ(f.BtnSJea.Left(), 130 + 3 * 1135);
    EXPECT_TRUE(f.BtnPOSinfo.Visible());
    EXPECT_EQ(f.BtnPOSinfo.Left(), 9999);
    EXPECT_TRUE(log.Holds("Subscript out of range")) << log.Text();

    // An empty column list: nothing changes.
    G_SpsColGuBun = "";
    // Zeros would hide every button; BtnChangGo still being visible below proves the call ended
    // before reaching this list.
    G_PosButtonGubun = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    ui->Answer(forms::vbOK, std::string(foundation_text::kWorkFailed) + " (오류번호 9)");
    EXPECT_FALSE(f.PosinfoApply());
    EXPECT_FALSE(f.sps.ColHidden(Col(SaleCol::GoodsCode)));
    EXPECT_TRUE(f.BtnChangGo.Visible());
    ui->Verify();
}

}  // namespace
}  // namespace sale_test
