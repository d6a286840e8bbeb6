#pragma once
// The till's main window: the sale on screen, its start-up (server list,
// login, machine address, settings, stores, warehouses, walk-in customer,
// today's sales) and the program's shutdown.
//
//   Frm_Sale& sale = forms::Instance<Frm_Sale>();
//   sale.Show();                          // runs the start-up sequence (Form_Load)
//   sale.sps.GetCellTag(0, 1);            // row state of the first line
//   sale.AmtSum();                        // total of the lines into TxtAmt
//   sale.DataSelectMmberInfo("M001");     // the sale's member, with its points
//   sale.DataSelect_MeaChul_info(slip);   // a finished sale back on screen (false: screen unchanged)
//
// Its two serial ports, MSComm2 (receipt printer, G_PortKind) and MSComm1
// (pole display, COM4), are reachable for the receipts area through
// G_SaleScreenPorts. The screens of other areas that its buttons open are
// reached through the hooks of screen_hooks.h.
//
// The grid sps is the sale itself (15 columns, named in sale_line.h, set up in
// sale_grid.cpp); SaleLines reads it as the sale's lines. Other screens still
// write its cells, TxtAmt, LblSlNo, BtnBoRyu's tag and the member labels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/spread.h"
#include "platform/serial/mscomm.h"
#include "platform/skin/skin.h"
#include "pos/sale/line_entry_rules.h"
#include "pos/sale/sale_line.h"

enum class PaymentKind;
struct PaymentRequest;

class Frm_Sale : public forms::Form {
public:
    Frm_Sale();
    using Font = forms::Font;

    // ---- top strip: the top button row, approval cancel, export ----
    forms::PictureBox PicTop{this, "PicTop", {0, 0, 15705, 840}, D().Border(0)};
    forms::CommandButton BtnSuBul{this, "BtnSuBul", {130, 120, 1095, 555}, D().In(PicTop).Caption("수불구분")};
    forms::CommandButton BtnChangGo{this, "BtnChangGo", {1265, 120, 1095, 555}, D().In(PicTop).Caption("창고구분")};
    forms::CommandButton BtnPriceChange{this, "BtnPriceChange", {2400, 120, 1095, 555}, D().In(PicTop).Caption("판가변경")};
    forms::CommandButton BtnQtyChange{this, "BtnQtyChange", {3535, 120, 1095, 555}, D().In(PicTop).Caption("수량변경")};
    forms::CommandButton BtnMemberFind{this, "BtnMemberFind", {4670, 120, 1095, 555}, D().In(PicTop).Caption("회  원")};
    forms::CommandButton BtnDiscount{this, "BtnDiscount", {5805, 120, 1095, 555}, D().In(PicTop).Caption("할  인")};
    forms::CommandButton BtnCard{this, "BtnCard", {6940, 120, 1095, 555}, D().In(PicTop).Caption("카  드")};
    forms::CommandButton BtnCash{this, "BtnCash", {8075, 120, 1095, 555}, D().In(PicTop).Caption("현  금")};
    forms::CommandButton BtnDelete{this, "BtnDelete", {9210, 120, 1095, 555}, D().In(PicTop).Caption("삭  제")};
    forms::CommandButton BtnCancel{this, "BtnCancel", {10345, 120, 1095, 555}, D().In(PicTop).Caption("취  소")};
    forms::CommandButton btnClose{this, "btnClose", {11480, 120, 1095, 555}, D().In(PicTop).Caption("닫  기")};
    forms::CommandButton BtnCardCancel{
        this, "BtnCardCancel", {12645, 120, 780, 555}, D().In(PicTop).Caption("승인취소").Hidden()};
    forms::CommandButton btnTirlo{this, "btnTirlo", {14030, 120, 1095, 555}, D().In(PicTop).Caption("티를로전송").Hidden()};

    // ---- information strip ----
    forms::PictureBox Picture2{this, "Picture2", {0, 840, 15270, 480}, D().Back(forms::RGB(236, 243, 250))};
    forms::Label lblAdminCode_blank{this, "lblAdminCode_blank", {120, 90, 700, 300}, D().In(Picture2).Caption("아이디").Back(forms::RGB(236, 243, 250))};
    forms::Label LblAdminCode{this, "LblAdminCode", {840, 90, 1500, 300}, D().In(Picture2).Back(forms::RGB(236, 243, 250))};
    forms::Label lblAdminName_blank{this, "lblAdminName_blank", {2400, 90, 500, 300}, D().In(Picture2).Caption("이름").Back(forms::RGB(236, 243, 250))};
    forms::Label LblAdminName{this, "LblAdminName", {2940, 90, 1700, 300}, D().In(Picture2).Back(forms::RGB(236, 243, 250))};
    forms::Label lblSalePlace_blank{this, "lblSalePlace_blank", {4700, 90, 700, 300}, D().In(Picture2).Caption("매장명").Back(forms::RGB(236, 243, 250))};
    forms::Label LblSalePlaceMain{this, "LblSalePlaceMain", {5420, 90, 2300, 300}, D().In(Picture2).Back(forms::RGB(236, 243, 250))};
    forms::Label lblChangGo_blank{this, "lblChangGo_blank", {7780, 90, 700, 300}, D().In(Picture2).Caption("창고명").Back(forms::RGB(236, 243, 250))};
    forms::Label LblChangGoMain{this, "LblChangGoMain", {8500, 90, 2000, 300}, D().In(Picture2).Back(forms::RGB(236, 243, 250))};
    forms::Label lblTodaySum_blank{this, "lblTodaySum_blank", {10560, 90, 1000, 300}, D().In(Picture2).Caption("금일판매액").Back(forms::RGB(236, 243, 250))};
    forms::Label LblTodaySum{this, "LblTodaySum", {11580, 90, 1700, 300}, D().In(Picture2).Caption("0").Align(forms::vbRightJustify).Back(forms::RGB(236, 243, 250))};
    forms::CommandButton Command1{this, "Command1", {13500, 45, 1650, 375}, D().In(Picture2).Caption("판매현황집계")};

    // ---- the sale ----
    forms::Spread sps{this, "sps", {0, 1320, 15270, 7305}};

    // ---- bottom strip: barcode box, total and the bottom button row ----
    forms::PictureBox PicBottom{this, "PicBottom", {0, 8625, 7620, 2715}, D().Border(0)};
    forms::Label lblGoods_blank{this, "lblGoods_blank", {130, 180, 1000, 480}, D().In(PicBottom).Caption("상 품").Font({"굴림", 14, true})};
    forms::TextBox TxtBarcode{this, "TxtBarcode", {1200, 120, 6290, 600}, D().In(PicBottom).Font({"굴림", 18, true})};
    forms::Label lblSum_blank{this, "lblSum_blank", {130, 960, 1000, 480}, D().In(PicBottom).Caption("합 계").Font({"굴림", 14, true})};
    forms::TextBox TxtAmt{this, "TxtAmt", {1200, 840, 6290, 750},
                          D().In(PicBottom).Text("0").Align(forms::vbRightJustify).Locked().NoTabStop().Font({"굴림", 24, true}).Fore(forms::vbBlue)};
    forms::CommandButton BtnBoRyu{this, "BtnBoRyu", {130, 1725, 1095, 555}, D().In(PicBottom).Caption("보  류")};
    forms::CommandButton BtnBefore{this, "BtnBefore", {1265, 1725, 1095, 555}, D().In(PicBottom).Caption("이전거래")};
    forms::CommandButton BtnDay{this, "BtnDay", {2400, 1725, 1095, 555}, D().In(PicBottom).Caption("일일매출")};
    forms::CommandButton BtnGoods{this, "BtnGoods", {3535, 1725, 1095, 555}, D().In(PicBottom).Caption("상품재고")};
    forms::CommandButton BtnSJea{this, "BtnSJea", {4670, 1725, 1095, 555}, D().In(PicBottom).Caption("시재등록")};
    forms::CommandButton BtnPOSinfo{this, "BtnPOSinfo", {5805, 1725, 1095, 555}, D().In(PicBottom).Caption("환경설정")};

    // ---- member strip ----
    forms::PictureBox Picture1{this, "Picture1", {7620, 8625, 7650, 2715}, D().Border(0)};
    forms::Label lblOffID_blank{this, "lblOffID_blank", {120, 150, 1400, 330}, D().In(Picture1).Caption("회원번호")};
    forms::Label LblOffID{this, "LblOffID", {1560, 150, 2200, 330}, D().In(Picture1)};
    forms::Label lblOffName_blank{this, "lblOffName_blank", {3900, 150, 1500, 330}, D().In(Picture1).Caption("회원명")};
    forms::Label LblOffName{this, "LblOffName", {5440, 150, 2100, 330}, D().In(Picture1)};
    forms::Label lblOffPoint_blank{this, "lblOffPoint_blank", {120, 690, 1400, 330}, D().In(Picture1).Caption("오프라인적립금")};
    forms::Label LblOffPoint{this, "LblOffPoint", {1560, 690, 2200, 330}, D().In(Picture1).Caption("0").Align(forms::vbRightJustify)};
    forms::Label lblOnPoint_blank{this, "lblOnPoint_blank", {3900, 690, 1500, 330}, D().In(Picture1).Caption("온라인적립금")};
    forms::Label LblOnPoint{this, "LblOnPoint", {5440, 690, 2100, 330}, D().In(Picture1).Caption("0").Align(forms::vbRightJustify)};
    forms::Label lblOffPointSum_blank{this, "lblOffPointSum_blank", {120, 1230, 1400, 330}, D().In(Picture1).Caption("적립금합계")};
    forms::Label LblOffPointSum{this, "LblOffPointSum", {1560, 1230, 2200, 330}, D().In(Picture1).Caption("0").Align(forms::vbRightJustify)};
    forms::Label lblOffPointToday_blank{this, "lblOffPointToday_blank", {3900, 1230, 1500, 330}, D().In(Picture1).Caption("금일적립금")};
    forms::Label LblOffPointToday{this, "LblOffPointToday", {5440, 1230, 2100, 330}, D().In(Picture1).Caption("0").Align(forms::vbRightJustify)};
    forms::Label lblOffUseToday_blank{this, "lblOffUseToday_blank", {120, 1770, 1400, 330}, D().In(Picture1).Caption("금일사용적립금")};
    forms::Label LblOffUseToday{this, "LblOffUseToday", {1560, 1770, 2200, 330}, D().In(Picture1).Caption("0").Align(forms::vbRightJustify)};
    forms::CommandButton btnOpenCommTest{this, "btnOpenCommTest", {5440, 1710, 2100, 450}, D().In(Picture1).Caption("통신테스트").Hidden()};
    // The slip of a loaded sale, on the strip's last line: the top strip's
    // right end holds the approval-cancel and export buttons.
    forms::Label lblOrder{this, "lblOrder", {120, 2150, 1400, 270}, D().In(Picture1).Caption("전표번호 : ").Hidden()};
    forms::Label LblSlNo{this, "LblSlNo", {1560, 2150, 3800, 270}, D().In(Picture1).Font({"굴림", 8})};

    // ---- non-visual ----
    skin::Skin Skin_Main;  // every screen skins its window with it
    serial::MSComm MSComm1;  // customer display (COM4)
    serial::MSComm MSComm2;  // serial receipt printer (G_PortKind)

    // The user's set warehouse from the settings (read by the customer export).
    std::string G_ChangGoCode;

    // ---- form events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;

    // ---- start-up steps (startup_steps.cpp) ----
    void ServerInfoLoad();
    void WaitSec(std::int16_t Seconds);
    bool OffLineCardinfoCreate();
    bool SystemIDSelect();
    bool SalePlaceSelect();
    bool ChangGoSelect();
    bool PosGereaCheSelect();
    bool TodaySumSelect();
    // The machine-address restriction; ends the program for a refused machine.
    void MacAddressCheck();
    // Store and warehouse labels; a company without stores is told so and
    // the screen offers to close.
    void PlaceLabelsSet();
    // After the settings screen saved.
    void PosinfoReload();

    // ---- settings (settings_loader.cpp) and layout (layout.cpp) ----
    bool DataSelectPOSinfo(std::string& SalePlaceCode);
    bool PosinfoApply();

    // ---- the sale grid (sale_grid.cpp, sale_buttons.cpp) ----
    void SpsSetUp();
    void SaleClear();
    bool PriceChange(std::int16_t Row);
    bool QtyChange(std::int16_t Row);
    bool QtyPlusMinus(std::int16_t Row, const std::string& Direction);
    // A typed quantity or price on line Row through the one rule of
    // line_entry_rules.h: the line's numbers set, or the refusal shown under
    // `title` and the line left as it was (false).
    bool LineEntry(int Row, line_rules::Field field, const std::string& typed, const std::string& title);
    line_rules::LineNumbers LineNumbersOf(int Row) const;
    bool AmtSum();
    // The sum of the lines' amounts by their kinds (AddsToTotal); throws
    // vb::Error beyond the whole-won range. Kept while the grid is unchanged,
    // so the lines are read once however often it is asked.
    std::int32_t LinesTotal();
    // The amount due handed to payment; nothing after an error (shown), so
    // that no payment starts from a wrong amount.
    std::optional<std::int32_t> PayAmtCalc();
    // Deletion marks: every selected line (with none selected, the active
    // line) gets state "D"; answers the states
    // the lines had before (index = row - 1). UnmarkLines gives each "D" line
    // its former state back; RemoveMarkedLines drops every "D" line. The
    // delete button and the grid's Delete key share them.
    std::vector<std::string> MarkSelectedLines();
    void UnmarkLines(const std::vector<std::string>& before);
    void RemoveMarkedLines();
    // A number cell of the grid read as the grid shows it.
    double CellNumber(int Col, int Row) const;

    void BtnCancel_Click();
    void BtnDelete_Click();
    void BtnPriceChange_Click();
    void BtnQtyChange_Click();
    void btnClose_Click();
    void LblSlNo_Change();

    // ---- barcode box and keyboard (barcode_box.cpp, sale_keys.cpp, line_pickers.cpp) ----
    void TxtBarcode_KeyDown(int& KeyCode, int Shift);
    void sps_KeyDown(int& KeyCode, int Shift);
    void PicTop_KeyDown(int& KeyCode, int Shift);
    void PicBottom_KeyDown(int& KeyCode, int Shift);
    void BtnSuBul_Click();
    void BtnChangGo_Click();
    // Enter in the barcode box: member card, slip barcode or goods. A code
    // the till refused stays in the box with all of it selected, so the next
    // scan replaces it.
    void BarcodeEnter();
    void TakeBarcode();
    // Characters typed while the grid or a panel had the focus, not yet
    // handed to the barcode box.
    const std::string& KeyBuffer() const { return keyBuffer_; }

    // ---- member on the sale (member.cpp) ----
    bool DataSelectMmberInfo(const std::string& Code);
    void MemberFind();
    void BtnMemberFind_Click();
    // Points spent on the sale belong to the member they were given for: the
    // member may leave the sale (`next` "" ) or give way to another only when
    // no points line stands on it, or when the cashier agrees to take the
    // points lines off (아니요, the default, keeps the member and the lines).
    bool MemberMayChange(const std::string& next);
    // The member the sale's points lines were given for ("" when none says).
    std::string PointsGivenFor() const;
    // A card number the books give to several members (made before one card
    // had one member): true when the cashier, asked, wants to choose among
    // them; true at once for a card of one member.
    bool CardChooserWanted(const std::string& card);

    // ---- a finished sale back on screen (meachul_load.cpp) ----
    bool DataSelect_MeaChul_info(const std::string& SlNo);
    // Asks before lines of an open, unpaid sale are replaced by a loaded
    // sale or held order; true when there are none or the cashier agrees.
    bool ConfirmReplaceOpenSale();
    // Empties the member labels and the member's grade discount.
    void MemberLabelsClear();

    // ---- hand-offs to other screens (handoff_buttons.cpp) ----
    void BtnCard_Click();
    void BtnCash_Click();
    void BtnCardCancel_Click();
    void BtnDiscount_Click();
    void BtnPOSinfo_Click();
    void BtnSJea_Click();
    void BtnDay_Click();
    void BtnGoods_Click();
    void Command1_Click();
    void btnTirlo_Click();
    void btnOpenCommTest_Click();
    void BtnBoRyu_Click();
    void BtnBefore_Click();

    // ---- devices (devices.cpp) ----
    void PrinterPortOpen(const std::string& Mode);
    bool CashDrawerOpen();
    bool CustomerDisplay();
    bool CustomerDisplayWrite();
    // The total box set to what the customer is about to pay (after a
    // discount, the member's price, or back as it was): the pole display
    // follows whenever the figure changes.
    void TotalShow(const std::string& total);

private:
    // The price and quantity buttons share one flow; `change` is the operation.
    // A click opens the number pad unless the box holds a number; F3 and F4
    // (`typedTextToRule`) open it only for an empty box and hand any text
    // typed to the line's rule, which takes it or refuses it.
    void LineChangeClick(const std::string& title, const std::string& noSelection, const std::string& padMode,
                         bool (Frm_Sale::*change)(std::int16_t), bool typedTextToRule = false);
    // The start-up sequence: false when a step stopped it (the step told why).
    bool StartUp();
    // Tells the cashier that the till cannot start (with the cause, when a
    // run-time error stopped it) and ends the program with kStartUpFailedExit.
    [[noreturn]] void StartUpStopped(const std::string& cause);
    // Card and cash share one flow.
    void PaymentClick(PaymentKind kind, const std::string& title);
    // Shows the payment dialog for `request` and clears a posted sale.
    void PaymentDialog(const PaymentRequest& request);
    // F1 to F8 from the box, the grid (fromPanel false) or a panel.
    bool FunctionKey(int KeyCode, bool fromPanel);
    void GridDeleteKey();
    void ExclusionMark();
    // A goods answer of the code finder: one more unit or a new line.
    void GoodsAnswer(const std::vector<std::string>& values);
    // A finished slip on screen takes no goods.
    bool RefuseOnFinishedSlip();
    std::string keyBuffer_;
    // The grid acted on the key just pressed (plus, minus, the exclusion
    // mark): its character is no part of a scan.
    bool gridCommandKey_ = false;
    // The start-up sequence is running (Form_Load).
    bool startingUp_ = false;
    // The lines' total as last worked out, with the grid's change count it
    // was worked out at (sps.Changes()): any change to a line, a row added,
    // dropped or moved, or the grid emptied, works it out again.
    struct KeptTotal {
        std::uint64_t changes = 0;
        std::int32_t sum = 0;
        bool valid = false;
    } keptTotal_;
};
