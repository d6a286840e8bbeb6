// Discount pseudo-goods lines: "매출할인" (90001) and "적립금할인" (90002),
// registered in the goods master and set as red, locked sale lines.
#include <algorithm>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/amounts.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/check_digit.h"
#include "pos/foundation/discount_lines.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_db.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_line.h"

namespace posting {

namespace {

constexpr forms::Color kRed = forms::vbRed;  // 255, pure red

void ShowPendingError() {
    forms::MsgBox(foundation::CashierText(vb::Err.Description, vb::Err.Number), forms::vbOKOnly);
}

// Whether `text` is `length` decimal digits.
bool IsDigits(const std::string& text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A line that could not be registered: the database's description, then
// what it means for the sale, as the posting tells its failures.
void TellLineFailed(const std::string& name) {
    ShowPendingError();
    forms::MsgBox(msg::DiscountLineFailed(name), forms::vbCritical, msg::kSaveTitle);
}

// Sets the cells every pseudo-line gets, new or updated.
void SetAmounts(forms::Spread& g, int row, double amount) {
    const std::string minus = vb::Format(-amount, "###0");
    g.SetText(Col(SaleCol::Qty), row, "1");
    for (SaleCol c : {SaleCol::Price, SaleCol::ListPrice, SaleCol::Amount, SaleCol::ListAmount}) {
        const int col = Col(c);
        g.SetText(col, row, minus);
        g.SetRow(row);
        g.SetCol(col);
        g.SetLock(true);
        if (c == SaleCol::Amount || c == SaleCol::ListAmount) g.SetCellForeColor(kRed);
    }
}

void SetNewLine(forms::Spread& g, int row, const std::string& code, const std::string& name, const std::string& barcode,
                const std::string& changGo) {
    auto cell = [&](SaleCol c, const std::string& text, bool red) {
        const int col = Col(c);
        g.SetText(col, row, text);
        g.SetRow(row);
        g.SetCol(col);
        g.SetLock(true);
        if (red) g.SetCellForeColor(kRed);
    };
    SetRowState(g, row, RowState::New);
    g.SetText(Col(SaleCol::GoodsCode), row, code);
    cell(SaleCol::Barcode, "", false);
    cell(SaleCol::Name, name, true);
    cell(SaleCol::Standard, barcode, true);
    g.SetText(Col(SaleCol::Maker), row, "");
    g.SetCellTag(Col(SaleCol::Kind), row, "221");
    cell(SaleCol::Kind, "매출출고", true);
    g.SetCellTag(Col(SaleCol::Warehouse), row, changGo);
    cell(SaleCol::Warehouse, detail::Sale().LblChangGoMain.Caption(), true);
}

// A points line carries, hidden in its name cell, the member whose points
// it spends: the posting refuses it for any other member.
void GivenFor(forms::Spread& g, int row, const std::string& name) {
    if (discount_lines::KindOf(name) != discount_lines::Kind::PointsDiscount) return;
    g.SetCellTag(Col(SaleCol::Name), row, vb::Trim(detail::Sale().LblOffID.Tag()));
}

}  // namespace

NewCode NewGoodsCode(std::string& code) {
    bool lasting = false;  // asking again cannot make a code
    const bool ok = detail::AsStep([&] {
        const std::string prefix = vb::Trim(G_SysSpCode);
        detail::Query(std::string(" select  isnull(SubString(Max(G_code),8,5) + 1,'00000')  as Code from Comm_Goods") +
                      "   where  SubString(G_Code,1,7) = '" + db::SqlText(prefix) + "' and " + " Admin_code = '" +
                      db::SqlText(vb::Trim(G_AdminCode)) + "'");
        std::string answer;
        if (!G_AdoRs.Eof()) {
            const db::Value v = G_AdoRs["Code"].Value();
            answer = v.IsNull() ? "" : v.Text();
        }
        if (answer == "0") answer = "00000";
        const long pad = 5 - vb::Len(answer);
        const std::string base = prefix + (pad > 0 ? std::string(pad, '0') : "") + answer;
        // A base that is not 12 digits gives no code: never reuse an older one.
        if (!BarCodeCheckDigit(base)) {
            lasting = true;
            // The company's own range is used up (its largest code ends in
            // 99999): only the ERP's administrator can make room.
            if (IsDigits(prefix, 7) && IsDigits(answer, 6))
                throw vb::Error(vb::kErrInvalidCall, msg::GoodsCodeRangeFull(prefix));
            throw vb::Error(vb::kErrInvalidCall, msg::GoodsCodeNotMadeFrom(base));
        }
        code = vb::Trim(G_NewGoodsCode);
        detail::CloseMain();
    });
    if (ok) return NewCode::Made;
    ShowPendingError();
    return lasting ? NewCode::Lasting : NewCode::Failed;
}

bool DisCountGoodsInsert(const std::string& PCode, const std::string& PName, const std::string& PBarcode,
                         const std::string& PAmt, const std::string& ChangGoCode) {
    std::string code;
    switch (NewGoodsCode(code)) {
        case NewCode::Made: break;
        case NewCode::Lasting: return false;  // told whom to ask; trying again cannot help
        case NewCode::Failed:
            forms::MsgBox(msg::DiscountLineFailed(PName), forms::vbCritical, msg::kSaveTitle);
            return false;
    }
    const std::string today = vb::Format(sys::Now(), "yyyy-mm-dd");
    const bool registered = detail::AsStep([&] {
        auto q = [](const std::string& v) { return "'" + db::SqlText(v) + "'"; };
        detail::Query("Moriq_Sp_Comm_Goods_Mall_Insert_Power " + q(vb::Trim(G_AdminCode)) + "," + q(vb::Trim(code)) +
                      "," + q(PCode) + "," + q(PName) + ",0,''," + "'001'," + q(PBarcode) + ",'0'," + q(today) + "," +
                      q(vb::Trim(G_UserID)) + ",'0','','','','N','2'");
        if (!G_AdoRs.Eof()) code = vb::Trim(G_AdoRs[0].Value().TextOrEmpty());
        detail::CloseMain();
    });
    if (!registered) {
        TellLineFailed(PName);
        return false;
    }
    if (code.empty()) {
        vb::Err.Set(vb::kErrInvalidCall, msg::kGoodsCodeNotMade);
        TellLineFailed(PName);
        return false;
    }

    const double amount = vb::Val(vb::Format(PAmt, "###0"));
    forms::Spread& g = detail::Sale().sps;
    const int last = g.DataRowCnt();
    bool matched = false;
    for (int row = 1; row <= last; ++row) {
        if (vb::Trim(g.GetText(Col(SaleCol::GoodsCode), row)) != code) continue;
        SetAmounts(g, row, amount);
        GivenFor(g, row, PName);
        matched = true;
    }
    if (!matched) {
        const int row = last + 1;
        if (g.MaxRows() < row) g.SetMaxRows(row);
        g.SetRowHeight(row, 25);
        SetNewLine(g, row, code, PName, PBarcode, ChangGoCode);
        SetAmounts(g, row, amount);
        GivenFor(g, row, PName);
    }
    return true;
}

bool SaleAmtSum() {
    Frm_Sale& sale = detail::Sale();
    forms::Spread& g = sale.sps;
    const int last = g.DataRowCnt();
    if (last == 0) return false;
    // A total beyond the whole-won range is told like a failed statement.
    return foundation::WithErrorPath([&] {
        std::int32_t total = 0;
        for (int row = 1; row <= last; ++row) {
            const double amt = AmountOf(g.GetText(Col(SaleCol::Amount), row));
            if (vb::Left(g.GetCellTag(Col(SaleCol::Kind), row), 2) == "22")
                total = vb::CLng(total + amt);
            else
                total = vb::CLng(total - amt);
        }
        sale.TotalShow(vb::Format(total, "#,##0"));
        return true;
    });
}

}  // namespace posting
