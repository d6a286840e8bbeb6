// The member register's window: load, activation and unload, the keys, the
// command buttons dispatched by tab, the tab switching and pane sizing, the
// member list search and the pick that hands a member to the sale.
#include "pos/members/frm_member.h"

#include "platform/db/recordset.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/grid_fill.h"
#include "pos/foundation/grid_look.h"
#include "pos/foundation/layout_file.h"
#include "pos/members/frm_member_find.h"
#include "pos/members/member_db.h"
#include "pos/members/member_rules.h"
#include "pos/members/member_texts.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {
constexpr int kTabMembers = 1;
constexpr int kTabHistory = 2;
constexpr int kTabGrades = 3;

void GridHeaders(forms::Spread& grid, const std::vector<std::string>& headers) {
    grid.SetMaxCols(static_cast<int>(headers.size()));
    grid.SetColHeaders(headers);
    grid.SetMaxRows(0);
}

constexpr int kListCols = 7;  // the member list's shown columns

// Empties the member list and fills it from the list procedure's answer: a
// row per member, 14 high, every shown cell locked, the store's code in the
// store cell's tag. Each row is locked whole once its cells are written, one
// setting a row instead of one a cell: the grid reads back as with each cell
// locked (the rows are made anew by the fill and have no other lock). A fill
// that stops inside a row (an answer without one of the columns) locks the
// cells of that row it wrote before it stopped, each on its own.
void FillMemberList(forms::Spread& sps, db::Recordset& rs) {
    sps.SetMaxRows(0);
    const RowFields field(rs, {"MID", "MName", "MTEL", "Mhp", "OffID", "Sale_Place_Name", "in_Date", "MSALEPLACE"});
    int lastRow = 0, written = 0;  // the row written last, and how many of its cells
    try {
        FillGridRows(sps, rs, [&](int row) {
            lastRow = row;
            written = 0;
            sps.SetRowHeight(row, 14);
            for (int c = 1; c <= kListCols; ++c) {
                // A row made by the fill has empty cells: an empty text
                // (a member without a telephone) leaves its cell as it is.
                const std::string& text = field[static_cast<size_t>(c - 1)].TextOrEmptyRef();
                if (!text.empty()) sps.SetText(c, row, text);
                written = c;
            }
            sps.SetCellLock(-1, row, true);
            sps.SetCellTag(6, row, field[kListCols].TextOrEmptyRef());
        });
    } catch (...) {
        if (written < kListCols)
            for (int c = 1; c <= written; ++c) sps.SetCellLock(c, lastRow, true);
        throw;
    }
}

}  // namespace

Frm_Member::Frm_Member()
    : Form("Frm_Member", D().Caption(members_text::kRegisterCaption)
                             .Size(14175, 9045)
                             .Border(forms::vbFixedSingle)
                             .NoMinButton()
                             .NoMaxButton()) {
    Tab1.AddTab("회원정보");
    Tab1.AddTab("회원 매출정보 조회");
    Tab1.AddTab("회원등급/할인율");
    GridHeaders(sps, {"등록번호", "회원명", "전화번호", "핸드폰", "회원번호", "등록매장", "등록일"});
    GridHeaders(Sps_Member, {"일자", "회원번호", "회원명", "전표번호", "입금전표", "상품명/적요", "규격", "수량",
                             "단가", "매출액", "입금액", "잔액"});
    // Quantity, price, sales, payments and balance are number cells with
    // thousands separators; whole won and whole pieces, no decimals.
    for (int col = 8; col <= 12; ++col) {
        const double limit = col == 8 ? 9999999 : 999999999999;
        Sps_Member.SetRow(-1);
        Sps_Member.SetCol(col);
        Sps_Member.SetCellType(forms::CellType::Number);
        Sps_Member.SetTypeFloatMin(-limit);
        Sps_Member.SetTypeFloatMax(limit);
        Sps_Member.SetTypeFloatDecimalPlaces(0);
        Sps_Member.SetTypeFloatSeparator(true);
    }
    GridHeaders(Sps_Grade, {"등급코드", "회원등급", "적용 할인율"});
    // The discount percent stands right, as figures do; it stays a text cell,
    // so a typed "5%" is taken and checked at the save.
    Sps_Grade.SetRow(-1);
    Sps_Grade.SetCol(3);
    Sps_Grade.SetTypeHAlign(forms::TypeHAlignRight);
    Handle(BtnRegist.Click, &Frm_Member::BtnRegist_Click);
    Handle(BtnSearch.Click, &Frm_Member::BtnSearch_Click);
    Handle(BtnCancel.Click, &Frm_Member::BtnCancel_Click);
    Handle(BtnDelete.Click, &Frm_Member::BtnDelete_Click);
    Handle(BtnSave.Click, &Frm_Member::BtnSave_Click);
    Handle(BtnClose.Click, &Frm_Member::BtnClose_Click);
    Handle(Tab1.Click, &Frm_Member::Tab1_Click);
    Handle(TxtSName.KeyDown, &Frm_Member::TxtSName_KeyDown);
    Handle(TxtSHp.KeyDown, &Frm_Member::TxtSHp_KeyDown);
    Handle(sps.DblClick, &Frm_Member::sps_DblClick);
    Handle(sps.KeyDown, &Frm_Member::sps_KeyDown);
    Handle(sps.Click, &Frm_Member::sps_Click);
    Handle(PicMain.Resize, &Frm_Member::PicMain_Resize);
    Handle(Pic2.Resize, &Frm_Member::Pic2_Resize);
    Handle(Pic3.Resize, &Frm_Member::Pic3_Resize);
    Handle(BtnPostFind.Click, &Frm_Member::BtnPostFind_Click);
    Handle(TxtPost.KeyDown, &Frm_Member::TxtPost_KeyDown);
    Handle(TxtOffID.Click, &Frm_Member::TxtOffID_Click);
    Handle(TxtOffID.KeyDown, &Frm_Member::TxtOffID_KeyDown);
    Handle(TxtJumin2.Change, &Frm_Member::TxtJumin2_Change);
    Handle(Sps_Grade.KeyDown, &Frm_Member::Sps_Grade_KeyDown);
    Handle(Btn_MemberMeaChul.Click, &Frm_Member::Btn_MemberMeaChul_Click);
}

void Frm_Member::Form_Load() {
    OpenLikeSaleScreen(*this, KeyPreview::Off);  // on at every activation
    SpreadColorSet(sps);
    SpreadColorSet(Sps_Grade);
    SpreadColorSet(Sps_Member);
    MemberClear();
    GradeComboLoad();
    GridColWidthLoad("Frm_member", sps);
    TxtDeposit.SetEnabled(G_PointUpdate == "Y" || G_UserLevel == "1");
    sps.SetMaxRows(0);
    Sps_Member.SetMaxRows(0);
}

void Frm_Member::SalePlaceToCurrent() {
    TxtSalePlace.SetTag(G_SalePlaceCode);
    TxtSalePlace.SetText(vb::Trim(forms::Instance<Frm_Sale>().LblSalePlaceMain.Caption()));
}

// At the first showing and whenever the register is active again, e.g. when
// the postal lookup's code finder has closed (an answer moves the focus to
// the second address line).
void Frm_Member::Form_Activate() {
    SetTag("SDP");
    if (!addressTaken_) {
        TxtOffID.SetFocus();
    } else {
        TxtAddr2.SetFocus();
        addressTaken_ = false;
    }
    if (!FormActivated) {
        TxtOffID.SetText("");
        Sps_Member.SetColHidden(2, true);
        MemberClear();
        sps.SetMaxRows(0);
        TxtMid.SetTag("C");
        TxtMname.SetTag("C");
    }
    SalePlaceToCurrent();
    SetMode(sps.DataRowCnt() > 0 ? "R" : "N");
    SetMode("I");
    SpreadHeadSet(sps);
    SetKeyPreview(true);
    if (!FormActivated) Tab1.SetSelectedIndex(kTabMembers);
    Tab1.SetSelectedIndex(kTabMembers);
    mHSplit_.Initialize(Pic1, &mHSplit, &picLeft, &sps, -1, forms::vbButtonFace, forms::vbApplicationWorkspace);
    mHSplit_.SetMargin(50, 30, 50, 60);
    mHSplit_.SplitPosition(4815);
    mHSplit.SetVisible(false);
    FormActivated = true;
}

void Frm_Member::Form_Unload(int& /*Cancel*/) {
    FormGridColWidthSave(*this);
    FormSizeSave(Name(), static_cast<std::int32_t>(Width() + 0.5), static_cast<std::int32_t>(Height() + 0.5));
    mHSplit_.Clear();
    GradeCodeList.clear();
    FormActivated = false;
    unlistedGrade_.clear();
    loadedDeposit_.clear();
}

// Seen before the focused control: a key on anything but an input box sends
// the cashier to the member-number box.
void Frm_Member::Form_KeyDown(int& KeyCode, int Shift) {
    forms::Control* active = ActiveControl();
    const bool input =
        active &&
        (active->Kind() == forms::ControlKind::TextBox || active->Kind() == forms::ControlKind::CheckBox ||
         active->Kind() == forms::ControlKind::OptionButton || active->Kind() == forms::ControlKind::ComboBox);
    if (!input) {
        // The box cannot take the focus while another tab is shown; that is
        // no fault, the key simply stays where it was.
        try {
            TxtOffID.SetText("");
            TxtOffID.SetFocus();
        } catch (const vb::Error&) {
        }
    }
    if (KeyCode == forms::vbKeyZ && Shift == forms::vbAltMask && Tab1.SelectedIndex() == kTabMembers) {
        KeyCode = 0;
        PostFind();
    }
}

void Frm_Member::BtnRegist_Click() {
    if (Tab1.SelectedIndex() == kTabMembers) {
        MemberClear();
        SetMode("I");
        SalePlaceToCurrent();
    } else if (Tab1.SelectedIndex() == kTabGrades) {
        GradeRegist();
        SetMode("I");
    }
}

void Frm_Member::BtnSearch_Click() {
    if (Tab1.SelectedIndex() == kTabMembers) {
        if (MemberListSelect()) SetMode(sps.DataRowCnt() == 0 ? "N" : "U");
    } else if (Tab1.SelectedIndex() == kTabGrades) {
        if (GradeListSelect()) SetMode(Sps_Grade.DataRowCnt() == 0 ? "N" : "U");
    }
}

void Frm_Member::BtnCancel_Click() {
    if (Tab1.SelectedIndex() == kTabMembers) {
        MemberClear();
        sps.SetMaxRows(0);
        SetMode("N");
    } else if (Tab1.SelectedIndex() == kTabGrades) {
        Sps_Grade.SetMaxRows(0);
        SetMode("N");
    }
}

void Frm_Member::BtnDelete_Click() {
    if (Tab1.SelectedIndex() == kTabMembers) {
        const std::string mid = vb::Trim(TxtMid.Text());
        if (!MemberDelete()) return;
        forms::MsgBox(members_text::kMemberDeleted);
        MemberClear();
        // The list drops the member at once, without searching (and asking) again.
        for (int row = sps.MaxRows(); row >= 1; --row) {
            if (vb::Trim(sps.GetText(1, row)) != mid) continue;
            sps.DeleteRows(row, 1);
            sps.SetMaxRows(sps.MaxRows() - 1);
        }
        SetMode(sps.DataRowCnt() == 0 ? "N" : "U");
    } else if (Tab1.SelectedIndex() == kTabGrades) {
        if (!GradeDelete()) return;
        forms::MsgBox(members_text::kGradeDeleted);
        BtnSearch_Click();
    }
}

void Frm_Member::BtnSave_Click() {
    if (Tab1.SelectedIndex() == kTabMembers) {
        if (!MemberSave()) return;
        forms::MsgBox(members_text::kMemberSaved, forms::vbInformation, members_text::kSavedTitle);
        MemberClear();
    } else if (Tab1.SelectedIndex() == kTabGrades) {
        GradeSaveClick();
    }
}

void Frm_Member::Tab1_Click() {
    Tab1.ZOrder(forms::vbSendToBack);
    const int tab = Tab1.SelectedIndex();
    Pic1.SetVisible(tab == kTabMembers);
    Pic2.SetVisible(tab == kTabHistory);
    Pic3.SetVisible(tab == kTabGrades);
    if (tab == kTabHistory) Pic2_Resize();
    if (tab == kTabGrades) {
        Pic3_Resize();
        SetMode("U");
        GradeListSelect();
    }
}

void Frm_Member::TxtSName_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) BtnSearch_Click();
}

void Frm_Member::TxtSHp_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) BtnSearch_Click();
}

void Frm_Member::sps_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) MemberDetailSelect();
}

void Frm_Member::PicMain_Resize() {
    const double w = PicMain.Width() - 100, h = PicMain.Height() - 60;
    for (forms::PictureBox* pic : {&Pic1, &Pic2, &Pic3})
        pic->Move(PicMain.Left(), 0, (PicMain.Width() - pic->Left() - 100 < 0) ? 0 : w, PicMain.Height() < 0 ? 0 : h);
}

void Frm_Member::Pic2_Resize() {
    Pic2.Move(0, Pic1.Top(), PicMain.Width(), PicMain.Height());
    Sps_Member.Move(0, 0, (PicMain.Width() - Sps_Member.Left() < 0) ? 0 : PicMain.Width(),
                    PicMain.Height() < 0 ? 0 : PicMain.Height());
}

void Frm_Member::Pic3_Resize() {
    Pic3.Move(0, Pic1.Top(), PicMain.Width(), PicMain.Height());
    Sps_Grade.Move(0, 0, (PicMain.Width() - Sps_Grade.Left() < 0) ? 0 : PicMain.Width() - 120,
                   PicMain.Height() < 0 ? 0 : PicMain.Height());
}

bool Frm_Member::MemberListSelect() {
    if (vb::Trim(TxtSName.Text()).empty() && vb::Trim(TxtSHp.Text()).empty() &&
        forms::MsgBox(members_text::kListAllAsk, forms::vbYesNo + forms::vbInformation, members_text::kListAllTitle) !=
            forms::vbYes)
        return false;
    G_Sql = MemberListSql(G_AdminCode, vb::Trim(TxtSName.Text()), vb::Trim(TxtSHp.Text()));
    SetMousePointer(forms::vbHourglass);
    foundation::ErrorPathOptions options;
    options.on_failure = [&] { SetMousePointer(forms::vbDefault); };
    const bool ok = foundation::WithErrorPath(
        [&] {
            MainOpen();
            DbSelect(G_Sql, 100);
            RaisePending();
            db::Recordset rs = G_AdoRs;
            FillMemberList(sps, rs);
            G_AdoMain.Close();
            return true;
        },
        options);
    if (!ok) return false;
    SetMousePointer(forms::vbDefault);
    if (sps.DataRowCnt() > 0) {
        sps.SetActiveCell(1, 1);
        sps.SetFocus();
        // The list's first member, by its registration number, into a
        // cleared pane (a name would find another member or none, and a
        // pane not cleared would mix two members on the next save).
        DetailLoad(vb::Trim(sps.GetText(1, 1)), false);
    }
    return true;
}

// A double-click picks the member of the active row for the sale: the key
// goes back bare and both the register and the member search close.
void Frm_Member::sps_DblClick(int /*Col*/, int /*Row*/) {
    const int row = sps.ActiveRow();
    const std::string key = vb::Trim(sps.GetText(1, row));
    const std::string name = vb::Trim(sps.GetText(2, row));
    if (row < 1 || key.empty()) return;
    if (forms::MsgBox(members_text::PickAsk(name), forms::vbYesNo + forms::vbInformation, members_text::kPickTitle) !=
        forms::vbYes)
        return;
    Unload();
    forms::Instance<Frm_MemberFind>().TakeMember(key);
}
