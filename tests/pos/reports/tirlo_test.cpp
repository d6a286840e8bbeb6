// The customer sales export: the week table, the procedure call, the CP949
// lines, and the file written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/foundation/globals.h"
#include "pos/reports/frm_tirlo.h"
#include "pos/reports/tirlo_export.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "tests/pos/reports/reports_fixture.h"
#include "tests/support/debug_log.h"
#include "tests/support/temp_dir.h"

namespace {

namespace user = forms::user;

// Gives dates the same yyyy-mm-dd text as the expected columns, so a failed comparison prints
// readable days.
std::string Day(const vb::Date& d) { return vb::Format(d, "yyyy-mm-dd"); }

// Opens in binary so that CR LF pairs and CP949 bytes reach the comparison untouched. A file that
// cannot be opened reads as an empty string, just like an empty one.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The week runs from Sunday to Saturday and must have ended before the picked day. Saturday
// 2008-10-11 therefore still gives the week ending 2008-10-04, and only the next day, Sunday
// 2008-10-12, moves on to 2008-10-05 through 2008-10-11.
TEST(TirloExport, WeekTable) {
    struct Case {
        vb::Date picked;
        std::string from, to;
    };
    const Case cases[] = {
        {{2008, 10, 6}, "2008-09-28", "2008-10-04"},   // Monday
        {{2008, 10, 12}, "2008-10-05", "2008-10-11"},  // Sunday
        {{2008, 10, 11}, "2008-09-28", "2008-10-04"},  // Saturday
        {{2027, 1, 5}, "2026-12-27", "2027-01-02"},    // across the new year
    };
    for (const Case& c : cases) {
        const auto [from, to] = TirloWeek(c.picked);
        EXPECT_EQ(Day(from), c.from) << Day(c.picked);
        EXPECT_EQ(Day(to), c.to) << Day(c.picked);
    }
}

// The statement is compared as exact text, uneven blanks included, so changing the spacing in
// TirloSql fails here too.
TEST(TirloExport, CallQuotesEveryArgumentAndLinesArePlainNumbers) {
    EXPECT_EQ(TirloSql("MQ", "001", "2008-09-28", "2008-10-04"),
              "Exec Moriq_SP_POS_Meachul_Tirlo  @Admin_Code   = 'MQ',@ChangGo_Code = '001',@Brand_Code   = '00001' "
              ",@SDate        = '2008-09-28' ,@EDate        = '2008-10-04' ");
    // A quote inside an argument is doubled, so M'Q travels as 'M''Q' and cannot end the literal
    // early.
    EXPECT_EQ(TirloSql("M'Q", "0'1", "a", "b").find("'M''Q',@ChangGo_Code = '0''1'") != std::string::npos, true);
    EXPECT_EQ(TirloLine("A100", 12, 0, 30), "604918,A100,12,0,30\r\n");
    // An empty goods code keeps its comma and so its column. Negative and fractional quantities
    // are written without padding or grouping.
    EXPECT_EQ(TirloLine("", -3, 1.5, 0), "604918,,-3,1.5,0\r\n");
}

// Each test scripts the procedure's rows, queues the dialog answers, then calls TirloFileSave,
// because the dialogs are answered while that call runs. The warehouse code comes from the sale
// form, which is why SetUp fills it in there; it returns as @ChangGo_Code in the statement.
class TirloScreen : public reports_test::ScreenTest<Frm_Tirlo> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        forms::Instance<Frm_Sale>().G_ChangGoCode = "001";
        dir = tmp.path();
        target = dir / "Tirlo20261212.csv";
    }
    // Counts every entry in the folder, so a partial file left beside the target would make it 2.
    int Files() const {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
        return n;
    }
    test_support::TempDir tmp;  // a fresh folder, whatever else runs at the same time
    std::filesystem::path dir, target;
};

// The rows cover a Korean code, a fraction, a negative stock and a Null code. The Null code
// becomes an empty field, whereas a Null quantity stops the export, as the next test shows.
TEST_F(TirloScreen, ExportWritesTheWeeksRowsInCp949WithCrLf) {
    fake.On("Exec Moriq_SP_POS_Meachul_Tirlo")
        .Rows({"g_onCode", "saleQty", "returnQty", "JeGoQty"},
              {{"A100", 12, 0, 30}, {"가나", 1.5, 2, -3}, {db::Null, 0, 0, 7}});
    f.Show();
    EXPECT_EQ(f.skinlblSDate.Caption(), "2008-09-28");
    EXPECT_EQ(f.skinlblEDate.Caption(), "2008-10-04");
    ui->AnswerSaveFile(target.string());
    EXPECT_TRUE(f.TirloFileSave());
    EXPECT_EQ(f.tirloFileName, "Tirlo20261212.csv");
    EXPECT_EQ(fake.Count("@Admin_Code   = 'MQ',@ChangGo_Code = '001',@Brand_Code   = '00001' ,@SDate        = "
                         "'2008-09-28' ,@EDate        = '2008-10-04' "),
              1);
    // The two Korean syllables are expected as four CP949 bytes, two for each; in UTF-8 they would
    // take six.
    EXPECT_EQ(Read(target),
              std::string("604918,A100,12,0,30\r\n604918,\xB0\xA1\xB3\xAA,1.5,2,-3\r\n604918,,0,0,7\r\n"));
    EXPECT_EQ(Files(), 1);
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

// The first row is good and the second has a Null saleQty, so the failure comes after a usable row
// has been read. Replacing was already agreed to, yet the old content must survive.
TEST_F(TirloScreen, AFailedExportKeepsTheOldFileAndLeavesNoPart) {
    test_support::DebugLog log;
    { std::ofstream(target, std::ios::binary) << "old"; }
    fake.On("Exec Moriq_SP_POS_Meachul_Tirlo")
        .Rows({"g_onCode", "saleQty", "returnQty", "JeGoQty"}, {{"A100", 12, 0, 30}, {"B", db::Null, 0, 1}});
    f.Show();
    ui->AnswerSaveFile(target.string());
    ui->Answer(forms::vbYes, "파일이 존재합니다.");
    // The driver's text goes to the log; the cashier reads it in Korean.
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 94)");
    ui->Answer(forms::vbOK, "엑셀파일을 생성하지 못했습니다.");
    EXPECT_FALSE(f.TirloFileSave());
    EXPECT_EQ(ui->Boxes().back().title, "엑셀파일생성실패");
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Files(), 1);
    EXPECT_TRUE(log.Holds("Invalid use of Null")) << log.Text();
    ui->Verify();
}

TEST_F(TirloScreen, ReplacingOnYesDecliningOnNoAndCancelling) {
    test_support::DebugLog log;
    { std::ofstream(target, std::ios::binary) << "old"; }
    fake.On("Exec Moriq_SP_POS_Meachul_Tirlo").Rows({"g_onCode", "saleQty", "returnQty", "JeGoQty"}, {});
    f.Show();
    ui->AnswerSaveFile(target.string());
    ui->Answer(forms::vbNo, "기존파일을 이파일로 바꾸시겠습니까?");
    // Declining to replace still answers true; only the cancelled dialog below answers false.
    EXPECT_TRUE(f.TirloFileSave());
    EXPECT_EQ(Read(target), "old");
    // The question comes before the query, so a No costs no procedure call.
    EXPECT_EQ(fake.Count("Exec Moriq_SP_POS_Meachul_Tirlo"), 0);
    ui->AnswerSaveFile(target.string());
    ui->Answer(forms::vbYes);
    EXPECT_TRUE(f.TirloFileSave());
    // A week without rows gives an empty file, with no heading line.
    EXPECT_EQ(Read(target), "");
    ui->CancelSaveFile();
    ui->Answer(forms::vbOK, foundation_text::kCancelSelected);
    EXPECT_FALSE(f.TirloFileSave());
    ui->Verify();
    EXPECT_TRUE(log.Holds("Cancel was selected.")) << log.Text();
}

// Setting the date is enough to recompute both labels; no button is pressed.
TEST_F(TirloScreen, ThePickedDateMovesTheWeek) {
    f.Show();
    user::SetDate(f.dtSetExcelMake, vb::Date{2008, 10, 12});
    EXPECT_EQ(f.skinlblSDate.Caption(), "2008-10-05");
    EXPECT_EQ(f.skinlblEDate.Caption(), "2008-10-11");
    f.Unload();
    f.Show();  // every opening starts at the stored date again
    EXPECT_EQ(f.skinlblSDate.Caption(), "2008-09-28");
}

}  // namespace
