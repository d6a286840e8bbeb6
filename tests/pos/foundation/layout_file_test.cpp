// The layout file Grid.ini: column widths, single numbers and window sizes,
// checked byte for byte in a temporary program folder; the grid looks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fixture.h"
#include "platform/forms/spread.h"
#include "platform/sys/profile.h"
#include "platform/text/cp949.h"
#include "platform/vb/strings.h"
#include "pos/foundation/grid_look.h"
#include "pos/foundation/layout_file.h"

using foundation_test::FoundationTest;

namespace {

class Frm_Layout : public forms::Form {
public:
    Frm_Layout() : Form("Frm_Layout") {
        sps.SetMaxCols(5);
        spsSub.SetMaxCols(2);
    }
    // The name given here, upper-cased, is the key in the file: spsSub is stored as SPSSUB.
    forms::Spread sps{this, "sps", {0, 0, 3000, 3000}};
    forms::Spread spsSub{this, "spsSub", {0, 0, 3000, 3000}};
};

class FoundationLayoutFile : public FoundationTest {
protected:
    // The base set-up comes first because it installs a fresh configuration, which is then copied
    // and extended here; in the other order the source file path would be lost.
    void SetUp() override {
        FoundationTest::SetUp();
        // The program's folder and the user's configuration folder apart.
        std::filesystem::create_directories(dir.path() / "prog");
        sys::PlatformConfig config = sys::Config();
        // Neither this file nor its folder is created. Grid.ini is expected beside it, so the
        // first save has to make the folder.
        config.sourceFile = dir.path() / "conf" / "platform.conf";
        sys::SetConfig(config);
        sys::SetProgramFolder(dir.path() / "prog");
        f.Load();
        SetWidths(f.sps, {4, 12.5, 10, 8.25, 100});
        SetWidths(f.spsSub, {9, 9});
    }
    // Undoes the set-up in reverse: the form and the program folder go before the base class
    // resets the configuration.
    void TearDown() override {
        f.DropSilently();
        sys::ClearProgramFolder();
        FoundationTest::TearDown();
    }
    // Grid columns count from 1, so w[0] goes to column 1; column 0 is not touched.
    static void SetWidths(forms::Spread& s, const std::vector<double>& w) {
        for (size_t i = 0; i < w.size(); ++i) s.SetColWidth(static_cast<int>(i) + 1, w[i]);
    }
    static std::vector<double> Widths(const forms::Spread& s) {
        std::vector<double> w;
        for (int c = 1; c <= s.MaxCols(); ++c) w.push_back(s.ColWidth(c));
        return w;
    }
    // Binary mode keeps the CR LF pairs visible. A missing file reads as an empty string, which
    // SingleValues relies on for its "before" state.
    std::string FileBytes() const {
        std::ifstream in(Layout(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Makes the folder first, since SetUp leaves it out. A failed ASSERT here leaves this helper
    // only, not the calling test.
    void Store(const std::string& section, const std::string& key, const std::string& value) {
        std::filesystem::create_directories(Layout().parent_path());
        ASSERT_TRUE(sys::WritePrivateProfileString(section, key, value, Layout()));
    }
    std::filesystem::path Layout() const { return dir.path() / "conf" / "Grid.ini"; }
    Frm_Layout& f = forms::Instance<Frm_Layout>();
};

TEST_F(FoundationLayoutFile, WidthsRoundTripThroughTheFile) {
    EXPECT_EQ(GridIniFile(), Layout());
    GridColWidthSave("Frm_Sale", f.sps);  // the configuration folder is made
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prog" / "Grid.ini"));
    EXPECT_EQ(FileBytes(), "[FRM_SALE]\r\nSPS=4,12.5,10,8.25,100\r\n");

    // Overwrites the grid so that the widths checked next can only have come from the file.
    SetWidths(f.sps, {1, 1, 1, 1, 1});
    GridColWidthLoad("frm_sale", f.sps);  // section names are upper-cased
    EXPECT_EQ(Widths(f.sps), (std::vector<double>{4, 12.5, 10, 8.25, 100}));
    EXPECT_EQ(FileBytes(), "[FRM_SALE]\r\nSPS=4,12.5,10,8.25,100\r\n");
}

// A stored list counts only as a whole: one number for each column, or the grid keeps its widths
// and writes them over the list. "10,12,8,9" has four entries for five columns, so the grid stays
// at 4,12.5,10,8.25,100 and the file receives that list.
TEST_F(FoundationLayoutFile, StoredWidthLists) {
    struct Case {
        std::string stored;
        std::vector<double> widths;  // after the load
        bool rewritten;              // the stored list was replaced by the grid's widths
    };
    const std::vector<double> current{4, 12.5, 10, 8.25, 100};
    const Case cases[] = {
        {"10,0,12,8,9", {10, 10, 12, 8, 9}, false},  // a stored 0 becomes 10
        {" 10 , 7.5 ,12,8,9", {10, 7.5, 12, 8, 9}, false},
        {"10,12,8,9", current, true},  // wrong count
        {"10,12,8,9,1,2", current, true},
        {"10,x,12,8,9", current, true},  // a word
        {"10,,12,8,9", current, true},
        {"10,1e999,12,8,9", current, true},  // beyond any number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored [" + c.stored + "]");
        // The cases share one grid, so each starts again from the same widths.
        SetWidths(f.sps, current);
        Store("FRM_LAYOUT", "SPS", c.stored);
        GridColWidthLoad("Frm_Layout", f.sps);
        EXPECT_EQ(Widths(f.sps), c.widths);
        const std::string expected = c.rewritten ? "4,12.5,10,8.25,100" : c.stored;
        // Reading a profile value drops its outer blanks, hence the Trim for the case stored with
        // a leading blank; the inner blanks stay.
        EXPECT_EQ(sys::GetPrivateProfileString("FRM_LAYOUT", "SPS", "?", 1000, GridIniFile()), vb::Trim(expected));
    }
}

// Only the grid that was loaded gets a key; SPS does not appear.
TEST_F(FoundationLayoutFile, MissingFileIsCreatedWithTheCurrentWidths) {
    GridColWidthLoad("Frm_Layout", f.spsSub);
    EXPECT_EQ(Widths(f.spsSub), (std::vector<double>{9, 9}));
    EXPECT_EQ(FileBytes(), "[FRM_LAYOUT]\r\nSPSSUB=9,9\r\n");
}

TEST_F(FoundationLayoutFile, FormSavesEveryGridAndItsSize) {
    FormGridColWidthSave(f);
    FormSizeSave(f.Name(), 9600, 7200);
    EXPECT_EQ(FileBytes(), "[FRM_LAYOUT]\r\nSPS=4,12.5,10,8.25,100\r\nSPSSUB=9,9\r\nSIZE=9600,7200\r\n");
    // Saving again changes values in place.
    f.spsSub.SetColWidth(2, 11);
    FormGridColWidthSave(f);
    FormSizeSave("FRM_LAYOUT", 8000, 6000);
    EXPECT_EQ(FileBytes(), "[FRM_LAYOUT]\r\nSPS=4,12.5,10,8.25,100\r\nSPSSUB=9,11\r\nSIZE=8000,6000\r\n");
}

// The default is returned for a missing key, a zero, a word and an overflow, but written only when
// the key is missing. "99999999999" is cut to ten characters, 9999999999, which still exceeds
// 2147483647, so the result is 7470.
TEST_F(FoundationLayoutFile, SingleValues) {
    struct Case {
        std::string stored;  // "" = key missing
        std::int32_t result;
        bool writesDefault;
    };
    const Case cases[] = {
        {"", 7470, true},
        {" 7470", 7470, false},
        {"4815", 4815, false},
        {"0", 7470, false},
        {"abc", 7470, false},  // a word
        {"12.5", 12, false},   // halves go to the even number
        {"13.5", 14, false},
        {"-2.5", -2, false},
        {"300px", 300, false},                  // the number at the start
        {"12345678901234", 1234567890, false},  // only the first ten characters
        {"99999999999", 7470, false},           // beyond 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored [" + c.stored + "]");
        std::filesystem::remove(GridIniFile());
        if (!c.stored.empty()) Store("FRM_JEGO_STATE", "CHSPLIT", c.stored);
        // Taken after Store, so an unchanged file shows that the read wrote nothing.
        const std::string before = FileBytes();
        EXPECT_EQ(GridIniValueGet("Frm_JeGo_State", "cHSplit", 7470), c.result);
        if (c.writesDefault)
            EXPECT_EQ(FileBytes(), "[FRM_JEGO_STATE]\r\nCHSPLIT=7470\r\n");
        else
            EXPECT_EQ(FileBytes(), before);
    }
}

TEST_F(FoundationLayoutFile, ValueSetWritesPlainDecimalsInCodePage949) {
    GridIniValueSet("Frm_JeGo_State", "cHSplit", -120);
    GridIniValueSet("화면", "위치", 5);
    EXPECT_EQ(FileBytes(), "[FRM_JEGO_STATE]\r\nCHSPLIT=-120\r\n[" + text::ToCp949("화면") + "]\r\n" +
                               text::ToCp949("위치") + "=5\r\n");
    // The default 1 differs from the stored 5, so a failed lookup of the Korean names would show.
    EXPECT_EQ(GridIniValueGet("화면", "위치", 1), 5);
}

TEST_F(FoundationLayoutFile, UnwritableFolderIsNotReported) {
    std::ofstream(dir.path() / "plain") << "a file, not a folder";
    sys::PlatformConfig config = sys::Config();
    // "plain" is a regular file, so no folder can be created beneath it and every write fails.
    config.sourceFile = dir.path() / "plain" / "conf" / "platform.conf";
    sys::SetConfig(config);
    EXPECT_NO_THROW(GridColWidthLoad("Frm_Layout", f.sps));
    EXPECT_NO_THROW(FormSizeSave("Frm_Layout", 1, 2));
    EXPECT_EQ(GridIniValueGet("Frm_Layout", "X", 33), 33);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prog" / "Grid.ini"));
}

// A layout file left in the program folder by an earlier version is taken
// over once; from then on the user's own file is read and written, and the
// program folder's is never touched.
TEST_F(FoundationLayoutFile, AnEarlierFileInTheProgramFolderIsReadOnce) {
    const std::filesystem::path earlier = dir.path() / "prog" / "Grid.ini";
    ASSERT_TRUE(sys::WritePrivateProfileString("FRM_LAYOUT", "SPS", "1,2,3,4,5", earlier));
    const std::string earlierBytes = [&] {
        std::ifstream in(earlier, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    // The user's file does not exist yet, so this load copies the earlier file over unchanged.
    GridColWidthLoad("Frm_Layout", f.sps);
    EXPECT_EQ(Widths(f.sps), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(FileBytes(), earlierBytes);

    // Changes the earlier file after the takeover; reading it again would bring up nines.
    ASSERT_TRUE(sys::WritePrivateProfileString("FRM_LAYOUT", "SPS", "9,9,9,9,9", earlier));
    SetWidths(f.sps, {7, 7, 7, 7, 7});
    GridColWidthSave("Frm_Layout", f.sps);
    GridColWidthLoad("Frm_Layout", f.sps);
    EXPECT_EQ(Widths(f.sps), (std::vector<double>{7, 7, 7, 7, 7}));
    EXPECT_EQ(sys::GetPrivateProfileString("FRM_LAYOUT", "SPS", "", 100, earlier), "9,9,9,9,9");
}

TEST_F(FoundationLayoutFile, GridLooks) {
    // Places the cursor away from its checked neighbours, so the last two lines can show that both
    // calls restore it.
    f.sps.SetRow(1);
    f.sps.SetCol(2);
    SpreadHeadSet(f.sps);
    EXPECT_TRUE(f.sps.ScrollBarExtMode());
    EXPECT_EQ(f.sps.ShadowText(), 0x800000u);
    // Resolved takes the column first, then the row. Row 0 is the heading: columns 1 to 5 are
    // underlined, the corner cell is not.
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(f.sps.Resolved(c, 0).font.Underline) << c;
    EXPECT_FALSE(f.sps.Resolved(0, 0).font.Underline);
    f.sps.SetMaxRows(1);
    EXPECT_FALSE(f.sps.Resolved(1, 1).font.Underline);

    SpreadColorSet(f.sps);
    EXPECT_EQ(f.sps.ShadowColor(), forms::RGB(223, 242, 252));
    EXPECT_EQ(f.sps.ShadowDark(), forms::RGB(211, 214, 222));
    EXPECT_EQ(f.sps.GrayAreaBackColor(), forms::RGB(242, 246, 253));
    EXPECT_EQ(f.sps.GridColor(), forms::RGB(211, 214, 222));
    EXPECT_TRUE(f.sps.RetainSelBlock());
    for (int r : {0, 1})
        for (int c : {0, 1, 5}) EXPECT_EQ(f.sps.Resolved(c, r).font.Name, "돋움") << c << "," << r;
    f.sps.SetMaxRows(3);  // rows added later too
    EXPECT_EQ(f.sps.Resolved(2, 3).font.Name, "돋움");
    EXPECT_EQ(f.sps.Row(), 1);  // the cursor stays where it was
    EXPECT_EQ(f.sps.Col(), 2);
}

}  // namespace
