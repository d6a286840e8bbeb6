// The daily ledger's row styling: locks, grey total rows, blanked cells and
// the colours of cancelled, negative and OT rows.
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/sale/sale_line.h"

namespace reports {

namespace {
constexpr forms::Color kGrey = forms::RGB(224, 224, 224);
constexpr forms::Color kWhite = forms::RGB(255, 255, 255);
constexpr forms::Color kNavy = forms::RGB(0, 0, 128);
constexpr forms::Color kRed = forms::RGB(255, 0, 0);
}  // namespace

// Works from the text already in the grid, so the caller must fill the cells and mark the row
// Stored first; a row in another state is left untouched. The remark in column 6 decides the case.
void Frm_DayRpt::DayRptFormat(int Row) {
    sps.SetRow(Row);
    if (RowStateOf(sps, Row) != RowState::Stored) return;
    const std::string kind = sps.GetText(6, Row);
    const DayReportVersion v = Version();
    static constexpr int styled[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Every data column of the row is locked, the member columns included:
    // one row-wide lock rather than a lock per cell.
    auto lockAll = [&] {
        const int col = sps.Col();
        // Column -1 addresses the whole row; the current column is put back afterwards.
        sps.SetCol(-1);
        sps.SetLock(true);
        sps.SetCol(col);
    };
    auto back = [&](forms::Color c) {
        for (int col : styled) {
            sps.SetCol(col);
            sps.SetCellBackColor(c);
        }
    };
    auto blank = [&](std::initializer_list<int> cols) {
        for (int col : cols) sps.SetText(col, Row, "");
    };
    auto blankZero = [&](std::initializer_list<int> cols) {
        for (int col : cols)
            if (!sps.GetText(col, Row).empty() && sps.GetNumber(col, Row) == 0) sps.SetText(col, Row, "");
    };
    auto fore6 = [&](forms::Color c) {
        sps.SetCol(6);
        sps.SetCellForeColor(c);
    };

    lockAll();
    if (kind == "전기이월") {
        // The carried-over row keeps its balance in column 12.
        blank({3, 8, 9, 10, 11});
    } else if (kind == "일계" || kind == "월계") {
        back(kGrey);
        blank({1, 3, 4, 5, 8, 9, 12});
    } else if (kind == "총계") {
        back(kGrey);
        blank({1, 3, 4, 5, 8, 9});
        blankZero({12});
    } else if (kind == "당일출금" || kind == "당일 시제출금") {
        back(v == DayReportVersion::V3 ? kWhite : kGrey);
        blank({1, 3, 4, 5, 8, 9});
        blankZero({10, 11, 12});
        // Version 3 shows money taken out as negative: 50000 becomes -50000. Only positive values
        // are turned, so styling the row again does not flip the sign back.
        if (v == DayReportVersion::V3 && !sps.GetText(11, Row).empty() && sps.GetNumber(11, Row) > 0)
            sps.SetNumber(11, Row, -sps.GetNumber(11, Row));
    } else {
        blankZero({8, 9, 10, 11, 12});
        if (vb::UCase(vb::Left(sps.GetText(4, Row), 2)) == "OT") fore6(kNavy);
        // Must follow blankZero: a sale with 0 received has column 11 emptied there, and so loses
        // its balance here too.
        if (sps.GetText(11, Row).empty()) blank({12});
        // Val stops at a comma, so grouping is removed first. The red tests come after the OT
        // test, so a negative OT row ends up red, not navy.
        if (vb::Val(vb::Replace(sps.GetText(11, Row), ",", "")) < 0) fore6(kRed);
        if (vb::Left(kind, 4) == "매출취소") fore6(kRed);
    }
}

}  // namespace reports
