#pragma once
// A member's sale on the ERP sandbox through the screens: the payment
// fixture with the discount dialog, the slip printers recording, and the
// demo's online shop (the member-service double) answering the sale screen.
//
//   TEST_F(MemberPointsOnSandbox, Something) {
//       StartSaleWithTheCardHost("WTP-150");
//       Scan("MQ00000001");
//       Scan(DemoGoods{1}.Barcode());
//       ASSERT_EQ(Discount("0", "1000"), "");   // 1,000 points spent
//       Pay(sale().BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
//       EXPECT_EQ(Balance("M000001"), ...);
//   }
#include <memory>
#include <string>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/orders/frm_discount.h"
#include "tests/pos/card/pay_on_sandbox.h"
#include "tests/pos/orders/order_hooks.h"
#include "tools/member_service_double/member_service_double.h"

namespace sandbox_test {

class MemberPointsOnSandbox : public PayOnSandbox {
protected:
    void SetUp() override {
        PayOnSandbox::SetUp();
        InstallOrders();
        RecordSlips();
        // The demo's online shop: MQ00000001 has 3,000 points of mileage there.
        Execute("update Comm_Pos_info set Point_Search_Url = '" + db::SqlText(service.SearchUrl()) + "'");
    }
    void TearDown() override {
        orders_test::RemoveOrders();
        printer::ResetPrinters();
        PayOnSandbox::TearDown();
    }

    std::string Text(const std::string& sql) { return Scalar(sql).TextOrEmpty(); }
    double Number(const std::string& sql) { return vb::Val(Text(sql)); }
    static double Won(const std::string& text) { return vb::Val(vb::Replace(text, ",", "")); }
    double Balance(const char* mid) {
        return Number(std::string("select Deposit from Comm_MeMber_Deposit_info where MID = '") + mid + "'");
    }
    // The discount dialog with a slip discount and points typed, then OK;
    // answers the message it showed ("" when it closed).
    std::string Discount(const std::string& amount, const std::string& points) {
        std::string told;
        ui->OnModal<orders::Frm_DisCount>("Frm_DisCount", [&](orders::Frm_DisCount& d) {
            const size_t boxes = ui->Boxes().size();
            d.TxtDisAmt.SetText(amount);
            d.TxtUsePoint.SetText(points);
            forms::user::Click(d.BtnSave);
            if (ui->Boxes().size() > boxes) told = ui->Boxes().back().prompt;
            if (d.IsLoaded()) forms::user::Click(d.BtnClose);
        });
        forms::user::Click(sale().BtnDiscount);
        ui->Verify();
        return told;
    }
    // Pays the sale in cash as it stands (OK at once) and answers the points
    // the dialog showed to be earned; `slip` gets the slip the sale posted.
    std::string PayCashReadingEarned(std::string& slip) {
        std::string earned;
        Pay(sale().BtnCash, [&](Frm_Card& d) {
            earned = d.TxtPoint_Deposit.Text();
            forms::user::Click(d.BtnOK);
        });
        slip = Text("select max(Sl_No) from Sale_MeaChulM");
        return earned;
    }
    // The total of the display's frames until it shows `total`: every frame
    // it showed on the way.
    std::vector<std::string> DisplayUntil(const std::string& total) {
        std::vector<std::string> shown;
        for (;;) {
            const std::string frame = poleDisplay.Read(33);
            if (frame.size() < 33) break;
            shown.push_back(frame.substr(frame.rfind(' ') + 1));
            if (shown.back() == total) break;
        }
        return shown;
    }
    memberservice::MemberServiceDouble service;
};

}  // namespace sandbox_test
