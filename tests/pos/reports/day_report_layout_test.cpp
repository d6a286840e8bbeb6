// The printed daily ledger as page dumps: rows counted, the float row, names
// printed once, the footer totals; and the layouts' data where it matters.
#include <gtest/gtest.h>

#include "pos/reports/day_report_layout.h"

namespace {

using reports::DayReportPrintRow;
using reports::DayReportVersion;

DayReportPrintRow P(const std::string& date, const std::string& name, const std::string& remk, const std::string& sales,
                    const std::string& received, const std::string& jno = "") {
    DayReportPrintRow r;
    r.ijDate = date;
    r.userName = name;
    r.remk = remk;
    r.meaChulAmt = sales;
    r.ipKumAmt = received;
    r.jno = jno;
    return r;
}

TEST(DayReportLedger, VersionTwoPage) {
    const std::vector<DayReportPrintRow> rows = {
        P("2026-12-12", "", "기본시제", "0", "100000"),
        P("2026-12-12", "김", "상품매출: 상품A.", "12000", "0"),
        P("2026-12-12", "김", "현금입금: 현금.", "0", "12000"),
        P("2026-12-12", "이", "카드입금: 카드.", "0", "8000"),
        P("일계", "", "일계", "12000", "20000"),
    };
    const std::vector<std::string> expected = {
        "<일별 매출원장 >",
        "조회일 : 2026-12-12 | 출력일 : 2026-12-12 09:30:00",
        "일자 | 회원명 | 상품명/적요 | 규격 | 수량 | 단가 | 매출액 | 입금액",
        "2026-12-12 |  | *기본시제*  |  |  |  | 잔액: | 100,000",
        "- - -",
        "2026-12-12 | 김 | 상품매출 상품A |  |  |  | 12,000 | ",
        "2026-12-12 |  | 현금입금 현금 |  |  |  |  | 12,000",
        "- - -",
        "2026-12-12 | 이 | 카드입금 카드 |  |  |  |  | 8,000",
        "-----",
        " |  | *일계*  |  |  |  | 12,000 | 20,000",
        "-----",
        "총계 | 12,000 | 20,000",
        "현잔액: 120,000",
    };
    const auto dump = reports::DayReportLedgerDump(DayReportVersion::V2, "2026-12-12", "2026-12-12 09:30:00", rows);
    ASSERT_EQ(dump.size(), expected.size());
    for (std::size_t i = 0; i < dump.size(); ++i) EXPECT_EQ(dump[i], expected[i]) << "line " << i << ": " << dump[i];
}

TEST(DayReportLedger, VersionTwoShortRemarks) {
    reports::DayReportLayoutRun run(DayReportVersion::V2);
    EXPECT_EQ(run.Detail(P("d", "a", "짧은", "1", "1")).remk2, "");
    EXPECT_EQ(run.Detail(P("d", "a", "123456X", "1", "1")).remk2, "X");  // one character stays
    EXPECT_EQ(run.Detail(P("d", "a", "123456XY", "1", "1")).remk2, "X");
}

// The server's total rows and the carried-over balance print but do not
// count again into the footer; a withdrawal counts negative.
TEST(DayReportLedger, VersionThreePage) {
    const std::vector<DayReportPrintRow> rows = {
        P("2026-12-12", "", "전일이월잔액", "0", "7000", "X"),
        P("2026-12-12", "김", "상품A", "12000", "12000", "P2026121200001A"),
        P("2026-12-12", "김", "현금", "0", "12000", "P2026121200001B"),
        P("2026-12-12", "", "당일 시제출금", "0", "3000", "K1"),
        P("2026-12-12", "", "일계", "12000", "9000", "K1"),
        P("2026-12-12", "", "월계", "12000", "9000", "K1"),
    };
    const auto dump = reports::DayReportLedgerDump(DayReportVersion::V3, "2026-12-12", "now", rows);
    const std::vector<std::string> expected = {
        "<일일 매출원장 >",
        "조회일 : 2026-12-12 | 출력일 : now",
        "일자 | 회원명 | 상품명/적요 | 규격 | 수량 | 단가 | 매출액 | 입금액",
        "- - -",
        "2026-12-12 |  | 전일이월잔액 |  |  |  |  | 7,000",
        "- - -",
        "2026-12-12 | 김 | 상품A |  |  |  | 12,000 | 12,000",
        "2026-12-12 | 김 | 현금 |  |  |  |  | 12,000",
        "- - -",
        "2026-12-12 |  | 당일 시제출금 |  |  |  |  | -3,000",
        "2026-12-12 |  | 일계 |  |  |  | 12,000 | 9,000",
        "2026-12-12 |  | 월계 |  |  |  | 12,000 | 9,000",
        "총계 |  | 21,000",
    };
    EXPECT_EQ(dump, expected);
}

TEST(DayReportLayoutData, SectionsAndPlacesPerVersion) {
    const auto& v2 = reports::DayReportLayoutOf(DayReportVersion::V2);
    const auto& v3 = reports::DayReportLayoutOf(DayReportVersion::V3);
    EXPECT_EQ(v2.name, "AR_MeaChul_Report_Tot");
    EXPECT_EQ(v3.name, "AR_MeaChul_Report_Tot_Ver3");
    EXPECT_EQ((std::vector<int>{v2.reportHeader, v2.pageHeader, v2.detail, v2.reportFooter}),
              (std::vector<int>{405, 540, 375, 645}));
    EXPECT_EQ((std::vector<int>{v3.reportHeader, v3.pageHeader, v3.detail, v3.reportFooter}),
              (std::vector<int>{420, 570, 315, 375}));
    EXPECT_EQ(v2.Find("txtRemk2")->left, 3231);
    EXPECT_EQ(v3.Find("txtRemk2"), nullptr);
    EXPECT_EQ(v3.Find("Line_GB"), nullptr);
    EXPECT_FALSE(v3.Find("txtSlNo")->visible);
    EXPECT_EQ(v3.Find("Label4")->content, "출력일 :");
    EXPECT_EQ(v2.Find("txtMeaChul_Amt")->format, "#,##0");
}

}  // namespace
