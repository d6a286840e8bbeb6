#pragma once
// Till screens opened by the sale screen's till button.
//
// reports::Frm_SiJea ("시재 입출금 관리", settings version "3") books one
// movement of cash into or out of the till as an accounting entry through
// Moriq_Sp_Acct_Account_Insert; reports::Frm_SiJea_Old ("시제입금", every
// other version) sets the store's till float. Both take the store and the
// user from their Request when they load (a screen loaded without one says so
// and closes):
//
//   InstallTillScreens();   // once: the sale screen's till button shows these
//   reports::Frm_SiJea& f = forms::Instance<reports::Frm_SiJea>();
//   f.Request = TillRequest{"S01", "본점", "u1 ", "홍길동"};
//   f.Show(forms::vbModal);
//
// The amount helpers read a number the way the screens do, with the grouping
// commas removed first (so "100,000" followed by 5 is 1000005).
#include <optional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "pos/sale/screen_hooks.h"

namespace reports {

// The number at the start of `text` once blanks and grouping commas are gone
// (digits with at most one decimal point; 0 when there is none).
double TillAmountRead(const std::string& text);
// The plain form of a number: digits alone, exponent form from 10^15 up.
std::string TillAmountPlain(double value);
// The pad's key: `key` behind the text, read and written back plain.
std::string TillPadAppend(const std::string& text, const std::string& key);
// The back-space key.
std::string TillPadBack(const std::string& text);
// The store's default till float from the settings records, by the code of
// the store name first and by the handed-over code second; nothing when
// neither finds a row. Opens and closes the company connection; errors
// are thrown.
std::optional<double> TillFloatLookup(const std::string& storeName, const std::string& storeCode);
// The older float's amount: a whole number >= 0 once the grouping commas are
// gone, else nothing.
std::optional<long long> TillFloatAmount(const std::string& text);

class Frm_SiJea : public forms::Form {
public:
    Frm_SiJea();
    using Font = forms::Font;
    // The kinds' captions at a size that holds the longest, "당일 시재 출금
    // (기타경비)", on one line of its option (at 18 points it wrapped).
    static inline const Font kOptFont{"돋움체", 15.75, true};
    static inline const Font kAmtFont{"굴림", 21.75, true};
    static inline const Font kPadFont{"굴림", 18, true};

    forms::Label LblPosCode{this, "LblPosCode", {120, 4500, 1500, 300}, D().Hidden()};
    // The kind options are two lines high, each caption on one line.
    forms::Frame Frame1{this, "Frame1", {90, 0, 4500, 4890}, D().Font(kOptFont)};
    forms::OptionButton Opt1{
        this, "Opt1", {150, 180, 4200, 870}, D().In(Frame1).Caption("당일 시재 입금").Font(kOptFont)};
    forms::OptionButton Opt2{
        this, "Opt2", {150, 1110, 4200, 870}, D().In(Frame1).Caption("당일 시재 출금 (본사)").Font(kOptFont)};
    forms::OptionButton Opt3{
        this, "Opt3", {150, 2040, 4200, 870}, D().In(Frame1).Caption("당일 시재 출금 (경비처리)").Font(kOptFont)};
    forms::OptionButton Opt4{
        this, "Opt4", {150, 2970, 4200, 870}, D().In(Frame1).Caption("당일 시재 출금 (식대)").Font(kOptFont)};
    forms::OptionButton Opt5{
        this, "Opt5", {150, 3900, 4200, 870}, D().In(Frame1).Caption("당일 시재 출금 (기타경비)").Font(kOptFont)};

    forms::PictureBox PicCal{this, "PicCal", {4680, 90, 4245, 4800}};
    forms::TextBox TxtCal{
        this, "TxtCal", {135, 135, 3975, 600}, D().In(PicCal).Text("0").Align(forms::vbRightJustify).Font(kAmtFont)};
    forms::CommandButton Btn7{this, "Btn7", {135, 855, 1275, 720}, D().In(PicCal).Caption("7").Font(kPadFont)};
    forms::CommandButton Btn8{this, "Btn8", {1485, 855, 1275, 720}, D().In(PicCal).Caption("8").Font(kPadFont)};
    forms::CommandButton Btn9{this, "Btn9", {2835, 855, 1275, 720}, D().In(PicCal).Caption("9").Font(kPadFont)};
    forms::CommandButton Btn4{this, "Btn4", {135, 1635, 1275, 720}, D().In(PicCal).Caption("4").Font(kPadFont)};
    forms::CommandButton Btn5{this, "Btn5", {1485, 1635, 1275, 720}, D().In(PicCal).Caption("5").Font(kPadFont)};
    forms::CommandButton Btn6{this, "Btn6", {2835, 1635, 1275, 720}, D().In(PicCal).Caption("6").Font(kPadFont)};
    forms::CommandButton Btn1{this, "Btn1", {135, 2415, 1275, 720}, D().In(PicCal).Caption("1").Font(kPadFont)};
    forms::CommandButton Btn2{this, "Btn2", {1485, 2415, 1275, 720}, D().In(PicCal).Caption("2").Font(kPadFont)};
    forms::CommandButton Btn3{this, "Btn3", {2835, 2415, 1275, 720}, D().In(PicCal).Caption("3").Font(kPadFont)};
    forms::CommandButton Btn0{this, "Btn0", {135, 3195, 1275, 720}, D().In(PicCal).Caption("0").Font(kPadFont)};
    forms::CommandButton Btn00{this, "Btn00", {1485, 3195, 1275, 720}, D().In(PicCal).Caption("00").Font(kPadFont)};
    forms::CommandButton BtnCalDel{
        this, "BtnCalDel", {2835, 3195, 1275, 720}, D().In(PicCal).Caption("←").Font(kPadFont)};
    forms::CommandButton BtnSave{
        this, "BtnSave", {135, 3975, 1950, 720}, D().In(PicCal).Caption("확 인").Font(kPadFont)};
    forms::CommandButton BtnClose{
        this, "BtnClose", {2160, 3975, 1950, 720}, D().In(PicCal).Caption("닫기").Font(kPadFont)};

    std::optional<TillRequest> Request;  // the store and user of the coming load, emptied once taken

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void BtnSave_Click();
    void BtnClose_Click();
    void Opt_Click() { TxtCal.SetText("0"); }
    void Pad_Click(const forms::CommandButton& key) { TxtCal.SetText(TillPadAppend(TxtCal.Text(), key.Caption())); }
    void BtnCalDel_Click() { TxtCal.SetText(TillPadBack(TxtCal.Text())); }

    bool SiJeaAmtSelect();
    bool SiJeaSave();
    // The option chosen (nullptr when none).
    forms::OptionButton* ChosenKind();
};

class Frm_SiJea_Old : public forms::Form {
public:
    Frm_SiJea_Old();
    forms::Label Label1{this, "Label1", {240, 240, 1300, 330}, D().Caption("POS코드")};
    forms::Label LblPosCode{this, "LblPosCode", {1620, 240, 2300, 330}};
    forms::Label Label2{this, "Label2", {240, 690, 1300, 330}, D().Caption("담당자코드")};
    forms::Label LblUSerid{this, "LblUSerid", {1620, 690, 2300, 330}};
    forms::Label Label3{this, "Label3", {240, 1140, 1300, 330}, D().Caption("담당자명")};
    forms::Label LblUserName{this, "LblUserName", {1620, 1140, 2300, 330}};
    forms::Label Label4{this, "Label4", {240, 1590, 1300, 330}, D().Caption("입금금액")};
    forms::TextBox TxtSamt{this, "TxtSamt", {1620, 1530, 2300, 400}, D().Text("100,000").Align(forms::vbRightJustify)};
    forms::CommandButton BtnSave{this, "BtnSave", {240, 2160, 1800, 450}, D().Caption("입금처리")};
    forms::CommandButton BtnClose{this, "BtnClose", {2120, 2160, 1800, 450}, D().Caption("닫   기")};

    std::optional<TillRequest> Request;  // the store and user of the coming load, emptied once taken

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void BtnSave_Click() {
        if (SiJeaDepositSave()) Unload();
    }
    void BtnClose_Click() { Unload(); }

    bool SiJeaAmtSelect();
    bool SiJeaDepositSave();
};

}  // namespace reports

// Makes the sale screen's till button show the two screens above.
void InstallTillScreens();
