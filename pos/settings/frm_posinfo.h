#pragma once
// The till's settings screen: one POS user's settings record (Comm_Pos_info)
// with the store's closing time and the user's store and warehouse, edited
// and saved; another user of the company can be picked and edited.
//
//   Frm_Posinfo& f = forms::Instance<Frm_Posinfo>();
//   f.Request = PosinfoRequest{"S01", "본점", "u01", "김철수"};   // taken when the screen loads
//   f.Saved = false;
//   f.Show(forms::vbModal);
//   if (f.Saved) ...                        // a save went through: reload the settings
//
// Closing (the close button, Alt+X, or the window going any other way) puts
// the logged-in user's card, price-kind, store and points values back in
// force, whatever user the screen showed.
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "pos/sale/screen_hooks.h"
#include "pos/settings/posinfo_record.h"

class Frm_Posinfo : public forms::Form {
public:
    Frm_Posinfo();
    using Font = forms::Font;
    static D List() { return D().Style(forms::vbComboDropdownList); }
    static D Number() { return D().Align(forms::vbCenter); }

    // clang-format off
    // ---- user ----
    forms::Label lblPlace_blank{this, "lblPlace_blank", {240, 180, 1000, 270}, D().Caption("매장정보 :")};
    forms::Label LblSalePlaceName{this, "LblSalePlaceName", {1300, 180, 2000, 270}};
    forms::Label LblAdminName{this, "LblAdminName", {3360, 180, 1600, 270}};
    forms::Label LblAdminID{this, "LblAdminID", {3360, 450, 1600, 270}, D().Hidden()};
    forms::Label LblSalePlaceCode{this, "LblSalePlaceCode", {1300, 450, 1200, 270}, D().Hidden()};
    forms::Label lblUser_blank{this, "lblUser_blank", {5100, 180, 600, 270}, D().Caption("선택")};
    forms::ComboBox CboUserID{this, "CboUserID", {5760, 120, 2400, 300}, List()};

    // ---- receipt header ----
    forms::Label lblGName_blank{this, "lblGName_blank", {240, 780, 1200, 270}, D().Caption("회사명")};
    forms::TextBox TxtGName{this, "TxtGName", {1500, 720, 6660, 330}};
    forms::Label lblGsano_blank{this, "lblGsano_blank", {240, 1170, 1200, 270}, D().Caption("사업자번호")};
    forms::TextBox TxtGsano{this, "TxtGsano", {1500, 1110, 2600, 330}};
    forms::Label lblGCeo_blank{this, "lblGCeo_blank", {4300, 1170, 900, 270}, D().Caption("대표자")};
    forms::TextBox TxtGCeo{this, "TxtGCeo", {5260, 1110, 2900, 330}};
    forms::Label lblTel_blank{this, "lblTel_blank", {240, 1560, 1200, 270}, D().Caption("전화번호")};
    forms::TextBox TxtTel{this, "TxtTel", {1500, 1500, 2600, 330}};
    forms::Label lblAddr_blank{this, "lblAddr_blank", {240, 1950, 1200, 270}, D().Caption("주소")};
    forms::TextBox TxtAddr{this, "TxtAddr", {1500, 1890, 6660, 330}};
    forms::Label lblUpRemk_blank{this, "lblUpRemk_blank", {240, 2340, 1200, 270}, D().Caption("상단머릿글")};
    forms::TextBox TxtUpRemk1{this, "TxtUpRemk1", {1500, 2280, 6660, 330}};
    forms::TextBox TxtUpRemk2{this, "TxtUpRemk2", {1500, 2640, 6660, 330}};
    forms::Label lblDownRemk_blank{this, "lblDownRemk_blank", {240, 3060, 1200, 270}, D().Caption("하단꼬릿글")};
    forms::TextBox TxtDownRemk1{this, "TxtDownRemk1", {1500, 3000, 6660, 330}};
    forms::TextBox TxtDwonRemk2{this, "TxtDwonRemk2", {1500, 3360, 6660, 330}};

    // ---- store ----
    forms::Label lblSalePlace_blank{this, "lblSalePlace_blank", {240, 3840, 800, 270}, D().Caption("매장설정")};
    forms::ComboBox CboSalePlace{this, "CboSalePlace", {1080, 3780, 1800, 300}, List()};
    forms::Label lblChangGo_blank{this, "lblChangGo_blank", {3000, 3840, 800, 270}, D().Caption("창고설정")};
    forms::ComboBox CboChangGo{this, "CboChangGo", {3840, 3780, 1800, 300}, List()};
    forms::Label lblPanDanGu_blank{this, "lblPanDanGu_blank", {5760, 3840, 800, 270}, D().Caption("단가설정")};
    forms::ComboBox CboPanDanGu{this, "CboPanDanGu", {6600, 3780, 1560, 300}, List()};

    // ---- till ----
    forms::Label lblCashSiJea_blank{this, "lblCashSiJea_blank", {240, 4260, 1300, 270}, D().Caption("기본 현금시제")};
    forms::TextBox TxtCashSiJea{this, "TxtCashSiJea", {1600, 4200, 1500, 330}, Number()};
    forms::Label lblWon_blank{this, "lblWon_blank", {3160, 4260, 300, 270}, D().Caption("원")};
    forms::Label lblMemberLen_blank{this, "lblMemberLen_blank", {3840, 4260, 1500, 270}, D().Caption("회원바코드길이")};
    forms::TextBox TxtMember_Find_Len{this, "TxtMember_Find_Len", {5400, 4200, 900, 330}, Number()};

    // ---- points ----
    forms::Label lblGoodsYul_blank{this, "lblGoodsYul_blank", {240, 4680, 1000, 270}, D().Caption("상품할인율")};
    forms::TextBox TxtGoodsYul{this, "TxtGoodsYul", {1300, 4620, 700, 330}, Number()};
    forms::Label lblGoodsPct_blank{this, "lblGoodsPct_blank", {2040, 4680, 200, 270}, D().Caption("%")};
    forms::Label lblPointYul_blank{this, "lblPointYul_blank", {2400, 4680, 900, 270}, D().Caption("적립금율")};
    forms::TextBox TxtPointYul{this, "TxtPointYul", {3360, 4620, 700, 330}, Number()};
    forms::Label lblPointPct_blank{this, "lblPointPct_blank", {4100, 4680, 200, 270}, D().Caption("%")};
    forms::Label lblUsePoint_blank{this, "lblUsePoint_blank", {4500, 4680, 1500, 270}, D().Caption("적립금 시작점수")};
    forms::TextBox TxtUSePoint{this, "TxtUSePoint", {6060, 4620, 1200, 330}, Number()};
    forms::CheckBox Chk_Point_Location{this, "Chk_Point_Location", {240, 5040, 2000, 270}, D().Caption("상품별 적립금 사용")};
    forms::CheckBox chkPointYN{this, "chkPointYN", {2400, 5040, 1400, 270}, D().Caption("적립금수정")};
    forms::CheckBox Chk_Point_Gubun{this, "Chk_Point_Gubun", {3900, 5040, 4200, 270}, D().Caption("자체사이트 + POS 통합 적립금 사용")};

    // ---- closing time ----
    forms::Label lblMa_blank{this, "lblMa_blank", {240, 5460, 900, 270}, D().Caption("마감시간")};
    forms::ComboBox cboMaH{this, "cboMaH", {1200, 5400, 800, 300}, List()};
    forms::Label lblH_blank{this, "lblH_blank", {2040, 5460, 300, 270}, D().Caption("시")};
    forms::ComboBox cboMaM{this, "cboMaM", {2400, 5400, 800, 300}, List()};
    forms::Label lblM_blank{this, "lblM_blank", {3240, 5460, 300, 270}, D().Caption("분")};
    forms::CheckBox chkMeachulTodayView{this, "chkMeachulTodayView", {3900, 5430, 2000, 270}, D().Caption("금일총판매액보기")};
    forms::CheckBox chkTirloMeachul{this, "chkTirloMeachul", {6060, 5430, 2000, 270}, D().Caption("티를로사연동")};

    // ---- sale-grid columns ----
    forms::CheckBox Chk1{this, "Chk1", {240, 5880, 1100, 270}, D().Caption("상품코드")};
    forms::CheckBox Chk2{this, "Chk2", {1380, 5880, 1100, 270}, D().Caption("공인바코드")};
    forms::CheckBox Chk13{this, "Chk13", {2520, 5880, 1100, 270}, D().Caption("자체코드")};
    forms::CheckBox Chk3{this, "Chk3", {3660, 5880, 1100, 270}, D().Caption("상품명")};
    forms::CheckBox Chk4{this, "Chk4", {4800, 5880, 1100, 270}, D().Caption("규격")};
    forms::CheckBox Chk5{this, "Chk5", {5940, 5880, 1100, 270}, D().Caption("제조처")};
    forms::CheckBox Chk6{this, "Chk6", {7080, 5880, 1200, 270}, D().Caption("매출구분")};
    forms::CheckBox Chk7{this, "Chk7", {240, 6210, 1100, 270}, D().Caption("창고구분")};
    forms::CheckBox Chk8{this, "Chk8", {1380, 6210, 1100, 270}, D().Caption("수량")};
    forms::CheckBox Chk9{this, "Chk9", {2520, 6210, 1100, 270}, D().Caption("판매단가")};
    forms::CheckBox Chk10{this, "Chk10", {3660, 6210, 1100, 270}, D().Caption("단가")};
    forms::CheckBox Chk11{this, "Chk11", {4800, 6210, 1100, 270}, D().Caption("판매총액")};
    forms::CheckBox Chk12{this, "Chk12", {5940, 6210, 1100, 270}, D().Caption("총액")};
    forms::CheckBox chk14{this, "chk14", {7080, 6210, 1200, 270}, D().Caption("상품별적립금").Hidden()};

    // ---- sale-screen buttons ----
    forms::CheckBox ChkB1{this, "ChkB1", {240, 6630, 1500, 270}, D().Caption("(F1)수불구분")};
    forms::CheckBox ChkB2{this, "ChkB2", {1860, 6630, 1500, 270}, D().Caption("(F2)창고구분")};
    forms::CheckBox ChkB3{this, "ChkB3", {3480, 6630, 1500, 270}, D().Caption("(F3)판가변경")};
    forms::CheckBox ChkB4{this, "ChkB4", {5100, 6630, 1500, 270}, D().Caption("(F4)수량정정")};
    forms::CheckBox ChkB5{this, "ChkB5", {6720, 6630, 1500, 270}, D().Caption("(F5)회원")};
    forms::CheckBox ChkB6{this, "ChkB6", {240, 6960, 1300, 270}, D().Caption("(F6)할인")};
    forms::CheckBox ChkB7{this, "ChkB7", {1560, 6960, 1300, 270}, D().Caption("(F7)카드")};
    forms::CheckBox ChkB8{this, "ChkB8", {2880, 6960, 1300, 270}, D().Caption("(F8)현금")};
    forms::CheckBox ChkB9{this, "ChkB9", {4200, 6960, 1300, 270}, D().Caption("(&R)삭제")};
    forms::CheckBox ChkB10{this, "ChkB10", {5520, 6960, 1300, 270}, D().Caption("(&C)취소")};
    forms::CheckBox ChkB11{this, "ChkB11", {6840, 6960, 1300, 270}, D().Caption("(&X)닫기")};
    forms::CheckBox ChkB12{this, "ChkB12", {240, 7290, 1300, 270}, D().Caption("(&B)보류")};
    forms::CheckBox ChkB13{this, "ChkB13", {1560, 7290, 1300, 270}, D().Caption("(&Z)이전거래")};
    forms::CheckBox ChkB14{this, "ChkB14", {2880, 7290, 1300, 270}, D().Caption("(&D)일일매출")};
    forms::CheckBox ChkB15{this, "ChkB15", {4200, 7290, 1300, 270}, D().Caption("(&G)상품재고")};
    forms::CheckBox ChkB16{this, "ChkB16", {5520, 7290, 1300, 270}, D().Caption("(&S)시재등록")};
    forms::CheckBox ChkB17{this, "ChkB17", {6840, 7290, 1300, 270}, D().Caption("환경설정")};

    // ---- printer ----
    forms::Label lblPrinter_blank{this, "lblPrinter_blank", {240, 7770, 1000, 270}, D().Caption("프린터선택")};
    forms::ComboBox cboPrinterKind{this, "cboPrinterKind", {1300, 7710, 1800, 300}, List()};
    forms::Label lblPort_blank{this, "lblPort_blank", {3300, 7770, 900, 270}, D().Caption("통신포트")};
    forms::ComboBox cboPortKind{this, "cboPortKind", {4260, 7710, 1200, 300}, List()};
    forms::Label lblPrinterNote_blank{this, "lblPrinterNote_blank", {5600, 7770, 2500, 270}, D().Caption("*주의하여 선택하세요")};

    // ---- card terminal ----
    forms::CheckBox ChkCardYN{this, "ChkCardYN", {240, 8220, 1600, 270}, D().Caption("카드결제 사용")};
    forms::Label lblCardIP_blank{this, "lblCardIP_blank", {1900, 8220, 1200, 270}, D().Caption("카드접속 IP")};
    forms::TextBox TxtCardIP{this, "TxtCardIP", {3160, 8160, 2000, 330}, D().Password("*")};
    forms::Label lblCardPort_blank{this, "lblCardPort_blank", {5300, 8220, 1300, 270}, D().Caption("카드접속 Port")};
    forms::TextBox TxtCardPort{this, "TxtCardPort", {6660, 8160, 1500, 330}, D().Password("*")};
    forms::CheckBox ChkServeYN{this, "ChkServeYN", {240, 8640, 1600, 270}, D().Caption("봉사료 사용")};
    forms::Label lblTermid_blank{this, "lblTermid_blank", {1900, 8640, 1200, 270}, D().Caption("단말기 ID")};
    forms::TextBox TxtCardTermid{this, "TxtCardTermid", {3160, 8580, 2000, 330}};
    forms::Label lblTermVer_blank{this, "lblTermVer_blank", {5300, 8640, 1300, 270}, D().Caption("단말기 Ver.")};
    forms::TextBox TxtCardTermVer{this, "TxtCardTermVer", {6660, 8580, 1500, 330}};

    // ---- bottom row ----
    forms::Label lblNote_blank{this, "lblNote_blank", {240, 9420, 4500, 270}, D().Caption("참고! 사용자 아이디별로  환경이 설정됩니다.")};
    forms::CommandButton BtnSave{this, "BtnSave", {4860, 9240, 1500, 555}, D().Caption("저  장")};
    forms::CommandButton BtnClose{this, "BtnClose", {6540, 9240, 1500, 555}, D().Caption("닫 기")};
    // clang-format on

    // ---- screen state (kept for the whole run, set afresh by every load) ----
    std::optional<PosinfoRequest> Request;       // the store and user of the coming load, emptied once taken
    PosinfoRequest Shown;                        // the store and user the screen was loaded for
    bool Saved = false;                          // a save went through since the screen was shown
    std::vector<std::string> SalePlaceCodeList;  // parallel to CboSalePlace; entry 0 = " "
    std::vector<std::string> SalePlaceNameList;
    std::vector<std::string> ChangGoCodeList;  // parallel to CboChangGo; entry 0 = " "
    bool HeaderFromCominfo = false;            // the header came from the company record, not saved since
    bool PosVerPending = false;                // the last save created the settings row

    // ---- events ----
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void CboUserID_Click();
    void CboSalePlace_Click();
    void ChkCardYN_Click();
    void Chk_Point_Location_Click();
    void BtnSave_Click();
    void BtnClose_Click();

    // ---- lists (frm_posinfo_lists.cpp) ----
    bool UserComboLoad();
    bool SalePlaceComboLoad(const std::string& SalePlaceCode);
    bool ChangGoComboLoad(const std::string& SalePlaceCode);
    int SalePlaceIndexOf(const std::string& Code) const;
    int ChangGoIndexOf(const std::string& Code) const;

    // ---- the record (posinfo_load.cpp, posinfo_save.cpp) ----
    bool PosinfoLoad();
    bool PosinfoSave();
    bool PosinfoRestore();
    void CheckRefresh();

    // The 14 column boxes and the 17 button boxes in flag order.
    std::vector<forms::CheckBox*> ColumnBoxes();
    std::vector<forms::CheckBox*> ButtonBoxes();

private:
    // The store of a picked user, read before the screen loads for that user.
    struct UserStore {
        std::string code, name;
    };
    // The screen's load: on the first opening (nullopt) the user list is built
    // and the store comes from the hand-off; on a user switch from the user.
    void LoadScreen(const std::optional<UserStore>& switchTo);
    // The record (or a new user's defaults) onto the screen.
    void ShowRecord(const PosinfoRecord& r);
    void ShowNewUser();
    void HeaderFallback();
    void ShowCloseTime();
    // Selects an entry by its text; nothing selected when the list lacks it.
    static void SelectOrNone(forms::ComboBox& list, const std::string& text);
    void FillPrinterAndPortLists();
    // The restore has run for this showing (the close button or the unload).
    bool restored_ = false;
    // A selection made by code in the user list is no user switch.
    bool selectingUser_ = false;
    // The record of the user in LblAdminID (or a new user's defaults) is on
    // the screen; a screen still showing another user's record is not saved.
    bool recordShown_ = false;
};

// Makes the sale screen's settings button show this screen (once, at start).
void InstallPosinfo();
