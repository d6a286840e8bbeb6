#pragma once
// A small ledger layout for the report tests: a title, a page header with
// "Page N of M" and headings, a detail of a name, a remark, a quantity and an
// amount, and a footer with the total; its format events print each name once,
// blank zero amounts, print withdrawals negative and total rows in bold.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/fake.h"
#include "platform/report/layout.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace report_test {

class SampleLedger : public report::Report {
public:
    SampleLedger() : Report("SampleLedger") {
        SetSectionHeights(400, 540, 300, 0, 400);
        // A short page: 6 details on the first page, 8 on the next ones.
        Setup().height = 3000;
        Setup().top = 0;
        Setup().bottom = 0;
        Setup().left = 500;
    }
    report::DataControl ADOctrl{this};
    report::Label Label1{
        &ReportHeader, "Label1", {57, 0, 10885, 397}, D().Caption("<일별 매출원장 >").Size(14.5).Bold().Center()};
    report::Label Label15{&PageHeader, "Label15", {9128, 0, 453, 227}, D().Caption("Page")};
    report::Field Field1{&PageHeader, "Field1", {9581, 0, 510, 227}, D().PageNumber().Right()};
    report::Label Label16{&PageHeader, "Label16", {10148, 0, 283, 227}, D().Caption("of")};
    report::Field Field2{&PageHeader, "Field2", {10431, 0, 511, 227}, D().PageCount()};
    report::Line LineH{&PageHeader, "LineH", {0, 510, 10942, 510}};
    report::Label Label7{&PageHeader, "Label7", {0, 283, 1020, 227}, D().Caption("회원명")};
    report::Label Label12{&PageHeader, "Label12", {8787, 283, 851, 227}, D().Caption("매출액")};
    report::Line Line_GB{&Detail, "Line_GB", {0, 0, 10942, 0}, D().Style(3)};
    report::Field txtName{&Detail, "txtName", {0, 57, 1190, 226}, D().Bind("user_name").Font("굴림체")};
    report::Field txtRemk{&Detail, "txtRemk", {2381, 57, 2382, 226}, D().Bind("Remk")};
    report::Field txtQty{&Detail, "txtQty", {6917, 57, 510, 226}, D().Bind("G_Qty").Format("#,###").Right()};
    report::Field txtAmt{&Detail, "txtAmt", {8334, 57, 1304, 226}, D().Bind("MeaChul_Amt").Format("#,##0").Right()};
    report::Field txtCode{&Detail, "txtCode", {9700, 57, 900, 226}, D().Bind("G_Code").Hidden()};
    report::Label Label6{&ReportFooter, "Label6", {0, 57, 1134, 283}, D().Caption("총계")};
    report::Label lblTot{&ReportFooter, "lblTot", {8334, 57, 1304, 283}, D().Right()};

    std::string lastName;
    double total = 0;
    int pageHeaders = 0;
    int failOnRow = -1;  // a detail event that raises, for the failure tests
    int rowsSeen = 0;

protected:
    void PageHeader_Format() override { ++pageHeaders; }
    void Detail_Format() override {
        if (rowsSeen++ == failOnRow) throw vb::Error(13, "Type mismatch");
        if (txtRemk.Text() == "총계") {
            txtName.SetFontBold(true);
            txtAmt.SetFontBold(true);
            Line_GB.SetVisible(true);
            Line_GB.SetLineStyle(1);
            return;
        }
        txtName.SetFontBold(false);
        txtAmt.SetFontBold(false);
        Line_GB.SetLineStyle(3);
        if (txtName.Text() != lastName) {
            Line_GB.SetVisible(true);
            lastName = txtName.Text();
        } else {
            txtName.SetText("");
            Line_GB.SetVisible(false);
        }
        if (vb::InStr(txtRemk.Text(), "출금") > 0)
            txtAmt.SetText(vb::Format(-vb::Val(vb::Replace(txtAmt.Text(), ",", "")), "#,##0"));
        total += vb::Val(vb::Replace(txtAmt.Text(), ",", ""));
        if (txtAmt.Text() == "0") txtAmt.SetText("");
    }
    void ReportFooter_Format() override { lblTot.SetCaption(vb::Format(total, "#,##0")); }
};

// `n` rows: names change every third row, amounts 1000 * i (row 2 is 0), row 4 a
// withdrawal; the last row is the total row.
inline std::vector<std::vector<db::Value>> LedgerRows(int n) {
    std::vector<std::vector<db::Value>> rows;
    for (int i = 0; i < n - 1; ++i) {
        std::string name = i / 3 % 2 ? "김영희" : "홍길동";
        std::string remk = i == 4 ? "현금출금" : "판매";
        rows.push_back({name, remk, i == 1 ? db::Value(0) : db::Value(i + 1), i == 2 ? 0 : 1000 * (i + 1),
                        "880123456789" + std::to_string(i % 10)});
    }
    rows.push_back({"", "총계", db::Null, 99999, db::Null});
    return rows;
}

inline void ScriptLedger(db::FakeDatabase& fake, int n) {
    fake.On("exec Rpt_Ledger").Rows({"USER_NAME", "Remk", "G_Qty", "MeaChul_Amt", "G_Code"}, LedgerRows(n));
}

}  // namespace report_test
