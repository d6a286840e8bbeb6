// The card host's request texts, byte for byte, and the builders' refusals.
#include <dlfcn.h>

#include "card_fixture.h"
#include "platform/forms/keys.h"

namespace card_test {
namespace {

// Builds the expected requests from named separators and field lists, then compares them with what
// the dialog's builders return. Main and Second assemble the two blocks, and Unscramble turns the
// card field back so that its content can be checked as well as its place. The builders also fill
// CardSendData, which the tests read after the call for the scrambled field and the padded values.
// Cancels start from the grid row that CancelRow stores.
const std::string S(1, '\x02'), E(1, '\x03'), F(1, '\x1c'), I(1, '\x0f');

// Fields joined by FS, each followed by one.
std::string Main(const std::vector<std::string>& fields) {
    std::string t;
    for (const std::string& f : fields) t += f + F;
    return t;
}
std::string Second(const std::string& flag, const std::string& code, const std::vector<std::string>& eleven) {
    std::string t = flag + F + code;
    // Here the separator comes before each field, the reverse of Main, so eleven empty fields give
    // eleven separators in a row and then the end byte.
    for (const std::string& f : eleven) t += I + f;
    return t + E;
}
const std::vector<std::string> kEmpty11(11, "");

// Undoes the scrambling with the library itself.
std::string Unscramble(const std::string& scrambled) {
    void* lib = ::dlopen(ZTBDLL_PATH, RTLD_NOW | RTLD_LOCAL);
    auto crypt = reinterpret_cast<std::int32_t (*)(std::int32_t, char*, char*)>(::dlsym(lib, "cryptCard"));
    std::string field = scrambled;
    // The library works on 40-byte fields, so the trimmed text is padded back to full width.
    field.resize(40, ' ');
    char out[40] = {};
    EXPECT_EQ(crypt(2, field.data(), out), 0);
    ::dlclose(lib);
    // The length is given because the 40 bytes need not end in a NUL.
    return std::string(out, 40);
}

class RequestText : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        PutLibraryBeside();
        PutLines({{"사과", 1, 15000}});
    }
    // One stored approval in row 1 of the cancel grid.
    void CancelRow(Frm_Card& d, const std::string& kind, const std::string& txType, const std::string& insMon) {
        // Stores a card track as the identity; the receipt test overwrites that cell with a phone
        // number.
        d.Sps_Cancel.SetMaxCols(13);
        d.Sps_Cancel.SetMaxRows(1);
        const std::pair<int, std::string> cells[] = {
            {3, kind},           {4, "T0009"},   {5, txType},
            {6, "123456789012"}, {7, insMon},    {8, "15,000"},
            {10, "1364"},        {11, "261201"}, {12, "9410123412341234=25121010000000000000"}};
        for (const auto& [col, value] : cells) d.Sps_Cancel.SetText(col, 1, value);
    }
};

TEST_F(RequestText, CardApproval1100) {
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    const std::string text = d.VanApprovalDataMake("1");
    // Read after the build, which is what fills the record. The field is padded there and trimmed
    // in the request.
    const std::string scrambled = vb::Trim(d.CardSendData.MsData);
    EXPECT_EQ(scrambled.find("9410123412341234"), std::string::npos);
    EXPECT_EQ(vb::Trim(Unscramble(scrambled)), "9410123412341234=25121010000000000000");
    EXPECT_EQ(
        text,
        S + Main({"V1", "1100", "T0001", "20", scrambled, "", "00", "00015000", "00000000", "00001364", "261212"}) +
            Second("Y", "1109", kEmpty11));
    EXPECT_EQ(d.TxtCardNo.Text(), kTrack);  // the box is not changed
    // An approval has no earlier one to refer to, so these fields stay blank at their full widths
    // of 12 and 40.
    EXPECT_EQ(d.CardSendData.ReAuthNo, std::string(12, ' '));
    EXPECT_EQ(d.CardSendData.OrgMsData, std::string(40, ' '));
    // Not taxable: no VAT.
    d.chkVat.SetValue(forms::vbUnchecked);
    // Two zero fields in a row occur just when the tax is zero: with VAT the second of them would
    // be 00001364.
    EXPECT_NE(d.VanApprovalDataMake("1").find(F + "00000000" + F + "00000000" + F), std::string::npos);
}

TEST_F(RequestText, InstalmentMonths) {
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    // Empty, 0 and 1 all mean a single payment and give 00; 3 is padded to 03.
    for (const auto& [box, field] : std::vector<std::pair<std::string, std::string>>{
             {"", "00"}, {"0", "00"}, {"1", "00"}, {"3", "03"}, {"12", "12"}}) {
        d.TxtCardMonth.SetText(box);
        d.VanApprovalDataMake("1");
        EXPECT_EQ(d.CardSendData.InsMon, field) << box;
    }
}

TEST_F(RequestText, CashReceiptApproval7100ByIdentity) {
    Frm_Card& d = Open(CashRequest(15000));
    struct Case {
        std::string cardBox, keyed;
        bool company;
        std::string txType, identity;
    };
    // The keyed number wins over the card box, as the last case shows with both filled. A keyed
    // value is cut at the equals sign, so 8801011234567=99 loses its 99, and a swiped track gives
    // its card number alone.
    for (const Case& c :
         {Case{"", "010-1234-5678", true, "10", "01012345678"},
          Case{"", "8801011234567=99", false, "10", "8801011234567"}, Case{kTrack, "", false, "20", "9410123412341234"},
          // A number typed into the card box: its digits, never an earlier identity.
          Case{"010-9999-8888", "", false, "20", "01099998888"},
          Case{"010-9999-8888", "010-1111-2222", false, "10", "01011112222"}}) {
        // Both boxes are written each time, empty ones included, so no identity is left over from
        // the case before.
        d.TxtCardNo.SetText(c.cardBox);
        d.TxtCardKeyin.SetText(c.keyed);
        (c.company ? d.optCashCompany : d.optCashCustomer).SetValue(true);
        EXPECT_EQ(d.VanApprovalDataMake("2"),
                  S +
                      Main({"V1", "7100", "T0001", c.txType, c.identity, c.company ? "1" : "0", "00015000", "00000000",
                            "00001364", "261212"}) +
                      Second("N", "", kEmpty11))
            << c.cardBox << "/" << c.keyed;
    }
    // Nothing usable in either box: no text (the exchange says the card data is wrong).
    d.TxtCardNo.SetText(";?");
    d.TxtCardKeyin.SetText("");
    EXPECT_EQ(d.VanApprovalDataMake("2"), "");
}

TEST_F(RequestText, CardCancel1102CarriesTheStoredApprovalTwice) {
    Frm_Card& d = Open(CardRequest(15000));
    CancelRow(d, "1100", "20", "03");
    d.TxtCardNo.SetText(kTrack);
    const std::string text = d.VanCancelDataMake(1);
    const std::string scrambled = vb::Trim(d.CardSendData.MsData);
    // Unlike an approval, a cancel changes the box: it now holds the identity stored in the row.
    EXPECT_EQ(d.TxtCardNo.Text(), "9410123412341234=25121010000000000000");
    // The original approval as the grid has it: T0009 is its terminal, whereas the main block
    // names the current T0001.
    const std::vector<std::string> second = {"T0009",    "20",     scrambled,      "", "03", "00015000", "00000000",
                                             "00001364", "261201", "123456789012", ""};
    EXPECT_EQ(text, S +
                        Main({"V1", "1102", "T0001", "20", scrambled, "", "03", "00015000", "00000000", "00001364",
                              "261201", "123456789012"}) +
                        Second("Y", "1109", second));
    // The end byte closes the whole request once, not each block.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x03'), 1);
    // A non-taxable sale's cancel sends no VAT in the main block, the stored one in the second.
    d.chkVat.SetValue(forms::vbUnchecked);
    // The stored date follows the zero tax between main-block separators, so this can match in the
    // main block alone.
    EXPECT_NE(d.VanCancelDataMake(1).find(F + "00000000" + F + "00000000" + F + "261201"), std::string::npos);
    EXPECT_EQ(d.CardSendData.OrgTaxAmt, "00001364");
}

TEST_F(RequestText, CashReceiptCancel7102) {
    Frm_Card& d = Open(CashRequest(15000));
    CancelRow(d, "7100", "10", "0");
    d.Sps_Cancel.SetText(12, 1, "010-1234-5678");  // the record of a receipt issued on a keyed number
    d.TxtCardKeyin.SetText("010-1234-5678");
    // The 0 after the identity is column 7 of the row. The second block has two empty fields where
    // a card cancel may carry the months.
    EXPECT_EQ(d.VanCancelDataMake(1), S +
                                          Main({"V1", "7102", "T0001", "10", "01012345678", "0", "00015000", "00000000",
                                                "00001364", "261201", "123456789012"}) +
                                          Second("Y", "7109",
                                                 {"T0009", "10", "01012345678", "", "", "00015000", "00000000",
                                                  "00001364", "261201", "123456789012", ""}));
    // A receipt issued on the swiped card is cancelled on the card's number,
    // whatever the keyed box holds.
    d.Sps_Cancel.SetText(12, 1, "9410123412341234=25121010000000000000");
    d.Sps_Cancel.SetText(5, 1, "20");
    // The literal is split because a hex escape takes every hex digit that follows; \x1c20 would
    // be read as one escape.
    EXPECT_NE(d.VanCancelDataMake(1).find("\x1c" "20\x1c" "9410123412341234\x1c"), std::string::npos);
    // A row of another kind gets no text.
    d.Sps_Cancel.SetText(3, 1, "9999");
    EXPECT_EQ(d.VanCancelDataMake(1), "");
    // Neither the cancels nor the unknown kind showed anything: a row of another kind is passed
    // over silently.
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(RequestText, RefusalsTellAndBuildNothing) {
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    struct Case {
        std::function<void()> arrange;
        std::string kind;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[] { G_TermID = "  "; }, "1", "단말기아이디 세팅을 확인해 주세요"},
        {[] { G_TermID = ""; }, "2", "다운로드후에 사용하시기를 바랍니다"},
        {[&] { d.TxtCardAmt.SetText(" "); }, "1", "금액을 입력하십시요"},
        {[&] {
             d.TxtCashAmt.SetText("");
             // An identity is supplied so that the amount is the one thing missing.
             d.TxtCardKeyin.SetText("01012345678");
         },
         "2", "금액을 입력하십시요"},
        // An amount the field cannot carry is refused, never cut.
        {[&] { d.TxtCardAmt.SetText("100,000,000"); }, "1",
         "승인 요청 금액은 0원부터 99,999,999원까지입니다. 금액을 확인하세요."},
        {[&] { d.TxtCardAmt.SetText("-2,000"); }, "1",
         "승인 요청 금액은 0원부터 99,999,999원까지입니다. 금액을 확인하세요."},
        // Card data the scrambler cannot take goes nowhere.
        {[&] { d.TxtCardNo.SetText("NOT-A-CARD"); }, "1", "카드정보를 읽을 수 없습니다. 카드를 다시 읽혀 주세요."},
    };
    for (const Case& c : cases) {
        // Undoes the previous case. The keyed box is not reset and keeps its number from the
        // fourth case on, which matters to a receipt case added after it.
        G_TermID = "T0001";
        d.TxtCardNo.SetText(kTrack);
        d.TxtCardAmt.SetText("15,000");
        d.TxtCashAmt.SetText("15,000");
        c.arrange();
        // Queued before the build, because the box appears during that call.
        ui->Answer(forms::vbOK, c.message);
        EXPECT_EQ(d.VanApprovalDataMake(c.kind), "") << c.message;
        EXPECT_EQ(d.TxtMsg.Text(), c.message);
    }
    // An unknown kind returns no text and, unlike the refusals above, has no answer queued for it.
    EXPECT_EQ(d.VanApprovalDataMake("3"), "");
    ui->Verify();
}

TEST_F(RequestText, AValueLongerThanItsFieldIsCut) {
    // Sixteen characters for a field of fifteen: the last 6 is dropped and the request is still
    // built, where an oversized amount is refused.
    G_TermID = "T234567890123456";
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    EXPECT_NE(d.VanApprovalDataMake("1").find(F + "T23456789012345" + F), std::string::npos);
}

}  // namespace
}  // namespace card_test
