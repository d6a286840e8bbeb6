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

// The remark's kind and detail: cut where only separators go, whole where
// the cut would lose text (the sandbox's plain remarks).
TEST(DayReportLedger, VersionTwoRemarkKindAndDetail) {
    const struct {
        const char *remk, *kind, *detail;
    } cases[] = {
        {"짧은", "", "짧은"},
        {"현금입금", "", "현금입금"},
        {"일계", "일계", ""},
        {"기본시제", "기본시제", ""},
        {"생수 1", "", "생수 1"},
        {"현금입금: X", "현금입금", "X"},  // a detail of one character stays
        {"현금입금: 현금.", "현금입금", "현금"},
        {"카드입금 (국민카드)", "카드입금", "국민카드"},
        {"ABCD:", "ABCD", ""},
        {"당일입금 시제", "", "당일입금 시제"},
        {"전일이월잔액", "", "전일이월잔액"},
        {"유기농 우유 1L", "", "유기농 우유 1L"},
        {"매출취소 생수 1", "", "매출취소 생수 1"},
        {"123456X", "", "123456X"},
        {"현금입금: XY", "", "현금입금: XY"},
    };
    for (const auto& c : cases) {
        const reports::DayReportRemark r = reports::DayReportRemarkV2(c.remk);
        EXPECT_EQ(r.kind, c.kind) << c.remk;
        EXPECT_EQ(r.detail, c.detail) << c.remk;
    }
}

// The sandbox's rows: the till deposit and withdrawal read whole, the
// withdrawal lowers the received total and the closing cash, the
// carried-over balance prints without counting.
TEST(DayReportLedger, VersionTwoWithdrawalLowersTheClosingCash) {
    const std::vector<DayReportPrintRow> rows = {
        P("2026-12-12", "", "전일이월잔액", "50000", "40000"), P("2026-12-12", "", "당일입금 시제", "0", "100000"),
        P("2026-12-12", "", "생수 1", "23700", "0"),           P("2026-12-12", "", "통장입금", "0", "23700"),
        P("2026-12-12", "", "당일출금", "0", "5000"),
    };
    const auto dump = reports::DayReportLedgerDump(DayReportVersion::V2, "2026-12-12", "now", rows);
    const std::vector<std::string> expected = {
        "<일별 매출원장 >",
        "조회일 : 2026-12-12 | 출력일 : now",
        "일자 | 회원명 | 상품명/적요 | 규격 | 수량 | 단가 | 매출액 | 입금액",
        "2026-12-12 |  |  전일이월잔액 |  |  |  | 50,000 | 40,000",
        "2026-12-12 |  |  당일입금 시제 |  |  |  |  | 100,000",
        "2026-12-12 |  |  생수 1 |  |  |  | 23,700 | ",
        "2026-12-12 |  |  통장입금 |  |  |  |  | 23,700",
        "2026-12-12 |  |  당일출금 |  |  |  |  | 5,000",
        "총계 | 23,700 | 118,700",
        "현잔액: 118,700",
    };
    EXPECT_EQ(dump, expected);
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
