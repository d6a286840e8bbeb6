// The reprints over stored rows of the scripted company database: card and
// cash receipt, approval and cancel, with and without a member; the reprint
// mark, the merchant-number lines, the totals, and what stops a reprint.
#include "tests/pos/slips/slips_fixture.h"

#include "platform/db/fake.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/slips/reprints.h"
#include "pos/slips/slip_messages.h"
#include "tests/pos/receipts/reprint_fixture.h"

namespace slips_test {
namespace {

using reprint_test::CardRow;
using reprint_test::CashRow;
using reprint_test::LineRow;

// Adds a scripted database to the recording printers. A test stores the rows of a slip with Store,
// calls a reprint with a kind and a slip number, and reads the page from the slip printer and any
// message from the headless boxes.
class ReprintsTest : public SlipsTest {
protected:
    void SetUp() override {
        // The base goes first: it creates the headless boxes that ui points to, and it sets a
        // clerk that the next line replaces. The pages must then name "박야간", the clerk at the
        // reprint.
        SlipsTest::SetUp();
        G_UserName = "박야간";
        G_AdminCode = "MQ01";
        G_ConnMain = "Driver={SQL Server};Server=erp;Database=MQ01";
        fake.Install();
        // Message boxes answer themselves so that no test waits for a person. They are still
        // recorded, which the tests use to count them.
        ui->AutoAnswerOk(true);
    }
    // Takes down in reverse order: the reprint's own records first, then the printers, settings
    // and globals of the base.
    void TearDown() override {
        ClearReprintRecords();
        SlipsTest::TearDown();
    }
    // Scripts the answers by a fragment of the SQL text. The two goods lines stay the same (9,000
    // and 6,000) while both carry `total` as given, so a cancel can pass -15000 without changing
    // them.
    void Store(std::vector<std::vector<db::Value>> approvals, bool member, long long total) {
        fake.Reset();
        // Without approvals this query gets no scripted answer, which is how the cash sale without
        // a cash receipt is set up.
        if (!approvals.empty()) fake.On("from Card_infoM").Rows(reprint_test::kApprovalColumns, approvals);
        fake.On("from sale_meachulM")
            .Rows(reprint_test::kLineColumns,
                  {LineRow("아메리카노", 4500, 2, member, total), LineRow("카페라떼", 6000, 1, member, total)});
    }
    db::FakeDatabase fake;
};

// One row of the table test: what is stored, which copy is called with which kind, and what the
// page must and must not hold.
struct ReprintCase {
    const char* name;
    // The card and cash copies share this signature, kind first and slip number second, so one
    // loop can call them all.
    void (*print)(const std::string&, const std::string&);
    // Upper and lower case matter: "ReCard" puts the reprint mark on the page, "reCard" prints the
    // same copy without it.
    std::string kind;
    std::vector<std::vector<db::Value>> approvals;
    bool member;
    // Kept apart from the approved amount, because a sale paid by card and cash has both: 15,000
    // sold, of which 10,000 was approved on the card.
    long long saleTotal;
    // Compared as whole lines, so padding and trailing spaces have to be written out exactly.
    std::vector<std::string> present;  // texts on the page
    // Also whole lines: a text that only occurs inside a longer line does not count as present.
    std::vector<std::string> absent;   // texts not on the page
    // In the card and cash case they differ: "합계" shows the sale's 15,000 and "총합계" the card part,
    // 10,000.
    std::string total, grandTotal;     // values of "합계" and "총합계"
};

// The remark of the sample settings without its "(비)" and with "(재발행)" added at the end.
const std::string kMark = "교환은 7일 이내(재발행)";

TEST_F(ReprintsTest, EachReprintPrintsItsCopyFromTheStoredSlip) {
    const ReprintCase cases[] = {
        {"card approval, member", Module_Printer::ReceptPrint, "ReCard", {CardRow("30012345", "1100", 15000, 0)}, true,
         15000,
         {"모리크상사 강남점", "2026년 12월 12일 14시30분 강남점", "판매자 : 박야간", "***** 모리카드(신용구매전표) *****",
          "[신용승인정보(고객용)]", "카드번호 : 9410-****-****-1234(**/**)", "가맹점No : 12345678", "승  인No : 30012345",
          "일    시 : 2026/12/12/14 30:05  [할부] : 03", "    15,000", "아메리카노", "4500", "     9,000", "회원성명",
          "     1,000", kMark, "{A{SOT202612120001", "14시30분05초          담당자 : 박야간"},
         {"가맹점No : TID0001        ", "서 명:"}, "    15,000", "    15,000"},
        {"card cancel, no member", Module_Printer::ReceptPrint, "ReCard",
         {CardRow("C1", "1102", 15000, 15000)}, false, -15000,
         {"***** 모리카드(신용취소전표) *****", "[신용승인취소정보(고객용)]", "승인취소금액", "   -15,000", kMark},
         {"회원성명", "승인금액"}, "   -15,000", "   -15,000"},
        {"card merchant, member", Module_Printer::CardReceptPrint_Pan, "ReCard",
         {CardRow("30012345", "1100", 15000, 0)}, true, 15000,
         {"[신용승인정보(판매자용)]", "가맹점No : 12345678", kMark}, {"회원성명", "서 명:"}, "    15,000", "    15,000"},
        {"card company, member", Module_Printer::CardReceptPrint_Recover, "ReCard",
         {CardRow("30012345", "1100", 15000, 0)}, true, 15000, {"[신용승인정보(회수용)]", "회원성명", "서 명:", kMark},
         {}, "    15,000", "    15,000"},
        {"card and cash sale, card part", Module_Printer::ReceptPrint, "ReCard",
         {CardRow("30012345", "1100", 10000, 0)}, false, 15000, {"    10,000"}, {}, "    15,000", "    10,000"},
        {"cash receipt, member", Module_Printer::CashReceptPrint, "ReCash", {CashRow("A77", "7100", 15000, 0)}, true,
         15000,
         {"************  현금영수증  ************", "[현금(소득공제)-고객용]", "거래고유번호 : TX9001",
          "가맹점No : TID0002        ", "승  인No : A77", "일    시 : 2026/12/12/15 00:00", "승인금액", "국세청 126",
          "현금영수증 문의", "거래구분                     현금", "회원성명", kMark},
         {"서 명:"}, "    15,000", "    15,000"},
        {"cash receipt cancel, merchant", Module_Printer::CashReceptPrint_Pan, "ReCash_Pan",
         {CashRow("A78", "7102", 10000, 10000)}, true, -10000,
         {"************ 현금영수증취소 ************", "[현금(소득공제)-판매자]", "승인취소금액", "   -10,000", kMark},
         {"회원성명"}, "   -10,000", "   -10,000"},
        {"cash sale without a cash receipt", Module_Printer::CashReceptPrint, "ReCash", {}, false, 15000,
         {"거래구분                     현금", kMark},
         {"************  현금영수증  ************", "[현금(소득공제)-고객용]", "회원성명"}, "    15,000", "    15,000"},
        {"kind without the mark", Module_Printer::ReceptPrint, "reCard", {CardRow("30012345", "1100", 15000, 0)},
         false, 15000, {"교환은 7일 이내", "[신용승인정보(고객용)]"}, {kMark}, "    15,000", "    15,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the script of the case before, so that no approval or member row is carried
        // over.
        Store(c.approvals, c.member, c.saleTotal);
        // Drops the page of the case before, so that exactly one document can be asked for below.
        slip->Clear();
        c.print(c.kind, "OT202612120001");
        ASSERT_EQ(slip->Documents().size(), 1u);
        const auto& doc = Doc(0);
        for (const auto& t : c.present) EXPECT_TRUE(HasText(doc, t)) << t;
        for (const auto& t : c.absent) EXPECT_FALSE(HasText(doc, t)) << t;
        // Finds the label's line, then the text at the same height in the totals column, x = 2800.
        // If either is missing it answers a marker text, so the comparison fails with a readable
        // message instead of following a null pointer.
        auto valueOf = [&](const std::string& label) -> std::string {
            const auto* l = FindLine(doc, label);
            if (!l) return "<no " + label + ">";
            for (const auto& v : doc.lines)
                if (v.y == l->y && v.x == 2800) return v.text;
            return "<no value>";
        };
        EXPECT_EQ(valueOf("합계"), c.total);
        EXPECT_EQ(valueOf("총합계"), c.grandTotal);
        // A reprint that succeeds shows no message.
        EXPECT_TRUE(ui->Boxes().empty());
    }
    // After every case the setting is unchanged: the mark goes onto the page and does not pile up
    // in the remark.
    EXPECT_EQ(settings.Remk3, "(비)교환은 7일 이내");
}

// Each copy queries the approval for itself, so three calls make three queries even for the same
// slip number.
TEST_F(ReprintsTest, AllCardCopiesAreThreeDocumentsEachLoadingTheSlipAnew) {
    Store({CardRow("30012345", "1100", 15000, 0)}, true, 15000);
    Module_Printer::ReceptPrint("ReCard", "OT202612120001");
    Module_Printer::CardReceptPrint_Pan("ReCard", "OT202612120001");
    Module_Printer::CardReceptPrint_Recover("ReCard", "OT202612120001");
    ASSERT_EQ(slip->Documents().size(), 3u);
    EXPECT_EQ(fake.Count("from Card_infoM"), 3);
    // The mark's font depends on the copy: "FontControl" for the customer's, "verdana" for the
    // merchant's and the card company's.
    EXPECT_EQ(FindLine(Doc(0), kMark)->font.name, "FontControl");
    EXPECT_EQ(FindLine(Doc(1), kMark)->font.name, "verdana");
    EXPECT_EQ(FindLine(Doc(2), kMark)->font.name, "verdana");
}

TEST_F(ReprintsTest, AnEmptySlipNumberOrAFailedLoadPrintsNothing) {
    Store({CardRow("30012345", "1100", 15000, 0)}, true, 15000);
    // A good reprint comes first, so that a slip loaded earlier is there to be printed by mistake
    // when the number is empty.
    Module_Printer::ReceptPrint("ReCard", "OT202612120001");
    slip->Clear();
    // Forgets the queries of the first reprint, so the check below sees only those of the call
    // with the empty number.
    fake.ClearLog();
    Module_Printer::ReceptPrint("ReCard", "");
    EXPECT_TRUE(fake.Statements().empty());
    // Not even a font change or a discarded document reaches the printer.
    EXPECT_TRUE(slip->Operations().empty());

    fake.Reset();  // a slip the database does not know
    Module_Printer::CashReceptPrint("ReCash", "OT999");
    EXPECT_TRUE(slip->Operations().empty());
    ASSERT_EQ(ui->Boxes().size(), 1u);  // the loader's own message
    EXPECT_EQ(ui->Boxes()[0].prompt, "재발행할 판매 내역이 없습니다.");
}

// The fault comes at "총합계", when the header, the goods and the first totals are already drawn, so
// a half-finished page has to be thrown away.
TEST_F(ReprintsTest, APrinterFaultDiscardsThePageAndIsToldOnce) {
    Store({CardRow("30012345", "1100", 15000, 0)}, false, 15000);
    slip->FailWhen([](const printer::Operation& op) { return op.kind == printer::OpKind::Print && op.text == "총합계"; });
    Module_Printer::ReceptPrint("ReCard", "OT202612120001");
    EXPECT_TRUE(slip->Documents().empty());
    // The document must not stay open, or the next print would start inside the failed one.
    EXPECT_FALSE(printer::Printer().DocumentOpen());
    ASSERT_EQ(ui->Boxes().size(), 1u);
    // rfind from position 0 can only match at the start, so the prompt must begin with the message
    // but may go on with further text.
    EXPECT_EQ(ui->Boxes()[0].prompt.rfind(SlipMessage(SlipMsg::ReprintFailed), 0), 0u);
}

}  // namespace
}  // namespace slips_test
