#pragma once
// Stand-in screens of areas that are built later, opened by the sale screen's
// buttons. Each keeps what the sale screen relies on -- its form name and
// caption, the request it reads from G_ParamStr or G_ReturnValue and what it
// answers -- and has a close button; the work behind it comes with the real
// screen, which replaces the class here (same name, same hand-off):
//
//   G_ParamStr = "CARD;12500";
//   forms::Instance<Frm_Card>().Show(forms::vbModal);   // request read, G_ParamStr = ""
//   if (G_ReturnValue == "S") ...                        // the real dialog answers "S"
//
// REPLACE: every class in this file is a stand-in.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

// A stand-in screen: a caption, a note and a close button "닫  기".
class SaleStandInForm : public forms::Form {
public:
    SaleStandInForm(std::string name, std::string caption, double width = 6000, double height = 3000);
    forms::Label LblNote{this, "LblNote", {240, 240, 5400, 900}};
    forms::CommandButton BtnClose{this, "BtnClose", {4440, 2040, 1215, 495}, D().Caption("닫  기")};
    void BtnClose_Click() { Unload(); }
};

// The payment dialog (card, cash and approval cancel). Reads G_ParamStr
// "CARD;<amount>", "CASH;<amount>" or "CANCELCARD;<slip caption>;<total>" and
// empties it; answers "S" in G_ReturnValue only when a payment was posted,
// which this stand-in never does. For the serial printer kinds it takes the
// printer port over, so the sale screen's MSComm2 is closed afterwards.
class Frm_Card : public SaleStandInForm {
public:
    Frm_Card();
    forms::CommandButton BtnOK{this, "BtnOK", {240, 2040, 1215, 495}, D().Caption("승인요청").Disabled()};
    std::vector<std::string> request;  // the request's parts as read
    void Form_Load() override;
    void Form_Activate() override;
};

// The held-order list.
class Frm_BoRyu : public SaleStandInForm {
public:
    Frm_BoRyu() : SaleStandInForm("Frm_BoRyu", "보류 주문정보") {}
};

// The earlier-sales list; on unload its copy of the port routine closes the
// sale screen's printer port for the serial printer kinds.
class Frm_BeforeSale : public SaleStandInForm {
public:
    Frm_BeforeSale() : SaleStandInForm("Frm_BeforeSale", "이전거래 조회") {}
    void Form_Unload(int& Cancel) override;
};

// The discount dialog. Reads "<point balance>;<warehouse code>" from
// G_ReturnValue (when it holds ";"), shows the balance and empties it.
class Frm_DisCount : public SaleStandInForm {
public:
    Frm_DisCount() : SaleStandInForm("Frm_DisCount", "매출 할인정보") {}
    forms::Label LblPoint{this, "LblPoint", {240, 1200, 2400, 330}};
    std::string changGoCode;  // warehouse of the lines it would add
    void Form_Load() override;
};

// The member search (Frm_MemberFind) belongs to the members area, which
// builds on the sale screen: its InstallMemberFind() puts the dialog's modal
// show here. ShowMemberFind shows it; with nothing installed it says the
// screen is not ready. Not a stand-in: the hook stays.
inline std::function<void()> G_ShowMemberFind;
void ShowMemberFind();

// The settings screen. Reads "<store code>;<store name>;<user id>;<user
// name>" from G_ParamStr and empties it; answers in G_PosinfoResult ("S"
// after a save, which this stand-in never makes).
class Frm_Posinfo : public SaleStandInForm {
public:
    Frm_Posinfo() : SaleStandInForm("Frm_Posinfo", "환경설정") {}
    std::vector<std::string> request;
    void Form_Activate() override;
};

// Till cash for settings version "3", and the older till deposit screen.
// Both read "<store code>;<store name>;<user id> ;<user name>" from
// G_ReturnValue and empty it; an empty request is told and closes them.
class Frm_SiJea : public SaleStandInForm {
public:
    Frm_SiJea() : SaleStandInForm("Frm_SiJea", "시재 입출금 관리") {}
    std::vector<std::string> request;
    void Form_Activate() override;
};
class Frm_SiJea_Old : public SaleStandInForm {
public:
    Frm_SiJea_Old() : SaleStandInForm("Frm_SiJea_Old", "시제입금") {}
    std::vector<std::string> request;
    void Form_Activate() override;
};

// Screens opened without a request; none answers.
class Frm_DayRpt : public SaleStandInForm {
public:
    Frm_DayRpt() : SaleStandInForm("Frm_DayRpt", "일일 매출현황") {}
};
class Frm_JeGo_State : public SaleStandInForm {
public:
    Frm_JeGo_State() : SaleStandInForm("Frm_JeGo_State", "재고현황 조회") {}
};
class Frm_MeaChul_Report_Brand_Sum : public SaleStandInForm {
public:
    Frm_MeaChul_Report_Brand_Sum() : SaleStandInForm("Frm_MeaChul_Report_Brand_Sum", "판매현황집계") {}
};
class Frm_Tirlo : public SaleStandInForm {
public:
    Frm_Tirlo() : SaleStandInForm("Frm_Tirlo", "티를로전송") {}
};

// The held-order save behind the hold button's Yes (the held-orders area):
// answers whether the open order was put on hold. With G_HeldOrderSave
// installed (the orders area's InstallOrders) it runs that; otherwise it saves
// nothing and says so.
inline std::function<bool()> G_HeldOrderSave;
bool HeldOrderSave();

// The orders area's screens, installed by its InstallOrders(): the held-order
// list, the earlier-sales list and the discount dialog shown modally. While
// one is not installed, the sale screen shows the stand-in above.
inline std::function<void()> G_ShowBoRyu;
inline std::function<void()> G_ShowBeforeSale;
inline std::function<void()> G_ShowDisCount;
