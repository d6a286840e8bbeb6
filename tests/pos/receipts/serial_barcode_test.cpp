// The serial slips' barcode commands: the data of every GS k lies in the set
// its symbology encodes, and a copy's barcodes at the sale and at a reprint of
// the same sale are the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pos/receipts/serial_slip_print.h"
#include "tests/pos/receipts/receipts_fixture.h"

namespace {

// Code39 takes digits, upper case, the blank and signs such as minus, and refuses a comma, lower
// case, an asterisk and Hangul-free but empty data. Code128 takes lower case and the comma too,
// but no Hangul and no control byte such as 0x01. The 256-character row is one more than the
// command's single length byte can count.
TEST(SerialBarcodeData, EachSymbologyTakesOnlyWhatItEncodes) {
    struct Case {
        SerialSymbology symbology;
        std::string data;
        bool ok;
    } cases[] = {
        {SerialSymbology::Code39, "2090000", true},      {SerialSymbology::Code39, "-15000", true},
        {SerialSymbology::Code39, "OT202612120001", true}, {SerialSymbology::Code39, "2,090,000", false},
        {SerialSymbology::Code39, "ot2026", false},      {SerialSymbology::Code39, "", false},
        {SerialSymbology::Code39, "A B-C.$/+%", true},   {SerialSymbology::Code39, "12*34", false},
        {SerialSymbology::Code128, "OT202612120001", true}, {SerialSymbology::Code128, "ot-2026,1", true},
        {SerialSymbology::Code128, "전표1", false},      {SerialSymbology::Code128, "OT\x01", false},
        {SerialSymbology::Code128, "", false},           {SerialSymbology::Code128, std::string(256, '1'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(SerialBarcodeData(c.symbology, c.data), c.ok) << c.data;
}

// The barcode amount loses its commas, outer blanks, leading zeros and decimal part but keeps a
// minus: "-15,000" gives "-15000" and "15000.0000" gives "15000". A lone "0" stays, while text
// that is no number gives an empty string, which both symbologies refuse.
TEST(SerialBarcodeData, TheAmountIsItsPlainDigits) {
    struct Case {
        const char* amount;
        const char* data;
    } cases[] = {
        {"2,090,000", "2090000"}, {"02090000", "2090000"}, {" 15000 ", "15000"}, {"-15,000", "-15000"},
        {"15000.0000", "15000"},  {"0", "0"},              {"", ""},             {"abc", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BarcodeAmount(c.amount), c.data) << c.amount;
}

// Every GS k command of the writes: its symbology byte and its data.
struct BarcodeCommand {
    char symbology;
    std::string data;
    // The defaulted comparison lets a test compare two whole lists of commands, symbology and data
    // together.
    bool operator==(const BarcodeCommand&) const = default;
};

// Reads the commands back out of the raw writes. After the two bytes of GS k come the symbology at
// offset 2, the length at offset 3 and the data from offset 4, so 1D 6B 49 0E is followed by 14
// characters.
std::vector<BarcodeCommand> Barcodes(const std::vector<SerialWrite>& writes) {
    std::vector<BarcodeCommand> out;
    for (const SerialWrite& w : writes) {
        // Text writes hold printed lines, not commands, so only byte writes are searched.
        if (!w.bytes) continue;
        for (size_t at = w.data.find("\x1dk"); at != std::string::npos; at = w.data.find("\x1dk", at + 1)) {
            // A plain char may be signed; without the cast a length above 127 would turn into a
            // huge size_t. at() throws when a command breaks off before its length byte.
            const size_t length = static_cast<unsigned char>(w.data.at(at + 3));
            out.push_back({w.data.at(at + 2), w.data.substr(at + 4, length)});
        }
    }
    return out;
}

class SerialBarcodeTest : public receipts_test::ReceiptsTest {
protected:
    // The stored sale a reprint reads for the same payment.
    void Store(const SlipValues& v, const std::string& settled) {
        // The test stores a sale once per table row and the lines below are appended, so the
        // records of the row before have to go first.
        ClearReprintRecords();
        G_CardAuth.msg_cd = v.CardMsgCd;
        // The approved amount stays 15000 even where the sale settles 2,090,000, so a second
        // barcode built from the approval instead of the settled amount would fail the test.
        G_CardAuth.amount = "15000   ";
        G_CashAuth.msg_cd = v.CashMsgCd;
        G_CashAuth.amount = "15000   ";
        for (const SlipGridRow& r : v.Rows) {
            ReceptLine l;
            l.Sl_No = "OT202612120001";
            l.G_Name = r.Name;
            l.meachul_amt = settled;
            G_ReceptLines.push_back(l);
        }
    }
};

TEST_F(SerialBarcodeTest, TheSaleAndEveryReprintCarryTheSameValidBarcodes) {
    struct Case {
        const char* company;
        const char* model;
        const char* settledOnScreen;  // the dialog's settled amount
        const char* settledStored;    // the sale record's
    } cases[] = {
        {"VORTELANS", "KM-1000", "2,090,000", "2090000"},  {"vortelans", "TM-T88Ⅲ", "2,090,000", "2090000"},
        {"VORTELANS", "KM-1000", "-2,090,000", "-2090000"}, {"MQ01", "KM-1000", "15,000", "15000"},
        {"MQ01", "TM-T88Ⅲ", "15,000", "15000"},
    };
    for (const auto& c : cases) {
        G_AdminCode = c.company;
        settings.PrinterKind = c.model;
        SlipValues v = receipts_test::CardAndCashSale();
        v.TxtKelJaeAmt = c.settledOnScreen;
        Store(v, c.settledStored);
        for (const char* kind : {"Card", "Card_Pan", "Card_Recover", "Cash", "Cash_Pan"}) {
            const auto atSale = Barcodes(SerialSlipWrites(kind, SerialSlipAtSale(v), settings));
            // A reprint's kind is the sale's kind with "Re" in front, such as "ReCard_Pan", and
            // its values come from the stored records instead of the dialog.
            const auto reprint =
                Barcodes(SerialSlipWrites(std::string("Re") + kind, SerialSlipOfReprint("OT202612120001"), settings));
            const std::string what = std::string(c.company) + " " + c.model + " " + kind + " " + c.settledOnScreen;
            // MQ01 slips carry the slip number alone; VORTELANS slips, in either letter case, add
            // the amount as a second barcode.
            ASSERT_EQ(atSale.size(), std::string(c.company) == "MQ01" ? 1u : 2u) << what;
            EXPECT_EQ(atSale, reprint) << what;
            for (const BarcodeCommand& b : atSale) {
                // 0x49 is the Code128 form of the command; the other one used here, 0x45, is
                // Code39.
                const SerialSymbology s = b.symbology == '\x49' ? SerialSymbology::Code128 : SerialSymbology::Code39;
                EXPECT_TRUE(SerialBarcodeData(s, b.data)) << what << ": " << b.data;
            }
            EXPECT_EQ(atSale.front().data, "OT202612120001") << what;
            if (atSale.size() == 2) {
                EXPECT_EQ(atSale[1].data, BarcodeAmount(c.settledStored)) << what;
            }
        }
    }
}

// Data a symbology cannot carry sends no barcode command at all.
TEST_F(SerialBarcodeTest, DataOutsideTheSetSendsNoBarcode) {
    // This company's slip has two barcodes and both must drop out: the amount has no digits and
    // the slip number holds Hangul.
    G_AdminCode = "VORTELANS";
    SlipValues v = receipts_test::CardAndCashSale();
    v.TxtKelJaeAmt = "합계없음";
    v.LblSlNo = "전표OT1";
    EXPECT_TRUE(Barcodes(SerialSlipWrites("Card", SerialSlipAtSale(v), settings)).empty());
    G_AdminCode = "MQ01";
    settings.PrinterKind = "TM-T88Ⅲ";
    // This model encodes the slip number in Code39, which has no lower case; Code128 would accept
    // the same text.
    v.LblSlNo = "ot202612120001";
    EXPECT_TRUE(Barcodes(SerialSlipWrites("Card", SerialSlipAtSale(v), settings)).empty());
}

}  // namespace
