#pragma once
// The payment dialog: every sale is paid (card, cash, both, with a cash
// receipt, or card without approval) or cancelled here. The sale screen
// hands it a request and reads its answer (InstallPaymentDialog() does this
// for the sale screen's ShowPaymentDialog):
//
//   Frm_Card& d = forms::Instance<Frm_Card>();
//   d.Request = PaymentRequest{PaymentKind::Card, 15000, ""};   // taken when the dialog opens
//   d.Saved = false;
//   d.Show(forms::vbModal);
//   if (d.Saved) ...                                            // the sale or cancellation was posted
//
// The dialog exists once for the run. Its controls start from their design at
// every opening; its form-level values (request and reply records, cancel
// values, the no-approval card list) keep their values from one opening to the
// next. The posting reads what it settled as a value (Result()); the printers
// read SlipData().
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/spread.h"
#include "platform/serial/mscomm.h"
#include "pos/card/grant_journal.h"
#include "pos/card/payment_result.h"
#include "pos/card/split_rules.h"
#include "pos/card/van_records.h"
#include "pos/sale/screen_hooks.h"
#include "pos/slip_values/slip_values.h"

namespace card {

class Frm_Card : public forms::Form {
public:
    Frm_Card();
    using Font = forms::Font;

    // ---- the dialog's main picture ----
    forms::PictureBox PicMain{this, "PicMain", {0, 0, 9000, 5760}, D().Border(0)};

    // ---- amounts (left) ----
    forms::Label lblChengGuAmt{this, "lblChengGuAmt", {120, 240, 1200, 300}, D().In(PicMain).Caption("청구금액")};
    forms::TextBox TxtChengGuAmt{
        this,
        "TxtChengGuAmt",
        {1380, 170, 2160, 420},
        D().In(PicMain).Text("0").Align(forms::vbRightJustify).Disabled().Font({"굴림", 12, true})};
    forms::Label lblKelJaeAmt{this, "lblKelJaeAmt", {120, 720, 1200, 300}, D().In(PicMain).Caption("결제금액")};
    forms::TextBox TxtKelJaeAmt{
        this,
        "TxtKelJaeAmt",
        {1380, 650, 2160, 420},
        D().In(PicMain).Text("0").Align(forms::vbRightJustify).Disabled().Font({"굴림", 12, true})};
    forms::Label lblCashAmt{this, "lblCashAmt", {120, 1200, 1200, 300}, D().In(PicMain).Caption("현  금")};
    forms::TextBox TxtCashAmt{this,
                              "TxtCashAmt",
                              {1380, 1130, 2160, 420},
                              D().In(PicMain).Text("0").Align(forms::vbRightJustify).Font({"굴림", 12, true})};
    forms::CommandButton BtnSelect_Cash{
        this, "BtnSelect_Cash", {3600, 1130, 900, 420}, D().In(PicMain).Caption("선 택")};
    forms::Label lblCardAmt{this, "lblCardAmt", {120, 1680, 1200, 300}, D().In(PicMain).Caption("카  드")};
    forms::TextBox TxtCardAmt{this,
                              "TxtCardAmt",
                              {1380, 1610, 2160, 420},
                              D().In(PicMain).Text("0").Align(forms::vbRightJustify).Font({"굴림", 12, true})};
    forms::CommandButton BtnCard_Select{
        this, "BtnCard_Select", {3600, 1610, 900, 420}, D().In(PicMain).Caption("선 택")};
    forms::Label lblPointAmt{this, "lblPointAmt", {120, 2160, 1200, 300}, D().In(PicMain).Caption("적립금사용")};
    forms::TextBox TxtPointAmt{
        this, "TxtPointAmt", {1380, 2090, 2160, 420}, D().In(PicMain).Text("0").Align(forms::vbRightJustify)};
    forms::CommandButton BtnPoint_Select{
        this, "BtnPoint_Select", {3600, 2090, 900, 420}, D().In(PicMain).Caption("선 택")};
    forms::Label Label1{this, "Label1", {120, 2640, 1200, 300}, D().In(PicMain).Caption("적립예정")};
    forms::TextBox TxtPoint_Deposit{
        this, "TxtPoint_Deposit", {1380, 2570, 2160, 420}, D().In(PicMain).Text("0").Align(forms::vbRightJustify)};
    forms::CommandButton Btn_WeSang_Select{
        this, "Btn_WeSang_Select", {3600, 2570, 900, 420}, D().In(PicMain).Caption("선 택")};
    forms::Label Label2{this, "Label2", {120, 3120, 1200, 300}, D().In(PicMain).Caption("매출할인")};
    forms::TextBox TxtMeachul_Dis{
        this, "TxtMeachul_Dis", {1380, 3050, 2160, 420}, D().In(PicMain).Text("0").Align(forms::vbRightJustify)};
    forms::CommandButton BtnCuPon_Select{
        this, "BtnCuPon_Select", {3600, 3050, 900, 420}, D().In(PicMain).Caption("선 택")};
    forms::Label lblPoint{this, "lblPoint", {120, 3600, 1200, 300}, D().In(PicMain).Caption("적립금잔액")};
    forms::Label LblPoint{this,
                          "LblPoint",
                          {1380, 3600, 2160, 300},
                          D().In(PicMain).Caption("0").Align(forms::vbRightJustify).Fore(forms::vbBlue)};
    forms::Label Label3{this, "Label3", {120, 4020, 1200, 300}, D().In(PicMain).Caption("카드번호")};
    forms::TextBox TxtCardNo{this, "TxtCardNo", {1380, 3950, 2160, 420}, D().In(PicMain).Password("*")};
    forms::Label Label4{this, "Label4", {3600, 4020, 900, 300}, D().In(PicMain).Caption("할부개월")};
    forms::TextBox TxtCardMonth{this, "TxtCardMonth", {4500, 3950, 480, 420}, D().In(PicMain).Text("00")};
    forms::TextBox TxtMsg{
        this, "TxtMsg", {120, 4470, 4860, 600}, D().In(PicMain).Text("*처리결과").MultiLine().Disabled()};
    forms::CheckBox chkNotCard{this, "chkNotCard", {120, 5190, 255, 300}, D().In(PicMain)};
    forms::Label lblNotCard{
        this, "lblNotCard", {400, 5200, 2400, 300}, D().In(PicMain).Caption("카드승인처리안함(불통시)")};
    forms::Label lblCardName{this, "lblCardName", {2820, 5200, 600, 300}, D().In(PicMain).Caption("카드사")};
    forms::ComboBox cboCardName{
        this, "cboCardName", {3420, 5140, 1560, 360}, D().In(PicMain).Style(forms::vbComboDropdownList)};

    // ---- payment kind, mode and switches (right panel) ----
    forms::Frame Frame1{this, "Frame1", {5040, 170, 3840, 2880}, D().In(PicMain)};
    forms::Label lblSlNoCaption{this, "lblSlNoCaption", {120, 180, 900, 270}, D().In(Frame1).Caption("전표번호")};
    forms::Label LblSlNo{this, "LblSlNo", {1080, 180, 2640, 270}, D().In(Frame1)};
    forms::Label lblAcnoCaption{this, "lblAcnoCaption", {120, 480, 900, 270}, D().In(Frame1).Caption("입금번호")};
    forms::Label LblAcno{this, "LblAcno", {1080, 480, 2640, 270}, D().In(Frame1)};
    forms::Frame FraPayKind{this, "FraPayKind", {120, 780, 3600, 480}, D().In(Frame1)};
    forms::OptionButton OptCredit{this, "OptCredit", {60, 150, 780, 270}, D().In(FraPayKind).Caption("카드").Value(1)};
    forms::OptionButton OptCash{this, "OptCash", {900, 150, 780, 270}, D().In(FraPayKind).Caption("현금")};
    forms::OptionButton Optetc{this, "Optetc", {1740, 150, 1200, 270}, D().In(FraPayKind).Caption("카드/현금")};
    forms::OptionButton OptDirect{
        this, "OptDirect", {2940, 150, 600, 270}, D().In(FraPayKind).Caption("직불카드").Hidden()};
    forms::Frame FraApproval{this, "FraApproval", {120, 1290, 3600, 480}, D().In(Frame1)};
    forms::OptionButton OptApprovalOk{
        this, "OptApprovalOk", {60, 150, 1400, 270}, D().In(FraApproval).Caption("승인요청").Value(1)};
    forms::OptionButton OptApprovalCancel{
        this, "OptApprovalCancel", {1740, 150, 1400, 270}, D().In(FraApproval).Caption("승인취소").Fore(forms::vbRed)};
    forms::CheckBox Chkrecipt{this, "Chkrecipt", {180, 1830, 1500, 270}, D().In(Frame1).Caption("영수증출력").Value(1)};
    forms::CheckBox chkVat{this, "chkVat", {1860, 1830, 1500, 270}, D().In(Frame1).Caption("과세여부").Value(1)};
    forms::CheckBox ChkCashReceipt{
        this, "ChkCashReceipt", {180, 2160, 1500, 270}, D().In(Frame1).Caption("현금영수증")};
    forms::Frame FraCashKind{this, "FraCashKind", {1800, 2100, 1920, 420}, D().In(Frame1)};
    forms::OptionButton optCashCustomer{
        this, "optCashCustomer", {60, 90, 900, 270}, D().In(FraCashKind).Caption("소비자").Value(1)};
    forms::OptionButton optCashCompany{
        this, "optCashCompany", {960, 90, 900, 270}, D().In(FraCashKind).Caption("사업자")};

    // ---- cash-receipt identity ----
    forms::Label Label6{this, "Label6", {5230, 3170, 720, 165}, D().In(PicMain).Caption("현금영수증 정보입력")};
    // Below its caption, which takes the line's whole width.
    forms::TextBox TxtCardKeyin{this,
                                "TxtCardKeyin",
                                {5230, 3480, 3650, 420},
                                D().In(PicMain).Align(forms::vbCenter).Fore(forms::vbRed).Font({"굴림", 12, true})};

    // ---- buttons ----
    forms::CommandButton BtnOK{
        this, "BtnOK", {5040, 4980, 1860, 600}, D().In(PicMain).Caption("승인요청").Font({"굴림", 12, true})};
    forms::CommandButton BtnClose{
        this, "BtnClose", {7020, 4980, 1860, 600}, D().In(PicMain).Caption("닫  기").Font({"굴림", 12, true})};

    // ---- cancel grid: one row per stored approval of the slip being cancelled ----
    forms::Spread Sps_Cancel{this, "Sps_Cancel", {5040, 3660, 3840, 1200}, D().In(PicMain).Hidden()};

    // ---- number pad (covers Frame1 while open; its tag names the box) ----
    forms::PictureBox PicCal{this, "PicCal", {5040, 170, 3840, 4680}, D().In(PicMain).Hidden()};
    forms::TextBox TxtCal{this,
                          "TxtCal",
                          {120, 120, 3600, 480},
                          D().In(PicCal).Text("0").Align(forms::vbRightJustify).Font({"굴림", 16, true})};
    forms::CommandButton Btn7{
        this, "Btn7", {120, 720, 1140, 720}, D().In(PicCal).Caption("7").Font({"굴림", 16, true})};
    forms::CommandButton Btn8{
        this, "Btn8", {1350, 720, 1140, 720}, D().In(PicCal).Caption("8").Font({"굴림", 16, true})};
    forms::CommandButton Btn9{
        this, "Btn9", {2580, 720, 1140, 720}, D().In(PicCal).Caption("9").Font({"굴림", 16, true})};
    forms::CommandButton Btn4{
        this, "Btn4", {120, 1500, 1140, 720}, D().In(PicCal).Caption("4").Font({"굴림", 16, true})};
    forms::CommandButton Btn5{
        this, "Btn5", {1350, 1500, 1140, 720}, D().In(PicCal).Caption("5").Font({"굴림", 16, true})};
    forms::CommandButton Btn6{
        this, "Btn6", {2580, 1500, 1140, 720}, D().In(PicCal).Caption("6").Font({"굴림", 16, true})};
    forms::CommandButton Btn1{
        this, "Btn1", {120, 2280, 1140, 720}, D().In(PicCal).Caption("1").Font({"굴림", 16, true})};
    forms::CommandButton Btn2{
        this, "Btn2", {1350, 2280, 1140, 720}, D().In(PicCal).Caption("2").Font({"굴림", 16, true})};
    forms::CommandButton Btn3{
        this, "Btn3", {2580, 2280, 1140, 720}, D().In(PicCal).Caption("3").Font({"굴림", 16, true})};
    forms::CommandButton Btn0{
        this, "Btn0", {120, 3060, 1140, 720}, D().In(PicCal).Caption("0").Font({"굴림", 16, true})};
    forms::CommandButton Btn00{
        this, "Btn00", {1350, 3060, 1140, 720}, D().In(PicCal).Caption("00").Font({"굴림", 16, true})};
    forms::CommandButton BtnCalDel{
        this, "BtnCalDel", {2580, 3060, 1140, 720}, D().In(PicCal).Caption("←").Font({"굴림", 16, true})};
    forms::CommandButton BtnCalOK{
        this, "BtnCalOK", {120, 3840, 1755, 720}, D().In(PicCal).Caption("확인").Font({"굴림", 14, true})};
    forms::CommandButton BtnCalClose{
        this, "BtnCalClose", {1965, 3840, 1755, 720}, D().In(PicCal).Caption("닫기").Font({"굴림", 14, true})};

    // ---- non-visual ----
    serial::MSComm MSComm2;  // receipt printer, drawer and card reader

    // ---- the hand-off: the request of the coming opening (emptied once
    // taken) and whether this opening posted its sale or cancellation ----
    std::optional<PaymentRequest> Request;
    bool Saved = false;

    // ---- form-level values (kept from one opening to the next) ----
    VanSendData CardSendData = VanSendData::Blank(VanRecordKind::Card);
    VanSendData CashSendData = VanSendData::Blank(VanRecordKind::Cash);
    CardRecvRecord CardRecvData;
    CashRecvRecord CashRecvData;
    // The slip being cancelled, and the card company and merchant number its
    // card entry was booked with.
    std::string CancelSlNo, CancelCardName, CancelCardCode, CancelCardGaNo;
    std::vector<std::string> NotCardNameList, NotCardGaNoList;
    std::int16_t PointPerUnit = 0;  // points per unit of the line last read
    double xPoint = 0, yPoint = 0;  // print positions of the slip layouts
    // Working amounts of the request builder.
    std::int32_t VanAmt = 0, VanSupAmt = 0, VanTaxAmt = 0;

    // ---- frame (frm_card.cpp) ----
    // Cancel mode: takes the slip of a cancel request (PaymentKind::CancelCard)
    // and loads what it cancels; false stops the activation.
    virtual bool CancelDataLoad();
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void FormClear();
    bool OptionRefresh();
    void BtnClose_Click();
    void OptCredit_Click();
    void OptCash_Click();
    void Optetc_Click();
    void ChkCashReceipt_Click();
    // Selects a payment-kind option and runs its handling, also when it was
    // selected already.
    void SelectPayKind(forms::OptionButton& option);

    // ---- the OK button (ok_checks.cpp) ----
    void BtnOK_Click();
    // The checks before anything is sent; false after a message.
    bool OkChecks();
    // Cash and card as OK finds them make the settled amount under the split
    // rule (split_rules.h; a cancellation's amounts as its sale stored them);
    // a card part of 0 turns the payment into cash. False after a message.
    bool AmountsSettled();
    // The completion once the checks passed: drawer, discount lines, host
    // requests, posting, approval record, slips. It runs the installed
    // Completion (the completion library, which builds on the posting);
    // without one, OK is given back to the cashier.
    virtual void PaymentComplete();
    static inline std::function<void(Frm_Card&)> Completion;
    // The completion's last step when the dialog closes with approvals
    // granted at the host that no posted sale holds.
    static inline std::function<void(Frm_Card&)> ReleaseGrants;
    // The sale total from the grid as the posting computes it (installed
    // with the completion; without it the sale screen's own sum).
    static inline std::function<void()> AmtSum;

    // What the host owes or is owed lives in the grant journal
    // (grant_journal.h); the dialog keeps only the full replies of this run's
    // grants, by journal id: a second press of the same opening reuses one
    // while amount and identity are unchanged, the slips and the approval
    // record read them, and a cancellation's record is written from its
    // cancel's reply.
    struct HostReply {
        VanSendData send;
        CardRecvRecord card;
        CashRecvRecord cash;
    };
    std::map<long, HostReply> Replies;
    std::string Opening;      // this opening's mark on the grants it gets
    std::string JournalSlip;  // the slip the cancels being sent are for (cancel mode)
    long LastGrant = 0;       // journal id of the last grant of an exchange
    std::vector<long> Held;      // grants the posted sale holds
    std::vector<long> Released;  // grants of this opening whose cancel was tried
    // Requests of the sale on screen whose outcome stayed unknown: a new
    // request for the same card and amount asks first.
    struct Unanswered {
        std::string kind, amount, card;
    };
    std::vector<Unanswered> UnknownInSale;

    // ---- approval record (approval_record.cpp) ----
    // The approval record statements of the card and cash-receipt replies
    // that carry an approval number, under the slip in LblSlNo (none when it
    // is blank).
    std::vector<std::string> CardInfoStatements() const;
    // Writes them on the open company connection (the posting's transaction);
    // a database error is thrown (vb::Error), a blank slip answers false.
    bool CardInfoWrite();
    // Writes them on a connection of its own; false (message shown) on a
    // database error, false at once for a blank slip.
    bool CardInfoSave();
    // The member's mobile number, else resident number, else ""; silent on
    // errors. An empty OffId takes the sale screen's member label.
    std::string MemberJuminHpSelect(std::string OffId);

    // ---- what the slips at the sale read (slip_data.cpp) ----
    SlipValues SlipData() const;
    // What the dialog settled, for the posting, and its slip and voucher
    // labels as the posting's captions (payment_result.cpp).
    PaymentResult Result() const;
    PaymentCaptions Captions();

    // ---- printer port and card reader (printer_port.cpp) ----
    void PrinterPortOpen(const std::string& Mode);
    // Kicks the drawer (serial kinds) or chooses the slip printer ("WTP-150");
    // false after showing a failure.
    bool CashDrawerOpen();
    void MSComm2_OnComm();

    // ---- opening amounts and member benefits (pay_amounts.cpp) ----
    bool PayAmtSetting();

    // ---- amount entry (amount_entry.cpp) ----
    bool CalAmtCheck();
    bool InputAmtCheck(const std::string& Kind);
    void BtnSelect_Cash_Click();
    void BtnCard_Select_Click();
    void Btn0_Click() { CalDigits(Btn0); }
    void Btn1_Click() { CalDigits(Btn1); }
    void Btn2_Click() { CalDigits(Btn2); }
    void Btn3_Click() { CalDigits(Btn3); }
    void Btn4_Click() { CalDigits(Btn4); }
    void Btn5_Click() { CalDigits(Btn5); }
    void Btn6_Click() { CalDigits(Btn6); }
    void Btn7_Click() { CalDigits(Btn7); }
    void Btn8_Click() { CalDigits(Btn8); }
    void Btn9_Click() { CalDigits(Btn9); }
    void Btn00_Click() { CalDigits(Btn00); }
    void BtnCalDel_Click();
    void BtnCalOK_Click();
    void BtnCalClose_Click();
    void TxtCashAmt_KeyDown(int& KeyCode, int Shift);
    void TxtCardAmt_KeyDown(int& KeyCode, int Shift);

    // ---- payment without approval (not_card.cpp) ----
    void chkNotCard_Click();
    std::string CardGaNoByName(const std::string& Name) const;
    std::string CardGaNoByCode(const std::string& Code);

    // ---- card-host requests (van_request.cpp) ----
    std::string VanApprovalDataMake(const std::string& Kind);
    std::string VanCancelDataMake(std::int16_t Row);
    // The fields of the journal a request of Kind ("1" card, "2" cash
    // receipt) would carry, read from the boxes without a message; false
    // when the boxes make no request.
    bool RequestKey(const std::string& Kind, JournalEntry& key);

    // ---- card-host exchange (van_exchange.cpp) ----
    bool VanApprovalSend(const std::string& Kind);
    bool VanCancelSend(std::int16_t Row);
    bool VanResultParse(const std::string& Kind, const std::string& Reply);

private:
    // One part typed into its box or on the pad, under the split rule: both
    // boxes set (true), or the refusal told and the entered box showing its
    // part again (false).
    bool SplitEntry(split_rules::Part part, const std::string& typed);
    void CalDigits(const forms::CommandButton& key);
    void CalClose();
    // The request's amount field: the box or cell read as whole won and
    // written with eight digits; refused (false) when it does not fit.
    bool EightDigits(const std::string& text, std::string& out, std::int32_t& amount);
    bool Refuse(const std::string& message);
    // Version, kind and terminal id of a request; a blank terminal id is
    // refused with `refusal`.
    bool RequestHead(VanSendData& record, const char* kind, const char* refusal);
    // The amount typed in `box` as eight digits (into VanAmt); an empty box
    // or an amount the field cannot carry is refused.
    bool BoxAmount(const forms::TextBox& box, std::string& out);
    bool Scramble(VanSendData& record);
    bool CashIdentity(VanSendData& record);
    bool Exchange(const std::string& request, const std::string& parseKind);
    enum class ReplyOutcome { Granted, Refused, Unreadable };
    ReplyOutcome ParseReply(const std::string& Kind, const std::string& Reply);
    // The request of `kind` into the journal, on disk, before it is sent:
    // its journal id; 0 when the disk refused it and nothing may be sent (the
    // cashier told why). A release cancel, which only gives money back, goes
    // out even so (-1: no line of its own).
    long JournalRequest(const std::string& kind);
    // The grant just read, into the journal (in place of its request's line)
    // and Replies.
    void JournalGrant(const std::string& kind, long request);
    // A reply that is neither grant nor refusal: journalled and told
    // (`libraryText`: the library's failure text, kept in the result box).
    void OutcomeUnknown(const std::string& kind, const std::string& libraryText, long request);
    // The card text of a request of `kind` as it went out (the card field as
    // the library scrambled it, or the cash receipt's identity).
    std::string SentCardText(const std::string& kind) const;
    // The payment library cannot be had: one box and the result box say so
    // (the card is not blamed); false.
    bool TellLibraryUnavailable(const std::string& description);
};

}  // namespace card

using card::Frm_Card;

// The printer-kind setting trimmed, as every comparison of it takes it.
std::string PrinterKind();

// The sale screen's DirectM flag: true when the payment was started without
// the payment buttons, and the receipt is then not printed.
bool SaleDirectM();

// Makes the sale screen's card, cash and approval-cancel buttons open this
// dialog (once, at start).
void InstallPaymentDialog();
