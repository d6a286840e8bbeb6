// Every request builder's whole output in one table: the request text (its
// control bytes written \xNN), the dialog's message line and the boxes shown,
// for approvals and cancels of both kinds, their identities and refusals.
#include <cstdio>
#include <functional>

#include "card_fixture.h"

namespace card_test {
namespace {

// Runs each builder case against a freshly opened dialog and compares one string that joins the
// escaped request, the message line and the box prompts. Escaped makes the control bytes readable,
// CancelRow supplies the stored approval that cancels start from, and a Case pairs an arrange step
// with a build step. The loop at the end resets the inputs before arrange, so a case states just
// what differs from a 15,000 won taxable sale.
std::string Escaped(const std::string& s) {
    std::string out;
    // Unsigned, because the UTF-8 bytes of Korean text would be negative in a signed char and pass
    // the test for control bytes.
    for (unsigned char c : s) {
        // The backslash is escaped too, as \x5c, so one in the request cannot be mistaken for the
        // start of an escape.
        if (c < 0x20 || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

class RequestBuilders : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        PutLibraryBeside();
        PutLines({{"사과", 1, 15000}});
        // Refusals show a box, and most cases here expect one or none, so they are answered
        // automatically and read back from the records afterwards.
        ui->AutoAnswerOk(true);
    }
    // One stored approval in row 1 of the cancel grid.
    static void CancelRow(Frm_Card& d, const std::string& kind, const std::string& txType, const std::string& insMon,
                          const std::string& identity) {
        // The grid is sized before the cells are written. Column 4 is the terminal of the original
        // approval, deliberately different from the current T0001 so that the output shows which
        // one went where. Column 7 holds the months for a card and the customer or company flag
        // for a receipt; 8 is the amount, 10 the tax, 11 the date and 12 the card or phone
        // identity.
        d.Sps_Cancel.SetMaxCols(13);
        d.Sps_Cancel.SetMaxRows(1);
        const std::pair<int, std::string> cells[] = {{3, kind},           {4, "T0009"},   {5, txType},
                                                     {6, "123456789012"}, {7, insMon},    {8, "15,000"},
                                                     {10, "1364"},        {11, "261201"}, {12, identity}};
        for (const auto& [col, value] : cells) d.Sps_Cancel.SetText(col, 1, value);
    }
};

struct Case {
    // Printed when the comparison fails, since all cases share one test.
    const char* name;
    // Runs after the common reset, so it may blank the terminal or overwrite a box without
    // affecting the next case.
    std::function<void(Frm_Card&)> arrange;
    std::function<std::string(Frm_Card&)> build;
    const char* expected;  // text, then "|" message line, then "|" each box's text
};

std::string Approval(Frm_Card& d, const char* kind) { return d.VanApprovalDataMake(kind); }

TEST_F(RequestBuilders, EveryBuilderWritesTheSameBytes) {
    const auto card = [](Frm_Card& d) { return Approval(d, "1"); };
    const auto cash = [](Frm_Card& d) { return Approval(d, "2"); };
    const auto cancel = [](Frm_Card& d) { return d.VanCancelDataMake(1); };
    // Expected texts hold literal backslashes, so a literal may be split in the middle of an
    // escape and still join correctly. In a request \x1c separates the main fields and \x0f the
    // eleven of the second block, which are all empty for an approval. The tax 00001364 is an
    // eleventh of 15000, 1363.6, rounded.
    const Case cases[] = {
        {"card approval", [](Frm_Card& d) { d.TxtCardNo.SetText(kTrack); }, card,
         "\\x02V1\\x1c1100\\x1cT0001\\x1c20\\x1c7NGGBHYXGQL7EITK="
         "ESH71010000000000000\\x1c\\x1c00\\x1c00015000\\x1c00000000\\x1c00001364\\x1c261212\\x1cY\\x1c1109\\x0f\\x0f\\"
         "x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x03|"},
        {"card approval, 3 months, no VAT",
         [](Frm_Card& d) {
             d.TxtCardNo.SetText(kTrack);
             d.TxtCardMonth.SetText("3");
             // Clearing the box changes the tax field to eight zeros and leaves the amount at
             // 00015000.
             d.chkVat.SetValue(forms::vbUnchecked);
         },
         card,
         "\\x02V1\\x1c1100\\x1cT0001\\x1c20\\x1c7NGGBHYXGQL7EITK="
         "ESH71010000000000000\\x1c\\x1c03\\x1c00015000\\x1c00000000\\x1c00000000\\x1c261212\\x1cY\\x1c1109\\x0f\\x0f\\"
         "x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x03|"},
        {"card approval, no terminal",
         [](Frm_Card& d) {
             // A blank counts as no terminal. Card approvals have their own wording for this;
             // receipts and cancels share another. The text appears twice in the expected string,
             // once for the message line and once for the box.
             G_TermID = " ";
             d.TxtCardNo.SetText(kTrack);
         },
         card, "|단말기아이디 세팅을 확인해 주세요|단말기아이디 세팅을 확인해 주세요"},
        {"card approval, no amount",
         [](Frm_Card& d) {
             d.TxtCardNo.SetText(kTrack);
             d.TxtCardAmt.SetText("");
         },
         card, "|금액을 입력하십시요|금액을 입력하십시요"},
        {"card approval, amount too large",
         [](Frm_Card& d) {
             d.TxtCardNo.SetText(kTrack);
             // Nine digits, one more than the eight-digit field holds.
             d.TxtCardAmt.SetText("100000000");
         },
         card,
         "|승인 요청 금액은 0원부터 99,999,999원까지입니다. 금액을 확인하세요.|승인 요청 금액은 0원부터 "
         "99,999,999원까지입니다. 금액을 확인하세요."},
        {"card approval, unreadable card", [](Frm_Card& d) { d.TxtCardNo.SetText("NOT-A-CARD"); }, card,
         "|카드정보를 읽을 수 없습니다. 카드를 다시 읽혀 주세요.|카드정보를 읽을 수 없습니다. 카드를 다시 읽혀 "
         "주세요."},
        {"card approval, amount no number",
         [](Frm_Card& d) {
             d.TxtCardNo.SetText(kTrack);
             // Unlike the other refusals this one leaves the message line empty, hence the two
             // bars before the box text.
             d.TxtCardAmt.SetText("abc");
         },
         card, "||숫자로 읽을 수 없습니다. 숫자만 입력해주세요."},
        {"receipt by keyed number, company",
         [](Frm_Card& d) {
             // Only the digits are sent. A keyed number gives type 10 and anything from the card
             // box type 20; the company option turns the flag after the identity from 0 to 1.
             d.TxtCardKeyin.SetText("010-1234-5678");
             d.optCashCompany.SetValue(true);
         },
         cash,
         "\\x02V1\\x1c7100\\x1cT0001\\x1c10\\x1c01012345678\\x1c1\\x1c00015000\\x1c00000000\\x1c00001364\\x1c261212\\x1"
         "cN\\x1c\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x03|"},
        {"receipt by swiped card", [](Frm_Card& d) { d.TxtCardNo.SetText(kTrack); }, cash,
         "\\x02V1\\x1c7100\\x1cT0001\\x1c20\\x1c9410123412341234\\x1c0\\x1c00015000\\x1c00000000\\x1c00001364\\x1c26121"
         "2\\x1cN\\x1c\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x03|"},
        {"receipt by number typed in the card box", [](Frm_Card& d) { d.TxtCardNo.SetText("010-9999-8888"); }, cash,
         "\\x02V1\\x1c7100\\x1cT0001\\x1c20\\x1c01099998888\\x1c0\\x1c00015000\\x1c00000000\\x1c00001364\\x1c261212\\x1"
         "cN\\x1c\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x0f\\x03|"},
        {"receipt without identity", [](Frm_Card& d) { d.TxtCardNo.SetText(";?"); }, cash, "|"},
        {"receipt, no terminal",
         [](Frm_Card& d) {
             G_TermID = "";
             d.TxtCardKeyin.SetText("0101");
         },
         cash, "|다운로드후에 사용하시기를 바랍니다|다운로드후에 사용하시기를 바랍니다"},
        {"receipt, no amount",
         [](Frm_Card& d) {
             d.TxtCardKeyin.SetText("0101");
             // Receipts read the cash amount box: the card amount still holds 15,000 here and the
             // request is refused all the same.
             d.TxtCashAmt.SetText(" ");
         },
         cash, "|금액을 입력하십시요|금액을 입력하십시요"},
        {"approval of no kind", [](Frm_Card&) {}, [](Frm_Card& d) { return Approval(d, "3"); }, "|"},
        {"card cancel",
         [](Frm_Card& d) {
             // The main block carries the current terminal T0001 but the stored date 261201, not
             // today's 261212. The second block repeats the stored approval under its own terminal
             // T0009.
             CancelRow(d, "1100", "20", "03", "9410123412341234=25121010000000000000");
             d.TxtCardNo.SetText(kTrack);
         },
         cancel,
         "\\x02V1\\x1c1102\\x1cT0001\\x1c20\\x1c7NGGBHYXGQL7EITK="
         "ESH71010000000000000\\x1c\\x1c03\\x1c00015000\\x1c00000000\\x1c00001364\\x1c261201\\x1c123456789012\\x1cY\\x1"
         "c1109\\x0fT0009\\x0f20\\x0f7NGGBHYXGQL7EITK="
         "ESH71010000000000000\\x0f\\x0f03\\x0f00015000\\x0f00000000\\x0f00001364\\x0f261201\\x0f123456789012\\x0f\\x03"
         "|"},
        {"card cancel of a mixed sale with a receipt, no VAT",
         [](Frm_Card& d) {
             CancelRow(d, "1100", "20", "00", "9410123412341234=25121010000000000000");
             // The receipt and payment-type choices leave no trace in the bytes. Clearing the VAT
             // box zeroes the tax in the main block, while the second keeps the stored 00001364.
             d.ChkCashReceipt.SetValue(forms::vbChecked);
             d.Optetc.SetValue(true);
             d.chkVat.SetValue(forms::vbUnchecked);
         },
         cancel,
         "\\x02V1\\x1c1102\\x1cT0001\\x1c20\\x1c7NGGBHYXGQL7EITK="
         "ESH71010000000000000\\x1c\\x1c00\\x1c00015000\\x1c00000000\\x1c00000000\\x1c261201\\x1c123456789012\\x1cY\\x1"
         "c1109\\x0fT0009\\x0f20\\x0f7NGGBHYXGQL7EITK="
         "ESH71010000000000000\\x0f\\x0f00\\x0f00015000\\x0f00000000\\x0f00001364\\x0f261201\\x0f123456789012\\x0f\\x03"
         "|"},
        {"card cancel, no terminal",
         [](Frm_Card& d) {
             G_TermID = "";
             CancelRow(d, "1100", "20", "00", "");
         },
         cancel, "|다운로드후에 사용하시기를 바랍니다|다운로드후에 사용하시기를 바랍니다"},
        {"card cancel, amount too large",
         [](Frm_Card& d) {
             CancelRow(d, "1100", "20", "00", "");
             d.TxtCardNo.SetText(kTrack);
             // Written after CancelRow, which would otherwise put 15,000 back.
             d.Sps_Cancel.SetText(8, 1, "100,000,000");
         },
         cancel,
         "|승인 요청 금액은 0원부터 99,999,999원까지입니다. 금액을 확인하세요.|승인 요청 금액은 0원부터 "
         "99,999,999원까지입니다. 금액을 확인하세요."},
        {"receipt cancel, keyed record",
         [](Frm_Card& d) {
             // The record's number goes into both blocks. The flag from column 7 goes into the
             // main one alone; its place in the second stays empty. With a card record, as in the
             // next case, the second block leaves the identity out as well.
             CancelRow(d, "7100", "10", "0", "010-1234-5678");
             d.TxtCardKeyin.SetText("010-1234-5678");
         },
         cancel,
         "\\x02V1\\x1c7102\\x1cT0001\\x1c10\\x1c01012345678\\x1c0\\x1c00015000\\x1c00000000\\x1c00001364\\x1c261201\\x1"
         "c123456789012\\x1cY\\x1c7109\\x0fT0009\\x0f10\\x0f01012345678\\x0f\\x0f\\x0f00015000\\x0f00000000\\x0f0000136"
         "4\\x0f261201\\x0f123456789012\\x0f\\x03|"},
        {"receipt cancel, card record",
         [](Frm_Card& d) { CancelRow(d, "7100", "20", "1", "9410123412341234=25121010000000000000"); }, cancel,
         "\\x02V1\\x1c7102\\x1cT0001\\x1c20\\x1c9410123412341234\\x1c1\\x1c00015000\\x1c00000000\\x1c00001364\\x1c26120"
         "1\\x1c123456789012\\x1cY\\x1c7109\\x0fT0009\\x0f20\\x0f\\x0f\\x0f\\x0f00015000\\x0f00000000\\x0f00001364\\x0f"
         "261201\\x0f123456789012\\x0f\\x03|"},
        {"receipt cancel, no record: the boxes",
         [](Frm_Card& d) {
             // With no identity stored, the number in the keyed box is used in both blocks. When
             // that is empty too, the next case gets no text, no message and no box.
             CancelRow(d, "7100", "10", "0", "");
             d.TxtCardKeyin.SetText("010-5555-6666");
         },
         cancel,
         "\\x02V1\\x1c7102\\x1cT0001\\x1c10\\x1c01055556666\\x1c0\\x1c00015000\\x1c00000000\\x1c00001364\\x1c261201\\x1"
         "c123456789012\\x1cY\\x1c7109\\x0fT0009\\x0f10\\x0f01055556666\\x0f\\x0f\\x0f00015000\\x0f00000000\\x0f0000136"
         "4\\x0f261201\\x0f123456789012\\x0f\\x03|"},
        {"receipt cancel, no record, no identity", [](Frm_Card& d) { CancelRow(d, "7100", "10", "0", ""); }, cancel,
         "|"},
        {"receipt cancel, no terminal",
         [](Frm_Card& d) {
             G_TermID = "";
             CancelRow(d, "7100", "10", "0", "0101");
         },
         cancel, "|다운로드후에 사용하시기를 바랍니다|다운로드후에 사용하시기를 바랍니다"},
        {"receipt cancel, tax too large",
         [](Frm_Card& d) {
             CancelRow(d, "7100", "10", "0", "0101");
             // The tax is held to the same range as the amount: -1 is below zero and gets the
             // amount's message.
             d.Sps_Cancel.SetText(10, 1, "-1");
         },
         cancel,
         "|승인 요청 금액은 0원부터 99,999,999원까지입니다. 금액을 확인하세요.|승인 요청 금액은 0원부터 "
         "99,999,999원까지입니다. 금액을 확인하세요."},
        {"cancel of no kind", [](Frm_Card& d) { CancelRow(d, "9999", "10", "0", "0101"); }, cancel, "|"},
    };
    for (const Case& c : cases) {
        // Set again for every case, as several of them blank it.
        G_TermID = "T0001";
        Frm_Card& d = Open(CardRequest(15000));
        d.TxtCardNo.SetText("");
        d.TxtCardKeyin.SetText("");
        d.TxtCardMonth.SetText("");
        d.TxtCardAmt.SetText("15,000");
        d.TxtCashAmt.SetText("15,000");
        d.TxtMsg.SetText("");
        d.chkVat.SetValue(forms::vbChecked);
        d.ChkCashReceipt.SetValue(forms::vbUnchecked);
        d.optCashCustomer.SetValue(true);
        d.OptCredit.SetValue(true);
        // Drops whatever was shown while the dialog opened, so that those boxes do not end up in
        // the comparison.
        ui->ClearRecords();
        c.arrange(d);
        std::string seen = Escaped(c.build(d)) + "|" + d.TxtMsg.Text();
        // A refusal therefore reads as an empty request, a bar, the message, a bar and the prompt;
        // a silent one is a single bar.
        for (const auto& box : ui->Boxes()) seen += "|" + box.prompt;
        EXPECT_EQ(seen, c.expected) << c.name;
        d.Unload();
    }
}

}  // namespace
}  // namespace card_test
