// The serial receipt printer's copies at the sale, read back from a
// pseudo-terminal through the serial-port control: the exact bytes per printer
// model and copy kind, and a port that fails while the sale stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial/mscomm.h"
#include "platform/sys/config.h"
#include "platform/text/cp949.h"
#include "pos/receipts/receipt_messages.h"
#include "pos/receipts/serial_slip_print.h"
#include "tests/pos/receipts/receipts_fixture.h"
#include "tests/support/pty_pair.h"

using namespace std::string_literals;

namespace {

// The slip is 42 bytes wide. Hangul takes two bytes in CP949, so the paddings below count bytes,
// not characters: "합계" is 4, plus 32 blanks, plus the 6 of "15,000".
const std::string kSep(42, '-');
std::string Sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Text lines as the printer receives them: CR LF in front of each, CP949.
std::string Lines(const std::vector<std::string>& lines) {
    // Each line brings its own line break in front and leaves none behind, so whatever follows a
    // block has to start with its own.
    std::string out;
    for (const std::string& l : lines) out += "\r\n" + text::ToCp949(l);
    return out;
}

const std::vector<std::string> kHead = {"모리상회 강남점",
                                        "",
                                        "123-45-67890" + Sp(15) + "대표자 : 홍길동",
                                        "서울시 강남구 1",
                                        "Tel ) 02-123-4567",
                                        "판매자 : 김점원",
                                        "교환은 7일 이내",
                                        "",
                                        "2026년 12월 12일 14시30분 강남점"};

// Expected() removes and blanks entries of this block by index, so a line added or moved here
// means changing the indexes there as well.
const std::vector<std::string> kCardBlock = {kSep,
                                             "******** 모리카드(신용구매전표) ********",
                                             kSep,
                                             "카드번호 : 9410-****-****-1234(**/**)",
                                             "가맹점No : 12345678",
                                             "승 인No : 30001234",
                                             "매 입 사 : 모리카드사",
                                             "일   시 : 2026/12/12/14:30:05 [할부] : 00",
                                             "승인금액" + Sp(28) + "15,000"};

const std::vector<std::string> kCashBlock = {kSep,
                                             "************ 현금영수증 ************",
                                             kSep,
                                             "거래고유번호 : TX9001",
                                             "승 인No : C7001",
                                             "일   시 : 2026/12/12/14:30:10",
                                             "승인금액" + Sp(28) + "15,000"};

// The unit price ends at byte 23, the quantity at 29 and the amount at 42. For the first item that
// is 18 blanks and "4,500", 5 blanks and "2", then 8 blanks and "9,000".
const std::vector<std::string> kGoods = {kSep,
                                         "상품명             단가   수량        금액",
                                         kSep,
                                         "아메리카노",
                                         Sp(18) + "4,500" + Sp(5) + "2" + Sp(8) + "9,000",
                                         "카페라떼",
                                         Sp(18) + "6,000" + Sp(5) + "1" + Sp(8) + "6,000",
                                         kSep,
                                         "합계" + Sp(32) + "15,000",
                                         "합계 할인 금액" + Sp(27) + "0",
                                         "포인트사용" + Sp(31) + "0"};

const std::vector<std::string> kMember = {"회원성명" + Sp(28) + "김회원", "회원카드번호" + Sp(25) + "M0001",
                                          "포인트잔액" + Sp(27) + "1,150"};

// The slip number has 14 characters, which is the length byte 0x0e in the barcode commands below;
// a number of another length needs another byte there.
const std::string kSlip = "OT202612120001";
// The KM-1000 form centres the barcode with ESC a 1 and returns to the left with ESC a 0. The
// literal is split after \x1b because "a1" are hex digits too and would be read as part of the
// escape.
const std::string kKm1000Barcode = "\r\n"s +
                                   "\x1b"
                                   "a1" +
                                   "\x1dw\x02" + "\x1dh\x3c" + "\x1dH\x02" + "\x1dk\x49\x0e" + kSlip +
                                   "\x1b"
                                   "a0";
// The TM form starts with a bare LF, is not centred, uses height 0x32 instead of 0x3c and encodes
// the slip number in Code39 (0x45) rather than Code128 (0x49).
const std::string kTmBarcode = "\n"s + "\x1dw\x02" + "\x1dh\x32" + "\x1dH\x02" + "\x1dk\x45\x0e" + kSlip;
// Two barcodes without the GS H command: the slip number in Code128, then the settled amount in
// Code39, whose length byte 5 counts "15000".
const std::string kVortelansBarcode =
    "\r\n"s + "\x1dw\x02" + "\x1dh\x3c" + "\x1dk\x49\x0e" + kSlip + "\r\n" + "\x1dk\x45\x05" + "15000";

// None stands for a kind that matches no known copy, such as "card" in lower case; kinds are
// case-sensitive.
enum class Family { Card, Cash, None };

struct CopyCase {
    const char* model;    // G_PrinterKind
    const char* company;  // G_AdminCode
    const char* kind;
    Family family;
    // Whether the card block keeps its 가맹점No and 매 입 사 lines; it has no effect on the cash block,
    // which has neither.
    bool merchantLines;
    bool member;
    bool signature;
    const char* footer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CopyCase. A failing case is then shown by model, company and kind.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.model << " " << c.company << " " << c.kind; }

// Builds the whole byte stream of one copy: head, approval block, goods, totals and member block
// as text, then the barcode, then the foot with the cut.
std::string Expected(const CopyCase& c) {
    std::vector<std::string> approval = c.family == Family::Cash ? kCashBlock : kCardBlock;
    if (!c.merchantLines && c.family != Family::Cash) {
        // The higher index goes first; erasing entry 4 before it would shift 매 입 사 down to 5 and
        // remove the wrong line.
        approval.erase(approval.begin() + 6);  // 매 입 사
        approval.erase(approval.begin() + 4);  // 가맹점No
        // Seven entries are left, and only the separators at 0 and 2 keep their text. The others
        // still print as blank lines, so an unknown kind keeps the block's height.
        approval[1] = "";                      // no family: no title
        approval[3] = "";
        approval[4] = "";
        approval[5] = "";
        approval[6] = "";
    }
    std::vector<std::string> totals;
    if (c.family == Family::Card)
        totals = {"총합계" + Sp(30) + "15,000", "거래구분" + Sp(30) + "카드"};
    else if (c.family == Family::Cash)
        totals = {"총합계" + Sp(30) + "15,000", "거래구분" + Sp(30) + "현금"};
    else
        totals = {"", ""};
    totals.push_back(kSep);
    if (c.member) totals.insert(totals.end(), kMember.begin(), kMember.end());

    std::string model = c.model;
    // The company outranks the model: under "vortelans" both models send the same pair of
    // barcodes.
    std::string barcode = std::string(c.company) == "vortelans" ? kVortelansBarcode
                          : model == "KM-1000"                  ? kKm1000Barcode
                                                                : kTmBarcode;
    std::vector<std::string> foot;
    if (c.signature) foot.push_back(Sp(23) + "서 명 :");
    foot.insert(foot.end(), {c.footer, "", "감사합니다", "", "14시30분05초" + Sp(11) + "담당자 : 김점원", "", ""});

    std::vector<std::string> body = kHead;
    body.insert(body.end(), approval.begin(), approval.end());
    body.insert(body.end(), kGoods.begin(), kGoods.end());
    body.insert(body.end(), totals.begin(), totals.end());
    // ESC @ resets the printer before and after the copy, and ESC i cuts the paper. The TM model
    // feeds two more lines before the cut. The parentheses matter, since ?: binds looser than +.
    return "\x1b@" + Lines(body) + barcode + Lines(foot) + (model == "TM-T88Ⅲ" ? "\n\n" : "") + "\r\n\x1bi" + "\x1b@";
}

// Model x kind: the card customer copy on every model, and every kind on one.
const CopyCase kCases[] = {
    {"KM-1000", "MQ01", "Card", Family::Card, true, true, false, "- 고객용 -"},
    {"TM-T88Ⅲ", "MQ01", "Card", Family::Card, true, true, false, "- 고객용 -"},
    {"KM-1000", "vortelans", "Card", Family::Card, true, true, false, "- 고객용 -"},
    {"TM-T88Ⅲ", "vortelans", "Card", Family::Card, true, true, false, "- 고객용 -"},
    {"KM-1000", "MQ01", "Card_Pan", Family::Card, true, false, false, "- 판매자용 -"},
    {"KM-1000", "MQ01", "Card_Recover", Family::Card, true, true, true, "- 회수용 -"},
    {"TM-T88Ⅲ", "MQ01", "Cash", Family::Cash, false, true, false, "- 고객용 -"},
    {"TM-T88Ⅲ", "MQ01", "Cash_Pan", Family::Cash, false, false, false, "- 판매자용 -"},
    {"KM-1000", "MQ01", "card", Family::None, false, true, false, "[종류선택 오류. 문의요망]"},
};

class SerialSlipTest : public receipts_test::ReceiptsTest {
protected:
    void SetUp() override {
        ReceiptsTest::SetUp();
        // The pseudo-terminal has to stand behind COM3 before the control opens that port, and
        // both calls must name the same number.
        line.MapAsComPort(3);
        port.SetCommPort(3);
        port.SetPortOpen(true);
    }
    void TearDown() override {
        // Also runs after the test that has closed the port itself, so closing twice has to stay
        // harmless.
        port.SetPortOpen(false);
        sys::ResetConfig();
        ReceiptsTest::TearDown();
    }
    // Declared before the port so that it is destroyed after it; the control never outlives its
    // line.
    test_support::PtyPair line;
    serial::MSComm port;
};

// The parameter is mixed in here rather than in SerialSlipTest, so that the plain tests on that
// fixture run once and not per copy case.
class SerialCopyTest : public SerialSlipTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(SerialCopyTest, TheCopyReachesThePrinterByteForByte) {
    const CopyCase& c = GetParam();
    settings.PrinterKind = c.model;
    G_AdminCode = c.company;
    ReceptPrintCom(c.kind, receipts_test::CardAndCashSale(), port);
    const std::string expected = Expected(c);
    const std::string got = line.Read(expected.size());
    EXPECT_EQ(text::FromCp949Lossy(got), text::FromCp949Lossy(expected));  // readable when it differs
    // This check decides: the lossy conversion above may show different bytes as the same text.
    EXPECT_TRUE(got == expected);
    // The read stops at the expected size, so surplus bytes would go unseen without this check.
    EXPECT_FALSE(line.HasPending());
}

// A member name wider than its column and a wide amount print whole rather than
// losing the line; a value that would touch its neighbour goes on the line
// below, ending where its column ends, so no two values read as one.
TEST_F(SerialSlipTest, AValueWiderThanItsColumnPrintsWholeOnTheLineBelow) {
    SlipValues v = receipts_test::CardAndCashSale();
    v.LblOffName = "김회원김회원김회원김회원김회원김회원";  // 18 characters, 36 bytes
    // The 19-byte amount would start at byte 23, where the price ends, and overrun the quantity.
    // It moves to the next line behind 23 blanks, ending at 42 as usual.
    v.Rows = {{"정수기", "1", "123,456,789,012,345", "123,456,789,012,345"},
              {"대량", "150000", "1,000", "150,000,000"}};
    ReceptPrintCom("Card", v, port);
    std::vector<SerialWrite> writes = SerialSlipWrites("Card", SerialSlipAtSale(v), settings);
    size_t size = 0;
    // Text is held as UTF-8 but sent as CP949, where a Hangul syllable takes two bytes instead of
    // three, so the size to read is counted after conversion.
    for (const SerialWrite& w : writes) size += w.bytes ? w.data.size() : text::ToCp949(w.data).size();
    std::string got = text::FromCp949Lossy(line.Read(size));
    // Label and name need 8 + 36 = 44 of 42 bytes, so the name takes its own line behind 6 blanks.
    EXPECT_NE(got.find("\r\n회원성명\r\n" + Sp(6) + "김회원김회원김회원김회원김회원김회원\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("\r\n" + Sp(4) + "123,456,789,012,345" + Sp(5) + "1\r\n" + Sp(23) + "123,456,789,012,345\r\n"),
              std::string::npos)
        << got;
    // Here the quantity moves: its six digits would fill bytes 23 to 29 and touch the price. The
    // amount stays on the price's line.
    EXPECT_NE(got.find("\r\n" + Sp(18) + "1,000" + Sp(8) + "150,000,000\r\n" + Sp(23) + "150000\r\n"),
              std::string::npos)
        << got;
}

TEST_F(SerialSlipTest, UntickedReceiptBoxWritesNothing) {
    SlipValues v = receipts_test::CardAndCashSale();
    v.Chkrecipt = false;
    // Nothing to print counts as success, so the caller sees no fault.
    EXPECT_TRUE(PrintSerialSlips(v, port));
    port.OutputBytes("!");  // a marker: nothing came before it
    EXPECT_EQ(line.Read(1), "!");
    EXPECT_TRUE(ui->Boxes().empty());
}

// The copies of card and cash payment follow each other on the port in their
// order, each whole.
TEST_F(SerialSlipTest, ACardAndCashPaymentPrintsItsFiveCopiesInOrder) {
    SlipValues v = receipts_test::CardAndCashSale();
    EXPECT_TRUE(PrintSerialSlips(v, port));
    std::string expected;
    for (const char* kind : {"Card", "Card_Pan", "Card_Recover", "Cash", "Cash_Pan"}) {
        for (const SerialWrite& w : SerialSlipWrites(kind, SerialSlipAtSale(v), settings))
            expected += w.bytes ? w.data : text::ToCp949(w.data);
    }
    std::string got = line.Read(expected.size());
    EXPECT_TRUE(got == expected);
    std::string texts = text::FromCp949Lossy(got);
    size_t at = 0;
    for (const char* footer : {"- 고객용 -", "- 판매자용 -", "- 회수용 -", "- 고객용 -", "- 판매자용 -"}) {
        at = texts.find(footer, at);
        ASSERT_NE(at, std::string::npos) << footer;
        // The search goes on behind the last hit, so the second customer and merchant footers must
        // be those of the cash copies.
        ++at;
    }
}

// A closed port at the sale: one notice, the sale stands, nothing thrown.
TEST_F(SerialSlipTest, AClosedPortIsToldOnceAndTheSaleStands) {
    port.SetPortOpen(false);
    EXPECT_FALSE(PrintSerialSlips(receipts_test::CardAndCashSale(), port));
    // Five copies are due, yet the closed port brings up a single box.
    ASSERT_EQ(ui->Boxes().size(), 1u);
    // rfind from position 0 tests for a prefix, which leaves the rest of the message free.
    EXPECT_EQ(ui->Boxes()[0].prompt.rfind(receipts::kReceiptNotPrinted, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(ModelAndKind, SerialCopyTest, ::testing::ValuesIn(kCases));

}  // namespace
