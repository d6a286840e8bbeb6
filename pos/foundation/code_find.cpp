#include "pos/foundation/code_find.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/box_keys.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"

using vb::InStr;
using vb::Trim;
using vb::UCase;

namespace {

constexpr double kMinColWidth = 7;
constexpr double kMaxColWidth = 22;
constexpr double kTwipsPerColUnit = 121;
constexpr double kMinGridWidth = 3160;
constexpr double kMinDialogWidth = 4400;
constexpr double kGridInset = 150;
constexpr double kExtraTwipsPerChar = 510;
constexpr double kOffScreenTop = -100000;

}  // namespace

Frm_Comm_CodeFind::Frm_Comm_CodeFind() : Form("Frm_Comm_CodeFind", D().Size(4440, 7020).NoControlBox().NoMaxButton()) {
    sps.SetMaxCols(kGridCols);
    sps.SetMaxRows(0);
    sps.SetColWidth(0, 4);

    Handle(txtSearch.KeyDown, &Frm_Comm_CodeFind::txtSearch_KeyDown);
    Handle(sps.KeyDown, &Frm_Comm_CodeFind::sps_KeyDown);
    Handle(sps.DblClick, &Frm_Comm_CodeFind::sps_DblClick);
    Handle(BtnOK.Click, &Frm_Comm_CodeFind::BtnOK_Click);
    Handle(btnClose.Click, &Frm_Comm_CodeFind::btnClose_Click);
    Handle(btnExtra.Click, &Frm_Comm_CodeFind::btnExtra_Click);
}

void Frm_Comm_CodeFind::Form_Load() {
    SetKeyPreview(true);
    bActivated = false;
    bGridToFit = false;
    typedAtList_ = false;
    answer_ = CodeFindAnswer{};
    SetTop(kOffScreenTop);  // placed by the first activation

    // Options: the list index of an option is its place among the non-blank ones.
    const Parsed& parsed = ParsedOptions();
    cboSearch.Clear();
    for (const std::string& caption : parsed.captions) cboSearch.AddItem(caption);
    if (cboSearch.ListCount() > 0) {
        int pos = OptionPos;
        if (pos < 0 || pos > cboSearch.ListCount() - 1) pos = 0;
        cboSearch.SetListIndex(pos);
    }

    iHeaderCnt = static_cast<int>(parsed.headers.size());
    for (int k = 0; k < iHeaderCnt && k < sps.MaxCols(); ++k)
        sps.SetText(k + 1, 0, parsed.headers[static_cast<size_t>(k)]);
    for (int col = iHeaderCnt + 1; col <= sps.MaxCols(); ++col) sps.SetColHidden(col, true);

    txtSearch.SetText(OptionStr);
    QueryMake();
    if (!prefilled_.empty() && prefilled_ == sQryText) {
        // Find ran this search before loading the dialog: its rows are in
        // the grid already.
        prefilled_.clear();
        bGridToFit = true;
    } else {
        prefilled_.clear();
        DataSelect(false);
    }
    // A search that answers its one row closes the dialog unseen at its
    // first activation: its columns are not fitted. Any other answer is
    // fitted, and the dialog sized and placed as its first activation
    // leaves it, before the window shows: it shows once, at its size and
    // place, instead of being resized and moved on the screen.
    if (bGridToFit && sps.MaxRows() != 1) {
        bGridToFit = false;
        GridSize();
        CenterOnScreen();
    }
}

const Frm_Comm_CodeFind::Parsed& Frm_Comm_CodeFind::ParsedOptions() {
    // A caller sets the same texts again and again (every scan of a barcode):
    // they are taken apart once for as long as they stay.
    if (parsed_.options == arrOption && parsed_.header == arrHeader && parsed_.valid) return parsed_;
    parsed_ = Parsed{};
    for (const std::string& entry : vb::Split(arrOption, "|")) {
        if (Trim(entry).empty()) continue;
        const std::vector<std::string> field = vb::Split(entry, ";");
        auto part = [&](size_t i) { return i < field.size() ? field[i] : std::string(); };
        parsed_.captions.push_back(part(0));
        parsed_.columns.push_back(part(1));
        parsed_.kinds.push_back(part(2));
    }
    for (const std::string& header : vb::Split(arrHeader, ",")) parsed_.headers.push_back(Trim(header));
    parsed_.manage = InStr(arrOption, "우편번호") > 0;
    parsed_.options = arrOption;
    parsed_.header = arrHeader;
    parsed_.valid = true;
    return parsed_;
}

void Frm_Comm_CodeFind::QueryMake() {
    const int option = cboSearch.ListIndex();
    static const std::string kNoColumn;
    const std::string& column = option >= 0 && option < static_cast<int>(parsed_.columns.size())
                                    ? parsed_.columns[static_cast<size_t>(option)]
                                    : kNoColumn;
    sQryText = CodeFindQuery(sQry, sWhere, column, txtSearch.Text());
}

void Frm_Comm_CodeFind::Find() {
    prefilled_.clear();
    if (IsLoaded()) {
        Show(forms::vbModal);
        return;
    }
    // The statement the load would make: the option as the load selects it
    // in the list, the text as it puts it in the search box.
    const Parsed& parsed = ParsedOptions();
    const int options = static_cast<int>(parsed.columns.size());
    const int pos = OptionPos >= 0 && OptionPos < options ? OptionPos : 0;
    sQryText = CodeFindQuery(sQry, sWhere, options > 0 ? parsed.columns[static_cast<size_t>(pos)] : std::string(),
                             OptionStr);
    iHeaderCnt = static_cast<int>(parsed.headers.size());
    // A failed search is left to the load, which runs it again and says why.
    if (Search(false, true)) {
        if (sps.MaxRows() == 1) {
            // The only row is the answer, as the first activation would take
            // it; the grid is given back as an unload leaves it.
            Exta_Btn_Caption.clear();
            answer_ = CodeFindAnswer{CodeFindClose::Ok, RowAnswer(1)};
            sps.RestoreDesign();
            return;
        }
        prefilled_ = sQryText;
    }
    Show(forms::vbModal);
}

std::vector<std::string> Frm_Comm_CodeFind::RowAnswer(int row) const {
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(std::max(iColCnt, 0)));
    for (int col = 1; col <= iColCnt; ++col) cells.push_back(sps.GetText(col, row));
    return cells;
}

void Frm_Comm_CodeFind::DataSelect(bool fitNow) { Search(fitNow, false); }

bool Frm_Comm_CodeFind::Search(bool fitNow, bool silent) {
    const bool manage = parsed_.valid && parsed_.options == arrOption ? parsed_.manage : InStr(arrOption, "우편번호") > 0;
    db::Connection& conn = manage ? G_AdoManage : G_AdoMain;
    foundation::ErrorPathOptions options;
    options.close_main = !manage;
    options.close_manage = manage;
    options.silent = silent;
    return foundation::WithErrorPath(
        [&] {
            if (manage) {
                if (!G_AdoManage.IsOpen()) G_AdoManage.Open(G_ConnManage);
                ManageDbSelect(sQryText, 100);
            } else {
                if (!G_AdoMain.IsOpen()) G_AdoMain.Open(G_ConnMain);
                if (!DbSelect(sQryText, 100)) throw vb::Error(vb::Err.Number, vb::Err.Description);
            }
            iColCnt = FillCodeFindGrid(sps, G_AdoRs, iHeaderCnt);
            // The grid holds the rows now: the answer's own copy of a long
            // list goes, not kept until the next statement.
            G_AdoRs.Close();
            if (conn.IsOpen()) conn.Close();
            if (fitNow) GridSize();
            bGridToFit = !fitNow;
            return true;
        },
        options);
}

void Frm_Comm_CodeFind::GridSize() {
    double total = 0;
    const int shown = std::min(iHeaderCnt, sps.MaxCols());
    const std::vector<double> widest = sps.MaxTextColWidths(1, shown);
    for (int col = 1; col <= shown; ++col) {
        const double width = std::clamp(widest[static_cast<size_t>(col - 1)] + 1, kMinColWidth, kMaxColWidth);
        sps.SetColWidth(col, width);
        total = vb::Round(total + width);
    }
    // The row headers show the rows' numbers: as wide as designed, or as the
    // last number needs with its section's margins, a character each side
    // (six digits for a list of 100,000 goods).
    const double rowHeaders =
        std::max(sps.ColWidth(0), static_cast<double>(std::to_string(sps.MaxRows()).size()) + 2);
    total = vb::Round(total + rowHeaders);

    double gridWidth = std::max(total * kTwipsPerColUnit + 400, kMinGridWidth);
    gridWidth = std::min(gridWidth, forms::Screen.Width() - Left() - 200);
    double width = gridWidth + kGridInset;
    if (width < kMinDialogWidth) {
        width = kMinDialogWidth;
        gridWidth = kMinDialogWidth;
    }
    sps.SetWidth(gridWidth);
    SetWidth(width);
}

void Frm_Comm_CodeFind::Form_Activate() {
    if (bActivated) return;
    const std::string caption = Exta_Btn_Caption;
    Exta_Btn_Caption.clear();

    if (sps.MaxRows() == 1) {
        // The only row is the answer: close before the dialog is ever seen.
        BtnOK_Click();
        return;
    }
    if (bGridToFit) {
        bGridToFit = false;
        GridSize();
    }
    if (sps.MaxRows() > 0)
        sps.SetFocus();
    else
        txtSearch.SetFocus();
    if (!Trim(caption).empty()) {
        btnExtra.SetCaption(caption);
        btnExtra.SetWidth(kExtraTwipsPerChar * static_cast<double>(vb::Len(caption)));
        btnExtra.SetVisible(true);
    }
    CenterOnScreen();
    lWidth = Width();
    lHeight = Height();
    bActivated = true;
}

void Frm_Comm_CodeFind::Form_Resize() {
    if (!bActivated || WindowState() != forms::vbNormal) return;
    // The dialog can be widened, never narrowed, and keeps its height.
    if (Width() < lWidth) SetWidth(lWidth);
    if (Height() != lHeight) SetHeight(lHeight);
    sps.SetWidth(Width() - kGridInset);
}

void Frm_Comm_CodeFind::Form_Unload(int& /*Cancel*/) {
    answer_.row.clear();
    if (answer_.how == CodeFindClose::Ok && sps.MaxRows() > 0) answer_.row = RowAnswer(sps.ActiveRow());
}

// A barcode reader types a code a few milliseconds a key and ends it with
// Enter: typed while the list is up, that Enter would pick its row (a member,
// goods). Enter picks (on the list, OK, the extra button) only when the
// cashier pressed it, after a pause; the search box's Enter only searches.
void Frm_Comm_CodeFind::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        btnClose_Click();
    } else if (KeyCode == forms::vbKeyReturn && ActiveControl() != &txtSearch &&
               !forms::KeyPaceOfProgram().Deliberate()) {
        KeyCode = 0;
    }
}

// The characters typed while the list (or a button) has the focus go to the
// search box, where they stay in sight: a code scanned at the open list is
// not lost without a word. The first of them replaces the text searched
// last: they are a new text.
void Frm_Comm_CodeFind::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii <= ' ' || KeyAscii == 0x7F) return;
    const forms::Control* active = ActiveControl();
    if (!active || active == &txtSearch || active == &cboSearch) return;
    const std::string typed = forms::Utf8Of(static_cast<char32_t>(KeyAscii));
    txtSearch.SetText(std::exchange(typedAtList_, true) ? txtSearch.Text() + typed : typed);
    KeyAscii = 0;
}

void Frm_Comm_CodeFind::txtSearch_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyReturn) return;
    typedAtList_ = false;
    QueryMake();
    DataSelect();
    if (!IsLoaded()) return;
    if (sps.MaxRows() == 0) {
        txtSearch.SetText("");
        txtSearch.SetFocus();
    } else {
        sps.SetActiveCell(1, 1);
        sps.SetFocus();
    }
}

void Frm_Comm_CodeFind::sps_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) BtnOK_Click();
}

void Frm_Comm_CodeFind::sps_DblClick(int Col, int Row) {
    if (Row < 1) return;                     // the header row
    if (Col < 1) sps.SetActiveCell(1, Row);  // the row's header picks the row too
    BtnOK_Click();
}

void Frm_Comm_CodeFind::CloseWith(CodeFindClose how) {
    answer_.how = how;
    Unload();
}

void Frm_Comm_CodeFind::BtnOK_Click() { CloseWith(CodeFindClose::Ok); }
void Frm_Comm_CodeFind::btnClose_Click() { CloseWith(CodeFindClose::Cancel); }
void Frm_Comm_CodeFind::btnExtra_Click() { CloseWith(CodeFindClose::Extra); }
