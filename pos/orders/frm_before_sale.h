#pragma once
// orders::Frm_BeforeSale ("이전거래 조회"): the store's posted sales by date
// range, member or slip number. A double-click puts a sale back on the sale
// screen (for its cancellation) and closes the list; the "재발행" button of a
// row reprints its receipt and slips on the till's printer.
//
//   forms::Instance<orders::Frm_BeforeSale>().Show(forms::vbModal);
//
// Reprint faults are shown; the list's printer port (the sale screen's
// MSComm2) is closed again when the list unloads.
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/spread.h"

// The copy choice of the last reprint: "C" customer copies only, "A" all.
inline std::string G_ReceptCopyGubun;

namespace orders {

class Frm_BeforeSale : public forms::Form {
public:
    Frm_BeforeSale();
    static inline const forms::Font kBoxFont{"돋움", 14.25, true};
    static inline const forms::Font kButtonFont{"굴림", 9.75, true};

    // The boxes of the search stand wholly inside the frame, over the list
    // (the slip number box ends 15 twips above the frame's lower edge).
    forms::Frame Frame1{this, "Frame1", {0, 0, 14805, 1020}, D().Back(0xEEEEEE)};
    forms::Label Label1{this, "Label1", {120, 480, 960, 330}, D().In(Frame1).Caption("조회기간")};
    forms::DTPicker DT_Sdate{this, "DT_Sdate", {1110, 450, 2025, 375}, D().In(Frame1)};
    forms::Label Label2{this, "Label2", {3150, 480, 200, 330}, D().In(Frame1).Caption("~")};
    forms::DTPicker DT_Edate{this, "DT_Edate", {3360, 450, 2025, 375}, D().In(Frame1)};
    forms::Label Label3{this, "Label3", {5900, 180, 1000, 330}, D().In(Frame1).Caption("회원명")};
    forms::TextBox TxtId{
        this, "TxtId", {6960, 120, 1845, 435}, D().In(Frame1).Font(kBoxFont).Back(0xC0FFFF).Disabled()};
    forms::TextBox TxtName{this, "TxtName", {8760, 120, 2235, 435}, D().In(Frame1).Font(kBoxFont)};
    forms::Label Label4{this, "Label4", {5900, 670, 1000, 255}, D().In(Frame1).Caption("영수증번호")};
    forms::TextBox TxtSlno{this, "TxtSlno", {6960, 585, 4035, 420}, D().In(Frame1).Font(kBoxFont)};
    forms::CommandButton BtnSearch{
        this, "BtnSearch", {11190, 360, 1095, 555}, D().In(Frame1).Caption("조 회").Font(kButtonFont)};
    forms::CommandButton BtnCancel{
        this, "BtnCancel", {12330, 360, 1095, 555}, D().In(Frame1).Caption("취 소").Font(kButtonFont)};
    forms::CommandButton BtnClose{
        this, "BtnClose", {13470, 360, 1095, 555}, D().In(Frame1).Caption("닫 기").Font(kButtonFont)};
    forms::Spread Sps{this, "Sps", {0, 1020, 14820, 7290}};

    bool ListLoaded = false;
    bool Activated = false;

    // Fills the list from the earlier-sales procedure.
    bool MeaChulListSelect();
    // The procedure call for the current search fields.
    std::string ListCall() const;
    void SearchClear();
    // Double-click on row `row`: the sale back on the sale screen.
    void LoadSaleRow(int row);
    // The "재발행" button of row `row`.
    void ReprintRow(int row);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void BtnSearch_Click();
    void BtnCancel_Click() { SearchClear(); }
    void BtnClose_Click() { Unload(); }
    void TxtName_Change();
    void TxtName_KeyDown(int& KeyCode, int Shift);
    void TxtSlno_Click();
    void TxtSlno_KeyDown(int& KeyCode, int Shift);
    void Sps_DblClick(int Col, int Row) {
        (void)Col;
        LoadSaleRow(Row);
    }
    void Sps_ButtonClicked(int Col, int Row, int ButtonDown);

private:
    // The slip search of Enter in TxtSlno, used once and emptied.
    std::string slipSearch_;
};

}  // namespace orders
