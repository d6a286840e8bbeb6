#pragma once
// Paying on the ERP sandbox through the real payment dialog, with the card-host
// double on loopback and the built payment library beside the test.
//
//   TEST_F(PayOnSandbox, Something) {
//       ThreeGoods();
//       Pay(sale().BtnCard, [](Frm_Card& d) { d.TxtCardNo.SetText(kTrack); forms::user::Click(d.BtnOK); });
//   }
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/payment/payment_complete.h"
#include "pos/card/frm_card.h"
#include "pos/card/grant_journal.h"
#include "pos/card/ztbdll_binding.h"
#include "pos/sale/screen_hooks.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"
#include "tools/card_host_double/card_host_double.h"

namespace sandbox_test {

inline const char* const kTrack = ";9410123412341234=25121010000000000000?";

class PayOnSandbox : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        card::Journal().SetFile(dir.path() / "card_grants.journal");
        InstallPaymentDialog();
        InstallPaymentCompletion();
        ztb::ResetBindings();
        std::filesystem::create_symlink(ZTBDLL_PATH, dir.path() / ztb::kLibraryFile);
    }
    void TearDown() override {
        Frm_Card::Completion = nullptr;
        Frm_Card::ReleaseGrants = nullptr;
        Frm_Card::AmtSum = nullptr;
        forms::Instance<Frm_Card>().Replies.clear();
        G_PaymentDialog = nullptr;
        G_StartUpRecovery = nullptr;
        ztb::ResetBindings();
        SaleSandboxTest::TearDown();
    }
    // The ready screen with the card host in use and the printer kind given.
    void StartSaleWithTheCardHost(const std::string& printerKind) {
        StartSale();
        G_CardUseYN = "Y";
        G_CardIP = "127.0.0.1";
        G_CardPort = std::to_string(host.Port());
        G_TermID = "T0001";
        G_TermVersion = "V1";
        G_PrinterKind = printerKind;
        ui->AutoAnswerOk(true);
    }
    // The ready screen with three goods scanned and the card host in use.
    void ThreeGoods() {
        StartSaleWithTheCardHost("");
        for (int n : {1, 2, 3}) Scan(DemoGoods{n}.Barcode());
        ASSERT_EQ(sale().sps.DataRowCnt(), 3);
    }
    // Pays through the button with `driver` acting in the dialog.
    void Pay(forms::CommandButton& button, std::function<void(Frm_Card&)> driver) {
        ui->OnModal<Frm_Card>("Frm_Card", std::move(driver));
        forms::user::Click(button);
    }
    double Count(const std::string& table) { return vb::Val(Scalar("select count(*) from " + table).TextOrEmpty()); }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& r : host.Requests()) out.push_back(r.kind);
        return out;
    }
    // The slip printers record what they print; COM4 stays the pole display.
    static void RecordSlips() {
        sys::PlatformConfig config = sys::Config();
        config.printers = {{"SEWOO WTP-150", "record"}, {"SAMSUNG STP-131", "record"}};
        sys::SetConfig(config);
        printer::ResetPrinters();
    }
    static std::shared_ptr<printer::RecordingBackend> Recorded(const char* name) {
        return std::dynamic_pointer_cast<printer::RecordingBackend>(printer::BackendOf(name));
    }
    // What the documents of `name` from `first` on print as "포인트잔액" (the
    // member's balance after the payment): the figure beside the label, or on
    // the line below it on the cash copies.
    static std::vector<std::string> PrintedBalances(const char* name, size_t first = 0) {
        std::vector<std::string> out;
        const auto docs = Recorded(name)->Documents();
        for (size_t i = first; i < docs.size(); ++i)
            for (const auto& label : docs[i].lines)
                if (label.text == "포인트잔액")
                    for (const auto& value : docs[i].lines) {
                        const std::string v = vb::Trim(value.text);
                        if ((value.y == label.y || value.y == label.y + 300) && &value != &label &&
                            vb::IsNumeric(vb::Replace(v, ",", "")))
                            out.push_back(v);
                    }
        return out;
    }
    cardhost::CardHostDouble host;
};

// The same, with the slip printer "SEWOO WTP-150" recording what it prints.
class PayOnSandboxWithSlips : public PayOnSandbox {
protected:
    void SetUp() override {
        PayOnSandbox::SetUp();
        sys::SetConfig(sys::ParsePlatformConfig("[printers]\nSEWOO WTP-150 = record\n", "/tmp/p.conf"));
        printer::ResetPrinters();
    }
    void TearDown() override {
        printer::ResetPrinters();
        PayOnSandbox::TearDown();
    }
};

}  // namespace sandbox_test
