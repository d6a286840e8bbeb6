#pragma once
// Common set-up of the receipt tests: the settings through the slips' source,
// a clerk, a fixed clock, headless message boxes, and a card-and-cash sale with
// a member as the payment dialog would hand it over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/headless.h"
#include "platform/sys/clock.h"
#include "pos/foundation/globals.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/receipts/serial_slip_print.h"
#include "pos/slip_values/slip_values.h"

namespace receipts_test {

inline SlipSettings SampleSettings(const std::string& printerKind) {
    SlipSettings s;
    s.GName = "모리상회";
    s.Gsano = "123-45-67890";
    s.GCeo = "홍길동";
    s.GAddr = "서울시 강남구 1";
    s.GTel = "02-123-4567";
    s.Remk2 = "교환은 7일 이내";
    s.Remk3 = "감사합니다";
    s.PrinterKind = printerKind;
    return s;
}

// A card approval and a cash receipt of 15,000 each on one sale with a member.
inline SlipValues CardAndCashSale() {
    SlipValues v;
    v.PayKind = SlipPayKind::CardAndCash;
    v.CardMsgCd = "1100";
    v.CardInsMon = "00";
    v.CardAmount = "00015000";
    v.CardName = "모리카드";
    v.CardMerchantNo = "12345678";
    v.CardAcquirer = "모리카드사";
    v.CardTxDate = "261212143005";
    v.CardAuthNo = "30001234";
    v.TxtCardNo = "9410123456781234=2512";
    v.CashMsgCd = "7100";
    v.CashAmount = "00015000";
    v.CashTxDate = "261212143010";
    v.CashTxCode = "TX9001";
    v.CashAuthNo = "C7001";
    v.TxtKelJaeAmt = "15,000";
    v.TxtMeachul_Dis = "0";
    v.TxtPointAmt = "0";
    v.TxtCardAmt = "15,000";
    v.TxtCashAmt = "15,000";
    v.LblOffPoint = "1000";
    v.TxtPoint_Deposit = "150";
    v.LblSalePlaceMain = "강남점 ";
    v.LblSlNo = "(과)OT202612120001";
    v.LblOffName = "김회원";
    v.LblOffID = "M0001";
    v.Rows = {{"아메리카노", "2", "4,500", "9,000"}, {"카페라떼", "1", "6,000", "6,000"}};
    return v;
}

// The text lines of a serial slip's writes (CR LF taken off), device bytes
// left out.
inline std::vector<std::string> SerialLines(const std::vector<SerialWrite>& writes) {
    std::vector<std::string> out;
    for (const SerialWrite& w : writes)
        if (!w.bytes) out.push_back(w.data.substr(2));
    return out;
}

// The text lines of a copy of `kind` printed at the sale.
inline std::vector<std::string> SerialLines(const std::string& kind, const SlipValues& v, const SlipSettings& s) {
    return SerialLines(SerialSlipWrites(kind, SerialSlipAtSale(v), s));
}

inline bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l == text) return true;
    return false;
}

class ReceiptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = SampleSettings("KM-1000");
        SetSlipSettingsSource([this] { return settings; });
        G_UserName = "김점원";
        G_AdminCode = "MQ01";
        sys::SetFixedNow({2026, 12, 12, 14, 30, 5, 0});
        ui = &forms::headless::Install();
        ui->AutoAnswerOk(true);
        ClearReprintRecords();
    }
    void TearDown() override {
        SetSlipSettingsSource({});
        ResetFoundationGlobals();
        ClearReprintRecords();
        sys::ClearFixedNow();
    }

    SlipSettings settings;
    forms::headless::Headless* ui = nullptr;
};

}  // namespace receipts_test
