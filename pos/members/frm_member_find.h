#pragma once
// Frm_MemberFind: the member search of the sale screen. The cashier picks a
// kind (member number, name, telephone, mobile), types the text or enters it
// on the pad and confirms; the dialog hands a member query to the code
// finder and closes when a member is chosen. Its answer is the chosen
// member's key (MID), taken from the code finder's row or from the member
// register; "" when the dialog closed without a member.
//
//   InstallMemberFind();                              // once: the sale screen's member button shows it
//   auto& f = forms::Instance<Frm_MemberFind>();
//   f.Show(forms::vbModal);
//   if (!f.ChosenMember().empty()) sale.DataSelectMmberInfo(f.ChosenMember());
//
// The member-number search corrects text typed in Hangul input mode
// (MemberNoCorrect) and, when G_PointGubun is "1", runs the online member
// check on the corrected text before its lookup.
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class Frm_Comm_CodeFind;

class Frm_MemberFind : public forms::Form {
public:
    Frm_MemberFind();
    using Font = forms::Font;
    static inline const Font kFont{"굴림", 18, true};
    static inline const Font kHiddenOptionFont{"굴림", 14.25, true};
    static inline const Font kSearchFont{"굴림", 21.75, true};

    // ---- left panel: the search kinds and the register ----
    forms::Frame Frame1{this, "Frame1", {90, 0, 3300, 4890}, D().Font(kFont)};
    forms::OptionButton OptBarcode{
        this, "OptBarcode", {180, 360, 2640, 600}, D().In(Frame1).Caption("회원번호 조회").Font(kFont).Value(1)};
    forms::OptionButton Opt2{this, "Opt2", {180, 1160, 2640, 600}, D().In(Frame1).Caption("회원명 조회").Font(kFont)};
    forms::OptionButton Opt4{this, "Opt4", {180, 1960, 2640, 600}, D().In(Frame1).Caption("전화번호 조회").Font(kFont)};
    forms::OptionButton Opt3{this, "Opt3", {180, 2760, 2640, 600}, D().In(Frame1).Caption("핸드폰 조회").Font(kFont)};
    forms::OptionButton Opt1{this,
                             "Opt1",
                             {2850, 360, 390, 600},
                             D().In(Frame1).Caption("쇼핑몰 아이디 조회").Font(kHiddenOptionFont).Hidden()};
    forms::CommandButton BtnRegist{
        this, "BtnRegist", {180, 3720, 2940, 975}, D().In(Frame1).Caption("회 원 관 리").Font(kFont)};

    // ---- right panel: the search box and the pad ----
    forms::PictureBox PicCal{this, "PicCal", {3480, 90, 4035, 4800}, D().Back(forms::RGB(0xF4, 0xF4, 0xF4))};
    forms::TextBox TxtSearch{
        this, "TxtSearch", {135, 135, 3735, 600}, D().In(PicCal).Align(forms::vbCenter).Font(kSearchFont)};
    forms::CommandButton Btn7{this, "Btn7", {135, 855, 1200, 720}, D().In(PicCal).Caption("7").Font(kFont)};
    forms::CommandButton Btn8{this, "Btn8", {1402, 855, 1200, 720}, D().In(PicCal).Caption("8").Font(kFont)};
    forms::CommandButton Btn9{this, "Btn9", {2670, 855, 1200, 720}, D().In(PicCal).Caption("9").Font(kFont)};
    forms::CommandButton Btn4{this, "Btn4", {135, 1635, 1200, 720}, D().In(PicCal).Caption("4").Font(kFont)};
    forms::CommandButton Btn5{this, "Btn5", {1402, 1635, 1200, 720}, D().In(PicCal).Caption("5").Font(kFont)};
    forms::CommandButton Btn6{this, "Btn6", {2670, 1635, 1200, 720}, D().In(PicCal).Caption("6").Font(kFont)};
    forms::CommandButton Btn1{this, "Btn1", {135, 2415, 1200, 720}, D().In(PicCal).Caption("1").Font(kFont)};
    forms::CommandButton Btn2{this, "Btn2", {1402, 2415, 1200, 720}, D().In(PicCal).Caption("2").Font(kFont)};
    forms::CommandButton Btn3{this, "Btn3", {2670, 2415, 1200, 720}, D().In(PicCal).Caption("3").Font(kFont)};
    forms::CommandButton Btn0{this, "Btn0", {135, 3195, 1200, 720}, D().In(PicCal).Caption("0").Font(kFont)};
    forms::CommandButton Btn00{this, "Btn00", {1402, 3195, 1200, 720}, D().In(PicCal).Caption("00").Font(kFont)};
    forms::CommandButton BtnCalDel{this, "BtnCalDel", {2670, 3195, 1200, 720}, D().In(PicCal).Caption("←").Font(kFont)};
    forms::CommandButton BtnSearch{
        this, "BtnSearch", {135, 3975, 1834, 720}, D().In(PicCal).Caption("확 인").Font(kFont)};
    forms::CommandButton BtnClose{
        this, "BtnClose", {2036, 3975, 1834, 720}, D().In(PicCal).Caption("닫 기").Font(kFont)};

    // ---- events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void TxtSearch_KeyDown(int& KeyCode, int Shift);
    void TxtSearch_KeyUp(int& KeyCode, int Shift);
    void OptBarcode_Click() { OptionChosen(); }
    void Opt1_Click() { OptionChosen(); }
    void Opt2_Click() { OptionChosen(); }
    void Opt3_Click() { OptionChosen(); }
    void Opt4_Click() { OptionChosen(); }
    void BtnSearch_Click();
    void BtnClose_Click() { Unload(); }
    void BtnRegist_Click();
    void Btn0_Click() { PadKey(Btn0); }
    void Btn1_Click() { PadKey(Btn1); }
    void Btn2_Click() { PadKey(Btn2); }
    void Btn3_Click() { PadKey(Btn3); }
    void Btn4_Click() { PadKey(Btn4); }
    void Btn5_Click() { PadKey(Btn5); }
    void Btn6_Click() { PadKey(Btn6); }
    void Btn7_Click() { PadKey(Btn7); }
    void Btn8_Click() { PadKey(Btn8); }
    void Btn9_Click() { PadKey(Btn9); }
    void Btn00_Click() { PadKey(Btn00); }
    void BtnCalDel_Click();

    // The key of the member chosen while the dialog was last open ("" none).
    const std::string& ChosenMember() const { return chosenMember_; }
    // Takes `key` as the chosen member and closes the dialog (the member
    // register's pick).
    void TakeMember(const std::string& key);

    // ---- the searches (member_search.cpp) ----
    void MemberNoFind();
    void MemberFind();
    void MemberTelFind();
    // More than kMaxSearchChars characters: told, the box emptied.
    void SearchLenCheck();
    static constexpr long kMaxSearchChars = 15;

private:
    // A search kind chosen by hand empties the box; one chosen by a key
    // (F2, F3) keeps the text it is about to search.
    void OptionChosen();
    void SelectByKey(forms::OptionButton& option);
    void PadKey(const forms::CommandButton& key);
    // Hands the member query to the code finder and closes on an answer.
    void Lookup(int optionPos, const std::string& text);
    bool selectingByKey_ = false;
    std::string chosenMember_;
};

// The corrections of a member number typed in Hangul input mode, in their
// order: "ㄴ미퍠" -> "SALVO", then "ㅉㅉ" -> "WW".
std::string MemberNoCorrect(const std::string& text);

// The member query of every search, handed to the code finder: the seven
// columns, the company's members that are not deleted, the five options.
void MemberLookupSetUp(Frm_Comm_CodeFind& f, int optionPos, const std::string& text);

// Makes the sale screen's member button show this dialog and take its answer.
void InstallMemberFind();
