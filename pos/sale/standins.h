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

// The payment dialog (Frm_Card) belongs to the card area, which builds on
// the sale screen: its InstallPaymentDialog() puts the dialog here. The sale
// screen writes "CARD;<amount>", "CASH;<amount>" or "CANCELCARD;<slip
// caption>;<total>" into G_ParamStr, shows the dialog modally and reads "S"
// from G_ReturnValue when the payment was posted. With nothing installed
// the buttons say the screen is not ready.
inline std::function<forms::Form&()> G_PaymentDialog;
// The card area's pass over what the card host granted in an earlier run
// (approvals no posted sale holds are cancelled), run at the end of the
// start-up before the screen takes a scan; nothing when not installed.
inline std::function<void()> G_StartUpRecovery;
// The installed payment dialog, or nullptr after telling the cashier that
// the screen is not ready.
forms::Form* PaymentDialogForm();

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

// The settings screen (Frm_Posinfo) belongs to the settings area, which
// builds on the sale screen: its InstallPosinfo() puts the screen's modal
// show here. It reads "<store code>;<store name>;<user id>;<user name>" from
// G_ParamStr, empties it and answers "S" in G_PosinfoResult after a save.
// With nothing installed ShowPosinfo says the screen is not ready.
inline std::function<void()> G_ShowPosinfo;
void ShowPosinfo();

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

// The till and daily-report screens belong to the reports area, which
// builds on the sale screen: its installers put their modal shows here.
// ShowSiJea, ShowSiJeaOld and ShowDayRpt show them; with nothing installed
// they show the stand-ins above and below. Not stand-ins: the hooks stay.
inline std::function<void()> G_ShowSiJea;
inline std::function<void()> G_ShowSiJeaOld;
inline std::function<void()> G_ShowDayRpt;
void ShowSiJea();
void ShowSiJeaOld();
void ShowDayRpt();

// Screens opened without a request; none answers.
class Frm_DayRpt : public SaleStandInForm {
public:
    Frm_DayRpt() : SaleStandInForm("Frm_DayRpt", "일일 매출현황") {}
};
// The report screens opened without a request, none answering: the stock
// state (Frm_JeGo_State), the sales summary (Frm_MeaChul_Report_Brand_Sum)
// and the customer sales export (Frm_Tirlo) belong to the reports area,
// whose InstallStockReports() puts their modal shows here. With nothing
// installed each says the screen is not ready. Not stand-ins: the hooks stay.
inline std::function<void()> G_ShowJeGoState;
inline std::function<void()> G_ShowBrandSum;
inline std::function<void()> G_ShowTirlo;
void ShowJeGoState();
void ShowBrandSum();
void ShowTirlo();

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
