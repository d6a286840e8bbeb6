// What every printed document of a sale shows alike: the card number of track
// data read with its sentinels, and the remark lines without their "(과)" and
// "(비)" markers (the settings keep them): the serial slip and the plain
// receipt here; the driver slips in the slips' tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "pos/receipts/sale_recept.h"
#include "pos/receipts/serial_slip_print.h"
#include "tests/pos/receipts/receipts_fixture.h"

namespace {

using PrintedValuesTest = receipts_test::ReceiptsTest;

using receipts_test::Has;
using receipts_test::SerialLines;

bool AnyHolds(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(PrintedValuesTest, TheSerialSlipMasksTheCardNumberOfTrackDataWithSentinels) {
    for (const char* data : {";9410123456781234=2512101?", "9410123456781234=2512", "%B9410123456781234^HONG^2512?"}) {
        SlipValues v = receipts_test::CardAndCashSale();
        v.TxtCardNo = data;
        EXPECT_TRUE(Has(SerialLines("Card", v, settings), "카드번호 : 9410-****-****-1234(**/**)")) << data;
    }
    // A stored card record of the reprint, with its sentinels.
    SerialSlip reprint;
    reprint.card.code = "1100";
    reprint.card.cardData = ";9410123456781234=2512?";
    EXPECT_TRUE(
        Has(SerialLines(SerialSlipWrites("ReCard", reprint, settings)), "카드번호 : 9410-****-****-1234(**/**)"));
}

TEST_F(PrintedValuesTest, RemarkMarkersArePrintedOnNoDocumentAndTheSettingsKeepThem) {
    settings.Remk1 = "(과)첫째 줄";
    settings.Remk2 = "(비)교환은 7일 이내";
    settings.Remk3 = "감사(비)합니다";
    settings.Remk4 = "(과)넷째 줄(비)";
    const SlipSettings before = settings;
    SlipValues v = receipts_test::CardAndCashSale();

    std::vector<std::string> serial = SerialLines("Card", v, settings);
    for (const char* line : {"첫째 줄", "교환은 7일 이내", "감사합니다", "넷째 줄"})
        EXPECT_TRUE(Has(serial, line)) << line;
    EXPECT_FALSE(AnyHolds(serial, "(과)"));
    EXPECT_FALSE(AnyHolds(serial, "(비)"));

    auto stp = std::make_shared<printer::RecordingBackend>();
    printer::InstallPrinters({{"SAMSUNG STP-131", stp}});
    ASSERT_TRUE(SaleReceptPrint(v));
    std::vector<std::string> receipt;
    for (const auto& l : stp->Documents().at(0).lines) receipt.push_back(l.text);
    for (const char* line : {"첫째 줄", "교환은 7일 이내", "감사합니다", "넷째 줄"})
        EXPECT_TRUE(Has(receipt, line)) << line;
    EXPECT_FALSE(AnyHolds(receipt, "(과)"));
    EXPECT_FALSE(AnyHolds(receipt, "(비)"));
    printer::ResetPrinters();

    EXPECT_EQ(settings.Remk1, before.Remk1);
    EXPECT_EQ(settings.Remk2, before.Remk2);
    EXPECT_EQ(settings.Remk3, before.Remk3);
    EXPECT_EQ(settings.Remk4, before.Remk4);
}

}  // namespace
