#pragma once
// orders::Frm_BoRyu ("보류 주문정보"): the held-order list. It finds held
// orders by date range, goods name and state; a double-click on a held number
// recalls the open order into the sale screen, or opens the finished sale of
// a completed one, and closes the list.
//
//   forms::Instance<orders::Frm_BoRyu>().Show(forms::vbModal);
//   list.DataSelect_MeaChul_BoRyu_info("BR0001");   // false: screen unchanged
//
// A recall reads the whole held order first and replaces the sale screen only
// then (after asking, when unpaid lines are on screen); its total is the sum
// of the recalled lines and BtnBoRyu's tag names the held order only after a
// whole recall.
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/spread.h"

namespace orders {

class Frm_BoRyu : public forms::Form {
public:
    Frm_BoRyu();
    static inline const forms::Font kBoxFont{"굴림", 15.75, true};

    forms::PictureBox PicTop{this, "PicTop", {0, 0, 14775, 900}, D().Back(forms::RGB(255, 255, 255))};
    forms::Label Label1{this, "Label1", {120, 300, 900, 330}, D().In(PicTop).Caption("기간설정")};
    forms::DTPicker DT_Sdate{this, "DT_Sdate", {1050, 240, 1800, 420}, D().In(PicTop)};
    forms::Label Label2{this, "Label2", {2880, 300, 200, 330}, D().In(PicTop).Caption("~")};
    forms::DTPicker DT_Edate{this, "DT_Edate", {3120, 240, 1800, 420}, D().In(PicTop)};
    forms::Label Label3{this, "Label3", {5100, 300, 700, 330}, D().In(PicTop).Caption("상품명")};
    forms::TextBox TxtGName{this, "TxtGName", {5850, 210, 3000, 480}, D().In(PicTop).Font(kBoxFont)};
    forms::CheckBox ChkEnd{this, "ChkEnd", {9000, 270, 1600, 360}, D().In(PicTop).Caption("처리완료 포함")};
    forms::CommandButton BtnSearch{this, "BtnSearch", {11190, 180, 1095, 555}, D().In(PicTop).Caption("조 회")};
    forms::CommandButton BtnCancel{this, "BtnCancel", {12330, 180, 1095, 555}, D().In(PicTop).Caption("취 소")};
    forms::CommandButton BtnClose{this, "BtnClose", {13470, 180, 1095, 555}, D().In(PicTop).Caption("닫 기")};
    forms::Spread sps{this, "sps", {0, 900, 14775, 7410}};

    // The held order BrNo on the sale screen; false leaves the screen as it was.
    bool DataSelect_MeaChul_BoRyu_info(const std::string& BrNo);
    // Empties the list and the goods name, both dates today; no search.
    void SearchClear();
    // Fills the list from the list procedure.
    bool BoRyuListSelect();
    // The list procedure's call for the current search fields.
    std::string ListCall() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void BtnSearch_Click() { BoRyuListSelect(); }
    void BtnCancel_Click() { SearchClear(); }
    void BtnClose_Click() { Unload(); }
    void TxtGName_KeyDown(int& KeyCode, int Shift);
    void sps_DblClick(int Col, int Row);
};

}  // namespace orders
