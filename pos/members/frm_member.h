#pragma once
// Frm_Member: the member register. Lists members, shows and edits one
// member's details, registers, deletes and reissues member cards, keeps the
// member grades (tab 3) and shows a member's sales history (tab 2). Opened
// only from the member search dialog; a double-click on a listed member
// hands that member to the sale:
//
//   forms::Instance<Frm_Member>().Show(forms::vbModal);
//   // picked: Frm_MemberFind's ChosenMember() is the member's registration
//   // number, and both the register and Frm_MemberFind are unloaded.
//
// The routines live in four files: frm_member.cpp (window, keys, buttons,
// tabs, the list search and the pick), member_details.cpp (the detail pane),
// member_grades.cpp (tab 3) and member_history.cpp (tab 2). The rules that
// need no window are in member_rules.h.
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/splitter_bars.h"
#include "platform/forms/spread.h"
#include "pos/foundation/screen_modes.h"

class Frm_Member : public forms::Form, public FormStateScreen {
public:
    Frm_Member();
    static inline const forms::Color kYellow = forms::RGB(255, 255, 192);

    // ---- top band ----
    forms::Label LblSName{this, "LblSName", {120, 180, 700, 300}, D().Caption("회원명")};
    forms::TextBox TxtSName{this, "TxtSName", {840, 120, 1800, 360}};
    forms::Label LblSHp{this, "LblSHp", {2760, 180, 700, 300}, D().Caption("연락처")};
    forms::TextBox TxtSHp{this, "TxtSHp", {3480, 120, 1800, 360}};
    forms::CommandButton BtnRegist{this, "BtnRegist", {6240, 60, 1200, 480}, D().Caption("등  록")};
    forms::CommandButton BtnSearch{this, "BtnSearch", {7500, 60, 1200, 480}, D().Caption("조  회")};
    forms::CommandButton BtnCancel{this, "BtnCancel", {8760, 60, 1200, 480}, D().Caption("취  소")};
    forms::CommandButton BtnDelete{this, "BtnDelete", {10020, 60, 1200, 480}, D().Caption("삭  제")};
    forms::CommandButton BtnSave{this, "BtnSave", {11280, 60, 1200, 480}, D().Caption("저  장")};
    forms::CommandButton BtnClose{this, "BtnClose", {12540, 60, 1200, 480}, D().Caption("닫  기")};

    // ---- tabs and their pictures ----
    forms::TabStrip Tab1{this, "Tab1", {60, 660, 13935, 375}};
    forms::PictureBox PicMain{this, "PicMain", {60, 1035, 13935, 7440}, D().NoTabStop()};
    forms::PictureBox Pic1{this, "Pic1", {0, 0, 13835, 7380}, D().In(PicMain).NoTabStop()};
    forms::PictureBox Pic2{this, "Pic2", {0, 0, 13835, 7380}, D().In(PicMain).NoTabStop().Hidden()};
    forms::PictureBox Pic3{this, "Pic3", {0, 0, 13835, 7380}, D().In(PicMain).NoTabStop().Hidden()};

    // ---- tab 1: the detail pane ----
    forms::PictureBox picLeft{this, "picLeft", {50, 30, 4765, 7290}, D().In(Pic1).NoTabStop()};
    forms::Label LblMid{this, "LblMid", {60, 120, 1000, 300}, D().In(picLeft).Caption("등록번호")};
    forms::TextBox TxtMid{
        this, "TxtMid", {1140, 60, 3500, 360}, D().In(picLeft).Disabled().Back(kYellow).Align(forms::vbCenter)};
    forms::Label LblOffID{this, "LblOffID", {60, 540, 1000, 300}, D().In(picLeft).Caption("회원번호")};
    forms::TextBox TxtOffID{this, "TxtOffID", {1140, 480, 3500, 360}, D().In(picLeft)};
    forms::Label LblMname{this, "LblMname", {60, 960, 1000, 300}, D().In(picLeft).Caption("회원명")};
    forms::TextBox TxtMname{this, "TxtMname", {1140, 900, 3500, 360}, D().In(picLeft)};
    forms::Label LblJumin{this, "LblJumin", {60, 1380, 1000, 300}, D().In(picLeft).Caption("주민번호")};
    forms::TextBox TxtJumin1{this, "TxtJumin1", {1140, 1320, 1500, 360}, D().In(picLeft).MaxLength(6)};
    forms::Label LblJuminSep{this, "LblJuminSep", {2700, 1380, 200, 300}, D().In(picLeft).Caption("~")};
    forms::TextBox TxtJumin2{this, "TxtJumin2", {2940, 1320, 1700, 360}, D().In(picLeft).MaxLength(7)};
    forms::Label LblSex{this, "LblSex", {60, 1800, 1000, 300}, D().In(picLeft).Caption("성별")};
    forms::OptionButton Opt1{this, "Opt1", {1140, 1740, 1200, 360}, D().In(picLeft).Caption("남성")};
    forms::OptionButton Opt2{this, "Opt2", {2440, 1740, 1200, 360}, D().In(picLeft).Caption("여성")};
    forms::Label LblTel{this, "LblTel", {60, 2220, 1000, 300}, D().In(picLeft).Caption("전화번호")};
    forms::TextBox TxtTel{this, "TxtTel", {1140, 2160, 3500, 360}, D().In(picLeft)};
    forms::Label LblHp{this, "LblHp", {60, 2640, 1000, 300}, D().In(picLeft).Caption("핸드폰")};
    forms::TextBox TxtHp{this, "TxtHp", {1140, 2580, 3500, 360}, D().In(picLeft)};
    forms::CommandButton BtnPostFind{
        this, "BtnPostFind", {60, 3000, 1000, 360}, D().In(picLeft).Caption("우편번호(&Z)")};
    forms::TextBox TxtPost{this, "TxtPost", {1140, 3000, 3500, 360}, D().In(picLeft)};
    forms::TextBox TxtAddr1{this, "TxtAddr1", {1140, 3420, 3500, 360}, D().In(picLeft)};
    forms::TextBox TxtAddr2{this, "TxtAddr2", {1140, 3840, 3500, 360}, D().In(picLeft)};
    forms::Label LblEmail{this, "LblEmail", {60, 4320, 1000, 300}, D().In(picLeft).Caption("이메일")};
    forms::TextBox TxtEmail{this, "TxtEmail", {1140, 4260, 3500, 360}, D().In(picLeft)};
    forms::Label LblSalePlace{this, "LblSalePlace", {60, 4740, 1000, 300}, D().In(picLeft).Caption("등록매장")};
    forms::TextBox TxtSalePlace{
        this, "TxtSalePlace", {1140, 4680, 3500, 360}, D().In(picLeft).Disabled().Back(kYellow)};
    forms::Label LblDeposit{this, "LblDeposit", {60, 5160, 1000, 300}, D().In(picLeft).Caption("적립금")};
    forms::TextBox TxtDeposit{this, "TxtDeposit", {1140, 5100, 3500, 360}, D().In(picLeft)};
    forms::Label LblGrade{this, "LblGrade", {60, 5580, 1000, 300}, D().In(picLeft).Caption("회원등급")};
    forms::ComboBox CboGrade{this, "CboGrade", {1140, 5520, 3500, 360}, D().In(picLeft).Style(2)};
    forms::Label LblRemk{this, "LblRemk", {60, 6000, 1000, 300}, D().In(picLeft).Caption("특이사항")};
    forms::TextBox TxtRemk{this, "TxtRemk", {1140, 5940, 3500, 780}, D().In(picLeft).MultiLine()};
    forms::CommandButton Btn_MemberMeaChul{
        this, "Btn_MemberMeaChul", {1140, 6780, 3500, 420}, D().In(picLeft).Caption("회원 매출정보 보기")};

    // ---- tab 1: the splitter bar and the member list ----
    forms::PictureBox mHSplit{this, "mHSplit", {4815, 30, 75, 7290}, D().In(Pic1).NoTabStop()};
    forms::Spread sps{this, "sps", {4890, 30, 8895, 7290}, D().In(Pic1)};
    // ---- tab 2 and tab 3 ----
    forms::Spread Sps_Member{this, "Sps_Member", {0, 0, 13835, 7380}, D().In(Pic2)};
    forms::Spread Sps_Grade{this, "Sps_Grade", {0, 0, 13715, 7380}, D().In(Pic3)};

    // ---- window, keys, buttons, tabs (frm_member.cpp) ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void BtnRegist_Click();
    void BtnSearch_Click();
    void BtnCancel_Click();
    void BtnDelete_Click();
    void BtnSave_Click();
    void BtnClose_Click() { Unload(); }
    void Tab1_Click();
    void TxtSName_KeyDown(int& KeyCode, int Shift);
    void TxtSHp_KeyDown(int& KeyCode, int Shift);
    void sps_DblClick(int Col, int Row);
    void sps_KeyDown(int& KeyCode, int Shift);
    void PicMain_Resize();
    void Pic2_Resize();
    void Pic3_Resize();
    bool MemberListSelect();

    // ---- the detail pane (member_details.cpp) ----
    void MemberClear();
    bool MemberDetailSelect();
    bool MemberDetailByOffID(const std::string& OffID);
    bool MemberSave();
    bool MemberDelete();
    void PostFind();
    void sps_Click(int Col, int Row);
    void BtnPostFind_Click() { PostFind(); }
    void TxtPost_KeyDown(int& KeyCode, int Shift);
    void TxtOffID_Click();
    void TxtOffID_KeyDown(int& KeyCode, int Shift);
    void TxtJumin2_Change();

    // ---- tab 3 (member_grades.cpp) ----
    bool GradeComboLoad();
    bool GradeListSelect();
    // Checks every row; answers false after telling the first fault.
    bool GradeRowsCheck();
    bool GradeSave();
    bool GradeDelete();
    bool GradeDupCheck(const std::string& Name, int Row);
    void GradeRegist();
    void GradeSaveClick();
    void Sps_Grade_KeyDown(int& KeyCode, int Shift);
    std::vector<std::string> GradeCodeList;

    // ---- tab 2 (member_history.cpp) ----
    void Btn_MemberMeaChul_Click();
    bool MemberMeaChulSelect(const std::string& Mid);
    void MemberMeaChulFormat(int Row);

private:
    // The detail load of a list row: mode "U" (changeMode), a cleared pane,
    // then the member whose registration number is `key`.
    bool DetailLoad(const std::string& key, bool changeMode);
    // The detail procedure for `key` into the pane (the pane already cleared).
    bool DetailQuery(const std::string& key);
    // The points balance stored now for the member on screen ("" when none).
    bool CurrentDeposit(const std::string& mid, std::string& deposit);
    // Card reissue: false (and told) when another live member holds the number.
    bool OffIdFree(const std::string& offId);
    void SetMode(const char* mode) { FormStateChange(mode, *this); }
    // The store box shows the sale screen's store.
    void SalePlaceToCurrent();
    // The grade codes of a member whose grade is not among the listed ones,
    // kept so that a save does not drop it.
    std::string unlistedGrade_;
    // The points balance as it was loaded, to tell an edit from no edit.
    std::string loadedDeposit_;
    bool FormActivated = false;
    // The postal lookup took an address: the next activation moves the focus
    // to the second address line.
    bool addressTaken_ = false;
    CSplitHorizontal mHSplit_;
};
