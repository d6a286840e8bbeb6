// The daily sales ledger screen: load, the user's store and the store list,
// keys, search, print and close (see frm_dayrpt.h). The searches are in
// frm_dayrpt_query.cpp, the row styling in frm_dayrpt_format.cpp.
#include "pos/reports/frm_dayrpt.h"

#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/grid_look.h"
#include "pos/foundation/layout_file.h"
#include "pos/reports/day_report_print.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/screen_hooks.h"
#include "pos/sale/step_errors.h"

namespace reports {

namespace {
// Captions go by position, so the first entry heads grid column 1 and "상품명/적요" column 6. The
// constructor's SetMaxCols(12) has to match the count, and the search and the row styling address
// these columns by number, so a caption moved here needs the same move there.
const std::vector<std::string> kHeaders = {"일자", "아이디", "회원명", "전표번호", "입금전표", "상품명/적요",
                                           "규격", "수량",   "단가",   "매출액",   "입금액",   "잔액"};
}  // namespace

Frm_DayRpt::Frm_DayRpt() : Form("Frm_DayRpt", D().Caption("일일 매출현황").Size(14745, 8250)) {
    Handle(btnSearch.Click, &Frm_DayRpt::btnSearch_Click);
    Handle(Btn_Print.Click, &Frm_DayRpt::Btn_Print_Click);
    Handle(btnClose.Click, &Frm_DayRpt::btnClose_Click);
    sps.SetMaxCols(12);
    sps.SetColHeaders(kHeaders);
    WholeNumberColumns(sps, 8, 12);
}

// Worked out from G_PosVer at each call and not kept, so the search, the print and the row styling
// follow the same setting.
DayReportVersion Frm_DayRpt::Version() const { return DayReportVersionOf(G_PosVer); }

// The order matters: the user's store code is read first because the combo load builds its lists
// from it, and the store can only be chosen once the combo is filled. The code is cleared at the
// start so that a lookup finding nothing does not leave the store of an earlier load.
void Frm_DayRpt::Form_Load() {
    UserSalePlaceCode.clear();
    activated_ = false;
    OpenLikeSaleScreen(*this);
    Btn_Print.SetTag("P");
    RptUserSalePlaceSelect();
    RptSalePlaceComboLoad();
    // The user's store, looked up in the screen's own lists.
    if (cboSale_Place.ListCount() > 1) {
        // Stores are matched by name because the combo holds names alone. The first equal name
        // wins, and without a match the selection stays as the combo load left it.
        const std::string name = stores.NameOf(UserSalePlaceCode);
        for (int i = 0; i < cboSale_Place.ListCount(); ++i)
            if (cboSale_Place.List(i) == name) {
                cboSale_Place.SetListIndex(i);
                break;
            }
    } else if (cboSale_Place.ListCount() == 1) {
        cboSale_Place.SetListIndex(0);
    }
    cboSale_Place.SetEnabled(false);
    FormControlClear(*this);
    sps.SetMaxRows(0);
    DT_From.SetValue(sys::Now());
    FormStateChange("N", *this);
    SpreadColorSet(sps);
    sps.SetMaxRows(0);
    // These columns are hidden but still filled: DayRptFormat reads the slip number in column 4 to
    // recognise OT rows.
    for (int col : {2, 4, 5}) sps.SetColHidden(col, true);
    sps.SetColMerge(3, forms::MergeRestricted);
    // Version 3 shows no running balance and offers no day-total choice; SearchCall still reads
    // the hidden check box and passes its value on.
    if (Version() == DayReportVersion::V3) {
        sps.SetColHidden(12, true);
        chk_DayTot.SetVisible(false);
    }
    mVSplit.SetTabStop(false);
    LblId.SetCaption(G_UserID);
    SkinLabel3.SetVisible(false);
    LblId.SetVisible(false);
}

// Runs its body once per load, as Form_Load resets the flag. Later activations therefore keep the
// day the user has picked. The date is set again from year, month and day alone, which drops the
// time of day that Form_Load put in.
void Frm_DayRpt::Form_Activate() {
    if (activated_) return;
    activated_ = true;
    mVSplit.SetVisible(false);
    const vb::Date now = sys::Now();
    DT_From.SetValue(vb::Date{now.year, now.month, now.day});
}

// Reads the user's store from the manage database. A NULL code becomes "ALL" in the query and an
// empty one becomes "ALL" below, while a user without a row leaves UserSalePlaceCode empty, so the
// combo gets no all-stores entries. The error options name the manage connection because that is
// the one opened here.
bool Frm_DayRpt::RptUserSalePlaceSelect() {
    foundation::ErrorPathOptions options;
    options.close_main = false;
    options.close_manage = true;
    return foundation::WithErrorPath(
        [&] {
            const std::string sql = "select isnull(Sale_Place_Code,'ALL') as Sale_Place_Code from Cominfo_T " +
                                    std::string(" where ") + " Com_Code = '" + db::SqlText(G_AdminCode) + "' and " +
                                    " user_id = '" + db::SqlText(G_UserID) + "' ";
            G_AdoManage.Open(G_ConnManage);
            ManageDbSelect(sql, 100);
            if (!G_AdoRs.Eof()) {
                UserSalePlaceCode = G_AdoRs["Sale_Place_Code"].TextOrEmpty();
                if (UserSalePlaceCode.empty()) UserSalePlaceCode = "ALL";
            }
            foundation::CloseQuietly(G_AdoManage);
            return true;
        },
        options);
}

// Copies the active stores into two lists that stay parallel by index, so that a name can be
// turned back into its code. They are read out in full before the connection is closed, and the
// combo is cleared only after that.
bool Frm_DayRpt::RptSalePlaceComboLoad() {
    return sale_steps::WithErrorPath([&] {
        sale_steps::CloseMain();
        sale_steps::OpenMain();
        sale_steps::Select("select Sale_Place_Code, Sale_Place_Name from Comm_Sale_Place_M where " +
                           std::string(" Admin_Code = '") + db::SqlText(G_AdminCode) + "' and Stts = '0'  " +
                           " order by Sale_Place_Code ");
        std::vector<std::string> codes, names;
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            codes.push_back(G_AdoRs["Sale_Place_Code"].TextOrEmpty());
            names.push_back(G_AdoRs["Sale_Place_Name"].TextOrEmpty());
        }
        sale_steps::CloseMain();
        stores = DayReportStores::Build(UserSalePlaceCode, codes, names);
        cboSale_Place.Clear();
        // These two entries stand before the real stores, so for "ALL" the combo holds at least
        // two entries even when the query returns none.
        if (UserSalePlaceCode == "ALL") {
            cboSale_Place.AddItem("(전체매장 조회)");
            cboSale_Place.AddItem("(매장미지정매입 조회)");
        }
        for (const std::string& n : names) cboSale_Place.AddItem(n);
        return true;
    });
}

// Plain Enter acts as Tab in the input controls listed, and does nothing further elsewhere. The
// shortcuts need Alt alone, since Shift is compared as a whole: Alt+F searches, Alt+Shift+F does
// not. KeyCode is zeroed before the action so that the key is not handled a second time.
void Frm_DayRpt::Form_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == forms::vbKeyReturn && Shift == 0) {
        forms::Control* c = ActiveControl();
        if (!c) return;
        switch (c->Kind()) {
            case forms::ControlKind::ComboBox:
            case forms::ControlKind::OptionButton:
            case forms::ControlKind::CheckBox:
            case forms::ControlKind::TextBox:
                KeyCode = 0;
                forms::PostKey(forms::vbKeyTab);
                break;
            default: break;
        }
        return;
    }
    if (Shift != forms::vbAltMask) return;
    if (KeyCode == forms::vbKeyX) {
        KeyCode = 0;
        btnClose_Click();
    } else if (KeyCode == forms::vbKeyP) {
        KeyCode = 0;
        Btn_Print_Click();
    } else if (KeyCode == forms::vbKeyF) {
        KeyCode = 0;
        btnSearch_Click();
    }
}

// Search and print share this one call and differ only in forPrint. It reads the controls when
// called, so a print follows the day now in the picker, even if the grid still shows another day's
// search.
std::string Frm_DayRpt::SearchCall(DayReportVersion v, bool forPrint) {
    return DayReportCall(v, G_AdminCode, forms::FormatPickerDate(DT_From.Value(), "yyyy-MM-dd"),
                         chk_DayTot.Value() != forms::vbUnchecked, stores.CodeOf(cboSale_Place.Text()), G_CashBankCode,
                         forPrint);
}

// A failed search leaves the button state alone. Version 2 appends its total row even to an empty
// result, so the row count is then at least 1 and "N" comes only from an empty version-3 search.
void Frm_DayRpt::btnSearch_Click() {
    const bool ok = Version() == DayReportVersion::V3 ? DayRptSelectVer3() : DayRptSelect();
    if (ok) FormStateChange(sps.MaxRows() == 0 ? "N" : "R", *this);
}

void Frm_DayRpt::Btn_Print_Click() {
    DayReportPrintJob job;
    job.version = Version();
    job.source = SearchCall(job.version, true);
    job.connection = G_ConnMain;
    job.ymd = forms::FormatPickerDate(DT_From.Value(), "yyyy-MM-dd");
    // In this VB-style format "nn" stands for minutes, as "mm" beside the year is the month.
    job.printDate = vb::Format(sys::Now(), "yyyy-mm-dd hh:nn:ss");
    // Recorded before the job is handed over, so the values are there whether the hook or the
    // screen's own viewer takes it.
    lastPrintCall = job.source;
    lastPrintYMD = job.ymd;
    lastPrintDate = job.printDate;
    if (G_ShowDayReportPrint)
        G_ShowDayReportPrint(job);
    else
        PrintLedger(job);
}

namespace {

// A new layout of one version, bound to the job and run in the viewer; it
// replaces the last one of its version only once the viewer shows it, so
// the viewer never keeps pages of a layout gone.
template <class Layout>
void RunLedger(std::unique_ptr<Layout>& last, Frm_RptPrint& viewer, const DayReportPrintJob& job) {
    // Held locally until RunReport returns: if that throws, the new layout is dropped and the
    // previous one stays. The final move passes on the pointer only, so the layout keeps its
    // address.
    auto fresh = std::make_unique<Layout>();
    fresh->ADOctrl.ConnectionString = job.connection;
    fresh->ADOctrl.Source = job.source;
    fresh->lblYMD.SetCaption(job.ymd);
    fresh->lblPrintDate.SetCaption(job.printDate);
    viewer.RunReport(*fresh, job.caption);
    last = std::move(fresh);
}

}  // namespace

// The viewer is made once and reused, and only the layout of the job's own version is replaced.
// Showing it modally holds the caller here until the user closes it.
void Frm_DayRpt::PrintLedger(const DayReportPrintJob& job) {
    if (!rptView_) rptView_ = std::make_unique<Frm_RptPrint>();
    if (job.version == DayReportVersion::V3)
        RunLedger(rptTotVer3_, *rptView_, job);
    else
        RunLedger(rptTot_, *rptView_, job);
    rptView_->Show(forms::vbModal);
}

void Frm_DayRpt::Form_Unload(int& /*Cancel*/) {
    FormGridColWidthSave(*this);
    FormSizeSave("FRM_DAYRPT", static_cast<std::int32_t>(Width()), static_cast<std::int32_t>(Height()));
}

}  // namespace reports

void InstallDayReport() {
    // The form is asked for inside the lambda, so installing the hook does not touch the screen;
    // that happens when the button is pressed.
    G_ShowDayRpt = [] { forms::Instance<reports::Frm_DayRpt>().Show(forms::vbModal); };
}
