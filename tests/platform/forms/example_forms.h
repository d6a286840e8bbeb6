#pragma once
// Two small screens that exercise the runtime the way the till's screens do:
// a main window whose button opens a modal dialog with a grid and a text box.
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace example {

using namespace forms;

inline const forms::Font kBold{"굴림", 11, true};

class Frm_Child;

// The main window.
class Frm_Main : public Form {
public:
    Frm_Main();

    Label LblTitle{this, "LblTitle", {120, 120, 3000, 300}, D().Caption("주문목록").Font(kBold)};
    CommandButton BtnOpen{this, "BtnOpen", {120, 600, 1200, 450}, D().Caption("열  기").Tag("I")};
    CommandButton BtnClose{this, "BtnClose", {1440, 600, 1200, 450}, D().Caption("닫  기")};
    Label LblResult{this, "LblResult", {120, 1200, 4000, 300}};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void BtnOpen_Click();
    void BtnClose_Click();

    // Form-level values: they survive an unload.
    int loads = 0;
    int activations = 0;
    std::vector<std::string> picked;  // names the dialog handed back
};

// The modal dialog: a name box with key preview, a grid of lines, options.
class Frm_Child : public Form {
public:
    Frm_Child();

    Frame FraKind{this, "FraKind", {120, 120, 3000, 700}, D().Caption("구분")};
    OptionButton OptCard{this, "OptCard", {120, 240, 1200, 300}, D().In(FraKind).Caption("카드").Value(1)};
    OptionButton OptCash{this, "OptCash", {1440, 240, 1200, 300}, D().In(FraKind).Caption("현금")};
    Label LblName{this, "LblName", {120, 960, 900, 300}, D().Caption("상품명")};
    TextBox TxtName{this, "TxtName", {1080, 960, 3000, 300}, D().MaxLength(10)};
    CheckBox ChkVat{this, "ChkVat", {4200, 960, 1200, 300}, D().Caption("과세여부").Value(1)};
    ComboBox cboKind{
        this, "cboKind", {5520, 960, 1500, 300}, D().Style(vbComboDropdownList).Items({"매출출고", "매출반품"})};
    Spread sps{this, "sps", {120, 1380, 7000, 3000}};
    Label LblTotal{this, "LblTotal", {120, 4500, 3000, 300}, D().Caption("0").Align(vbRightJustify)};
    CommandButton BtnOK{this, "BtnOK", {3240, 4500, 1200, 450}, D().Caption("확  인").Tag("S")};
    CommandButton BtnDelete{this, "BtnDelete", {4560, 4500, 1200, 450}, D().Caption("삭제(&R)")};
    CommandButton BtnClose{this, "BtnClose", {5880, 4500, 1200, 450}, D().Caption("닫  기")};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void TxtName_KeyDown(int& KeyCode, int Shift);
    void TxtName_Change();
    void OptCash_Click();
    void BtnOK_Click();
    void BtnDelete_Click();
    void BtnClose_Click();
    void sps_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);

    // Adds a line for the name in the box.
    void AddLine(const std::string& name);
    void Recalc();

    int loads = 0;
    int changes = 0;
    int optCashClicks = 0;
    std::vector<std::string> log;  // event trace of the dialog
};

Frm_Main& MainForm();
Frm_Child& ChildForm();

}  // namespace example
