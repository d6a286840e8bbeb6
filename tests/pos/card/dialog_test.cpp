// The payment dialog's frame: what each request opens, the options, the
// cash-receipt box, the keys and the values that outlive a closing.
#include "card_fixture.h"
#include "platform/forms/keys.h"

namespace card_test {
namespace {

// Adds nothing to CardTest and only names the suite. The test at the end of the file uses it too,
// because reopened unnamed namespaces in one source file are the same namespace.
class Dialog : public CardTest {};

TEST_F(Dialog, ACardRequestOpensForTheCardReaderWithTheWholeAmountOnTheCard) {
    PutLines({{"사과", 1, 15000}});
    Frm_Card& d = Open(CardRequest(15000));
    // Opening consumes the request, so a later opening needs a new one. The tests that call Load
    // directly therefore set Request again before each further Load.
    EXPECT_FALSE(dlg().Request);
    EXPECT_EQ(d.Caption(), "카드결제");
    EXPECT_EQ(d.BtnOK.Caption(), "승인요청");
    EXPECT_EQ(d.Width(), 9120);
    EXPECT_EQ(d.Height(), 6240);
    EXPECT_TRUE(d.KeyPreview());
    EXPECT_EQ(sale().Skin_Main.Skinned(), std::vector<std::string>{"Frm_Card"});
    EXPECT_TRUE(d.OptCredit.Value());
    EXPECT_EQ(d.TxtChengGuAmt.Text(), "15,000");
    EXPECT_EQ(d.TxtKelJaeAmt.Text(), "15,000");
    EXPECT_EQ(d.TxtCardAmt.Text(), "15,000");
    EXPECT_EQ(d.TxtCashAmt.Text(), "0");
    // A card payment has its slip ticked and locked, so the cashier cannot untick it. A cash
    // payment leaves the same box enabled.
    EXPECT_EQ(d.Chkrecipt.Value(), forms::vbChecked);
    EXPECT_FALSE(d.Chkrecipt.Enabled());
    EXPECT_EQ(d.ChkCashReceipt.Value(), forms::vbUnchecked);
    EXPECT_FALSE(d.ChkCashReceipt.Enabled());
    EXPECT_FALSE(d.OptApprovalOk.Enabled());
    EXPECT_FALSE(d.OptApprovalCancel.Enabled());
    EXPECT_TRUE(d.TxtCardMonth.Enabled());
    EXPECT_EQ(d.TxtCardMonth.Text(), "00");
    // Focus starts in the card number box, so input reaches it without a click, and the box masks
    // what arrives.
    EXPECT_EQ(d.ActiveControl(), &d.TxtCardNo);
    EXPECT_EQ(d.TxtCardNo.PasswordChar(), "*");
    // Display-only boxes and the pad.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &d.TxtPointAmt, &d.TxtPoint_Deposit, &d.TxtMeachul_Dis, &d.BtnPoint_Select, &d.Btn_WeSang_Select,
             &d.BtnCuPon_Select, &d.TxtChengGuAmt, &d.TxtKelJaeAmt, &d.TxtMsg})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_FALSE(d.PicCal.Visible());
    EXPECT_EQ(d.PicCal.Left(), 5040);
    EXPECT_EQ(d.PicCal.Top(), 170);
    EXPECT_FALSE(d.PicMain.TabStop());
    EXPECT_FALSE(d.cboCardName.Visible());
    EXPECT_FALSE(d.lblCardName.Visible());
    EXPECT_FALSE(d.OptDirect.Visible());
    ui->Verify();
}

// Mirror of the card request: the whole 10,000 goes to cash and the card box shows 0. The cash box
// is locked too, so the split cannot be edited under this option.
TEST_F(Dialog, ACashRequestOfAWalkInCustomerPutsTheAmountInCash) {
    PutLines({{"사과", 1, 10000}});
    Frm_Card& d = Open(CashRequest(10000));
    EXPECT_EQ(d.Caption(), "현금결제");
    EXPECT_TRUE(d.OptCash.Value());
    EXPECT_EQ(d.TxtCashAmt.Text(), "10,000");
    EXPECT_FALSE(d.TxtCashAmt.Enabled());
    EXPECT_EQ(d.TxtCardAmt.Text(), "0");
    EXPECT_FALSE(d.chkNotCard.Enabled());
    EXPECT_FALSE(d.TxtCardMonth.Enabled());
    EXPECT_TRUE(d.ChkCashReceipt.Enabled());
    EXPECT_TRUE(d.Chkrecipt.Enabled());
}

TEST_F(Dialog, WithoutACardTerminalEveryPaymentGoesWithoutTheHost) {
    // Must be set before Open, because the ticks and locks checked below are already in place when
    // opening returns.
    G_CardUseYN = "N";
    PutLines({{"사과", 1, 5000}});
    Frm_Card& d = Open(CardRequest(5000));
    EXPECT_EQ(d.chkNotCard.Value(), forms::vbChecked);
    EXPECT_FALSE(d.chkNotCard.Enabled());
    EXPECT_FALSE(d.ChkCashReceipt.Enabled());
    EXPECT_EQ(d.ChkCashReceipt.Value(), forms::vbUnchecked);
    EXPECT_TRUE(d.Chkrecipt.Enabled());
    EXPECT_FALSE(d.TxtCardNo.Enabled());
    EXPECT_FALSE(d.TxtCardMonth.Enabled());
    // The no-approval list is never loaded.
    EXPECT_TRUE(fake.Statements().empty());
}

TEST_F(Dialog, AnEmptyRequestIsToldAndTheDialogCloses) {
    // The answer is queued before Open because the box comes up while the dialog is still opening.
    ui->Answer(forms::vbOK, "주문에 대한 금액정보가 넘어오지 않았습니다. 주문을 먼저 확인하세요");
    Open(std::nullopt);
    EXPECT_FALSE(dlg().IsLoaded());
    // Saved stays false, so a caller can tell this closing from a completed payment.
    EXPECT_FALSE(dlg().Saved);
    EXPECT_EQ(ui->Boxes().back().title, "Moriq_POS");  // the program's own
    ui->Verify();
}

TEST_F(Dialog, ACancellationOfANonTaxableSaleLocksTheOptionsAndUnticksTax) {
    PutLines({{"사과", 1, 15000}});
    sale().LblSlNo.SetCaption("OT202612120001(비)");
    Frm_Card& d = Open(CancelRequest("OT202612120001(비)", 15000));
    EXPECT_EQ(d.BtnOK.Caption(), "승인취소");
    // The non-taxable mark is cut from the slip number: "OT202612120001(비)" is kept as
    // "OT202612120001". The same request also leaves chkVat unticked.
    EXPECT_EQ(d.CancelSlNo, "OT202612120001");
    // The cancel option is selected although it is locked in the list below, so the mode is fixed
    // by the request and not by the cashier.
    EXPECT_TRUE(d.OptApprovalCancel.Value());
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &d.OptCredit, &d.OptCash, &d.Optetc, &d.OptApprovalOk, &d.OptApprovalCancel, &d.Chkrecipt,
             &d.ChkCashReceipt, &d.chkVat, &d.TxtCardMonth, &d.chkNotCard, &d.BtnSelect_Cash, &d.BtnCard_Select,
             &d.TxtCashAmt, &d.TxtCardAmt, &d.optCashCompany, &d.optCashCustomer})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_EQ(d.chkVat.Value(), forms::vbUnchecked);
    EXPECT_EQ(d.TxtPoint_Deposit.Text(), "0");
    EXPECT_FALSE(dlg().Request);
}

TEST_F(Dialog, PaymentKindOptionsSplitTheAmountAndKeepTheNoApprovalTick) {
    // Registered before the dialog opens, so that reading the card list finds one card whichever
    // step triggers it.
    fake.On("From Comm_Card").Rows({"c_code", "c_gaNo", "c_name"}, {{"201", "11111", "신한카드"}});
    PutLines({{"사과", 1, 8000}});
    Frm_Card& d = Open(CardRequest(8000));
    forms::user::Click(d.Optetc);
    EXPECT_EQ(d.Caption(), "카드/현금 결제");
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&d.BtnSelect_Cash, &d.BtnCard_Select, &d.TxtCashAmt, &d.TxtCardAmt,
                                                &d.chkNotCard, &d.Chkrecipt, &d.ChkCashReceipt, &d.TxtCardMonth})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    // Ticked under the mixed option, where the box is enabled. The clicks that follow check what a
    // change of payment kind does to it.
    d.chkNotCard.SetValue(forms::vbChecked);
    forms::user::Click(d.OptCash);
    EXPECT_EQ(d.Caption(), "현금결제");
    EXPECT_EQ(d.TxtCashAmt.Text(), "8,000");
    EXPECT_EQ(d.TxtCardAmt.Text(), "0");
    EXPECT_FALSE(d.chkNotCard.Enabled());
    // Choosing cash disables the box but keeps its tick, so a disabled chkNotCard may still read
    // as checked. Code that needs the tick must read its value, not its enabled state.
    EXPECT_EQ(d.chkNotCard.Value(), forms::vbChecked);
    // Going back to card moves the full 8,000 across again and forces the slip tick on, as when a
    // card request opens.
    forms::user::Click(d.OptCredit);
    EXPECT_EQ(d.TxtCardAmt.Text(), "8,000");
    EXPECT_EQ(d.TxtCashAmt.Text(), "0");
    EXPECT_EQ(d.Chkrecipt.Value(), forms::vbChecked);
    EXPECT_FALSE(d.Chkrecipt.Enabled());
}

TEST_F(Dialog, TheCashReceiptBoxOpensTheIdentityEntry) {
    PutLines({{"사과", 1, 8000}});
    Frm_Card& d = Open(CashRequest(8000));
    forms::user::Click(d.ChkCashReceipt);
    EXPECT_EQ(d.Label6.Caption(), "핸드폰/주민등록 번호");
    EXPECT_EQ(d.Label6.Height(), 300);
    EXPECT_EQ(d.Label6.Left(), 5230);
    EXPECT_TRUE(d.TxtCardKeyin.Enabled());
    EXPECT_EQ(d.ActiveControl(), &d.TxtCardKeyin);
    // The customer choice is preselected, so a receipt kind is chosen as soon as the entry opens.
    // The company choice is offered beside it.
    EXPECT_TRUE(d.optCashCustomer.Visible() && d.optCashCustomer.Enabled() && d.optCashCustomer.Value());
    EXPECT_TRUE(d.optCashCompany.Visible() && d.optCashCompany.Enabled());
    // The second click unticks the box and must undo the first: caption and height go back, and
    // the entry and the company choice are withdrawn.
    forms::user::Click(d.ChkCashReceipt);
    EXPECT_EQ(d.Label6.Caption(), "현금영수증 정보입력");
    EXPECT_EQ(d.Label6.Height(), 165);
    EXPECT_FALSE(d.TxtCardKeyin.Enabled());
    EXPECT_FALSE(d.optCashCompany.Visible());
}

TEST_F(Dialog, AltXClosesAndNothingElseDoes) {
    PutLines({{"사과", 1, 1000}});
    Frm_Card& d = Open(CardRequest(1000));
    // The form previews keys before the focused box gets them, so a plain X or Ctrl+X has to pass
    // without closing the dialog.
    forms::user::Press(forms::vbKeyX);
    forms::user::Press(forms::vbKeyX, forms::vbCtrlMask);
    EXPECT_TRUE(d.IsLoaded());
    forms::user::Press(forms::vbKeyX, forms::vbAltMask);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_FALSE(dlg().Saved);
}

TEST_F(Dialog, OnlyTheExactLowerCaseCompanyCodeLocksThePointButtons) {
    PutLines({{"사과", 1, 1000}});
    // The two codes differ only in case, which shows that the comparison is case-sensitive:
    // "pmz4170" leaves the button disabled after the load, "PMZ4170" leaves it enabled.
    for (const char* code : {"pmz4170", "PMZ4170"}) {
        G_AdminCode = code;
        Frm_Card& d = Open(CardRequest(1000));
        // The reset disables them for everybody; the load decides beforehand.
        d.Unload();
        dlg().Request = CardRequest(1000);
        // Load without Show stops before the reset, the only point where the load's own decision
        // can still be seen.
        d.Load();
        EXPECT_EQ(d.BtnPoint_Select.Enabled(), std::string(code) != "pmz4170") << code;
        d.Unload();
    }
}

TEST_F(Dialog, FormLevelValuesOutliveAClosingButTheResetEmptiesTheApprovalNumbers) {
    PutLines({{"사과", 1, 1000}});
    Frm_Card& d = Open(CardRequest(1000));
    // These records belong to the form object and not to its controls, so Unload does not clear
    // them. TxtCardNo is a control and loses its text.
    d.CardRecvData.RespMsg = "정상승인";
    d.CardRecvData.AuthNo = "30000001";
    d.CashRecvData.AuthNo = "40000001";
    d.CardSendData.Put(&VanSendData::Amount, "00001000");
    d.CashSendData.Put(&VanSendData::AuthGibun, "7100");
    d.TxtCardNo.SetText("9410");
    d.Unload();
    Open(CashRequest(1000));
    EXPECT_EQ(d.CardRecvData.RespMsg, "정상승인");
    EXPECT_EQ(d.CardSendData.Amount, "00001000");
    // Approval numbers are the exception among the received values: both are emptied, so the
    // number of an earlier payment cannot pass for one of the new sale.
    EXPECT_EQ(d.CardRecvData.AuthNo, "");
    EXPECT_EQ(d.CashRecvData.AuthNo, "");
    // The load blanks the cash-receipt kind; the controls start from the design.
    EXPECT_EQ(d.CashSendData.AuthGibun, "    ");
    EXPECT_EQ(d.TxtCardNo.Text(), "");
}

TEST_F(Dialog, PointsCanBeSpentFromTheMinimumBalanceOnlyButTheResetLocksTheBox) {
    PutLines({{"사과", 1, 1000}});
    MemberOn("M001", "900");
    // The member's 900 points are below this minimum of 1,000, so the box stays locked. The 5,000
    // returned by the deposit query does not help.
    G_PointUse = 1000;
    fake.On("Comm_MeMber_Deposit_info").Rows({"total"}, {{5000}});
    dlg().Request = CardRequest(1000);
    dlg().Load();
    EXPECT_FALSE(dlg().TxtPointAmt.Enabled());
    dlg().Unload();
    // 100 more at the online shop (the sale screen's sum shows 1,000): they
    // count only where the online shop keeps the points.
    sale().LblOnPoint.SetCaption("100");
    sale().LblOffPointSum.SetCaption("1,000");
    G_PointLocation = "0";
    dlg().Request = CardRequest(1000);
    dlg().Load();
    EXPECT_FALSE(dlg().TxtPointAmt.Enabled());
    dlg().Unload();
    // Now the online points count: 900 + 100 = 1,000, which equals the minimum and is enough, so
    // the limit is inclusive. With "0" above, only the 900 counted, although the sum label already
    // showed 1,000.
    G_PointLocation = "1";
    dlg().Request = CardRequest(1000);
    dlg().Load();
    EXPECT_TRUE(dlg().TxtPointAmt.Enabled());
    // Show runs the reset, which locks the box again even though the load had just enabled it.
    dlg().Show();
    EXPECT_FALSE(dlg().TxtPointAmt.Enabled());
}

}  // namespace
}  // namespace card_test

namespace card_test {
namespace {

TEST_F(Dialog, TheSlipsReadTheRecordsBoxesAndSaleAsTheyStand) {
    PutLines({{"사과", 2, 1500}});
    sale().sps.SetText(Col(SaleCol::Price), 1, "1,500");
    sale().sps.SetText(Col(SaleCol::Amount), 1, "3,000");
    sale().LblSlNo.SetCaption("OT202612120001");
    Frm_Card& d = Open(CashRequest(3000));
    // The records are filled after Open, because opening blanks the receipt kind and empties the
    // approval numbers.
    d.CashSendData.Put(&VanSendData::AuthGibun, "7100");
    d.CashSendData.Put(&VanSendData::Amount, "00003000");
    d.CashRecvData.AuthNo = "40000001";
    d.CashRecvData.ReceiptKind = "0";
    d.CashRecvData.RespMsgPrint2 = "line 2";
    const SlipValues v = d.SlipData();
    EXPECT_EQ(v.PayKind, SlipPayKind::Cash);
    EXPECT_TRUE(v.Chkrecipt);
    EXPECT_FALSE(v.ApprovalCancel);
    EXPECT_EQ(v.CashMsgCd, "7100");
    // The same sum reaches the slip in two forms: zero-padded from the send record ("00003000")
    // and grouped from the text box ("3,000"). Neither is converted to the other.
    EXPECT_EQ(v.CashAmount, "00003000");
    EXPECT_EQ(v.CashAuthNo, "40000001");
    EXPECT_EQ(v.CashMsg2, "line 2");
    EXPECT_EQ(v.TxtCashAmt, "3,000");
    EXPECT_EQ(v.TxtKelJaeAmt, "3,000");
    EXPECT_EQ(v.LblSlNo, "OT202612120001");
    // ASSERT stops the test here if there is no row, since reading Rows[0] of an empty vector
    // would be undefined.
    ASSERT_EQ(v.Rows.size(), 1u);
    EXPECT_EQ(v.Rows[0].Name, "사과");
    EXPECT_EQ(v.Rows[0].Qty, "2");
    // Price and amount arrive as the cell's text with the comma kept, so the slip repeats what the
    // sale grid shows.
    EXPECT_EQ(v.Rows[0].Price, "1,500");
    EXPECT_EQ(v.Rows[0].Amount, "3,000");
}

}  // namespace
}  // namespace card_test
