// The five copies at the sale over approval, cancel and no approval, with and
// without a member: labels, blocks, footer fonts, the signature line and the
// end of the page; and which copies a payment prints, in which order.
#include "tests/pos/slips/slips_fixture.h"

#include "pos/slips/at_sale.h"

namespace slips_test {
namespace {

// One row per print routine: which values it needs and what its page must show.
struct CopyCase {
    const char* name;
    void (*print)(const SlipValues&);
    // Selects the cash values in ValuesFor and the expectations that differ between cash and card
    // pages.
    bool cash;
    const char* approvalLabel;
    const char* cancelLabel;
    // Whether this copy has a member block at all; the sale must also have a member for it to
    // print.
    bool member;
    const char* footerFont;
    bool signature;
    const char* lastFont;  // font name set last before the document ends
};

const CopyCase kCopies[] = {
    {"Card", ReceptPrint, false, "[신용승인정보(고객용)]", "[신용승인취소정보(고객용)]", true, "FontControl", false,
     "FontControl"},
    {"Card_Pan", CardReceptPrint_Pan, false, "[신용승인정보(판매자용)]", "[신용승인취소정보(판매자용)]", false,
     "verdana", false, "Korean2x1"},
    {"Card_Recover", CardReceptPrint_Recover, false, "[신용승인정보(회수용)]", "[신용승인취소정보(회수용)]", true,
     "verdana", true, "FontControl"},
    // Cash copies: the label follows the receipt purpose ("0" in these cases).
    {"Cash", CashReceptPrint, true, "[현금(소득공제)-고객용]", "[현금(소득공제)-고객용]", true, "verdana", false,
     "Korean2x1"},
    {"Cash_Pan", CashReceptPrint_Pan, true, "[현금(소득공제)-판매자]", "[현금(소득공제)-판매자]", false, "verdana",
     false, "Korean2x1"},
};

// The order matters: the value is used as an index into the modes array of the first test.
enum class Mode { Approval, Cancel, None };

// Builds on the sale with a member and changes what the mode needs. The message code decides the
// block: 1100 or 7100 for approval, 1102 or 7102 for cancel, four spaces for none.
SlipValues ValuesFor(const CopyCase& c, Mode mode, bool member) {
    SlipValues v = CardSaleWithMember();
    v.ApprovalCancel = mode == Mode::Cancel;
    v.CardCoAmount = "00015000";
    v.CardMsgCd = mode == Mode::Approval ? "1100" : mode == Mode::Cancel ? "1102" : "    ";
    if (c.cash) {
        v.PayKind = SlipPayKind::Cash;
        v.CashMsgCd = mode == Mode::Approval ? "7100" : mode == Mode::Cancel ? "7102" : "    ";
        v.CashAmount = "00015000";
        v.CashCoAmount = "00015000";
        v.CashReceiptKind = "0";
        v.CashTxCode = "T123";
        v.CashAuthNo = "A77";
        v.CashTxDate = "261212143005";
        v.CashMsg1 = "국세청";
        v.CashMsg2 = "126";
        v.CashMsg3 = "현금영수증 문의";
        v.TxtCashAmt = "15,000";
    }
    // An empty name is what makes this a sale without a member.
    if (!member) v.LblOffName = "";
    return v;
}

// Reads the operations because a font set after the last printed line leaves no trace in the
// document's lines. It stops at the first EndDoc, so the log must hold one document; the result is
// empty if no font was set.
std::string LastFontBeforeEnd(const std::vector<printer::Operation>& ops) {
    std::string font;
    for (const auto& op : ops) {
        if (op.kind == printer::OpKind::FontName) font = op.text;
        if (op.kind == printer::OpKind::EndDoc) break;
    }
    return font;
}

// Runs 5 copies in 3 modes with and without a member, 30 pages in all, clearing the printer before
// each one.
TEST_F(SlipsTest, EveryCopyDiffersOnlyWhereItsCopyTableSays) {
    const char* modes[] = {"approval", "cancel", "none"};
    for (const auto& c : kCopies)
        for (Mode mode : {Mode::Approval, Mode::Cancel, Mode::None})
            for (bool member : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + " " + modes[static_cast<int>(mode)] +
                             (member ? " member" : " no member"));
                slip->Clear();
                c.print(ValuesFor(c, mode, member));
                ASSERT_EQ(slip->Documents().size(), 1u);
                const printer::Document& doc = Doc(0);

                bool block = mode != Mode::None;
                // A card copy shows only the label of its own mode. A cash copy has the same text
                // in both label fields, so either check must find it in approval and in cancel
                // mode alike.
                EXPECT_EQ(HasText(doc, c.approvalLabel), block && (mode == Mode::Approval || c.cash));
                EXPECT_EQ(HasText(doc, c.cancelLabel), block && (mode == Mode::Cancel || c.cash));
                // Neither text contains the other, so the two checks cannot satisfy each other.
                EXPECT_EQ(HasText(doc, "승인금액"), mode == Mode::Approval);
                EXPECT_EQ(HasText(doc, "승인취소금액"), mode == Mode::Cancel);
                if (!block) {
                    // The item table's dash line follows the date line directly.
                    EXPECT_EQ(doc.lines.at(10).text, std::string(53, '-'));
                    EXPECT_EQ(doc.lines.at(11).text, "상품명                    단가      수량         금액");
                }
                EXPECT_EQ(HasText(doc, "서 명:"), c.signature);
                if (c.signature) {
                    EXPECT_EQ(FindLine(doc, "서 명:")->x, 2400);
                }

                // Both conditions are needed: the seller's copies leave the block out even when
                // the sale has a member.
                bool memberBlock = c.member && member;
                EXPECT_EQ(HasText(doc, "회원성명"), memberBlock);
                EXPECT_EQ(HasText(doc, "회원카드번호"), memberBlock);
                if (memberBlock) {
                    const auto* label = FindLine(doc, "포인트잔액");
                    // The amount is right-aligned in ten places, so the leading spaces belong to
                    // the text searched for.
                    const auto* value = FindLine(doc, "     1,150");
                    ASSERT_TRUE(label && value);
                    EXPECT_EQ(value->x, 2900);
                    // Cash copies print the balance 300 units below its label, card copies beside
                    // it.
                    EXPECT_EQ(value->y - label->y, c.cash ? 300 : 0);
                }
                const auto* remark = FindLine(doc, "교환은 7일 이내");
                ASSERT_TRUE(remark);
                EXPECT_EQ(remark->font.name, c.footerFont);
                EXPECT_EQ(remark->font.size, 9);
                EXPECT_TRUE(remark->font.bold);
                EXPECT_EQ(doc.lines.back().font.name, c.footerFont);  // the time and clerk line
                // The last font set can differ from the footer's: Card_Pan prints its footer in
                // verdana, then sets Korean2x1 before the document ends.
                EXPECT_EQ(LastFontBeforeEnd(slip->Operations()), c.lastFont);
                EXPECT_EQ(HasText(doc, c.cash ? "거래구분                     현금" : "거래구분                     카드"),
                          true);
            }
}

TEST_F(SlipsTest, ThePaymentKindDecidesTheCopiesAndTheirOrder) {
    struct Case {
        SlipPayKind kind;
        std::vector<std::string> labels;  // the copy label of each document
    } cases[] = {
        {SlipPayKind::Card, {"[신용승인정보(고객용)]", "[신용승인정보(판매자용)]", "[신용승인정보(회수용)]"}},
        {SlipPayKind::Cash, {"[현금(지출증빙)-고객용]", "[현금(지출증빙)-판매자]"}},
        {SlipPayKind::CardAndCash,
         {"[신용승인정보(고객용)]", "[신용승인정보(판매자용)]", "[신용승인정보(회수용)]", "[현금(지출증빙)-고객용]",
          "[현금(지출증빙)-판매자]"}},
    };
    for (const auto& c : cases) {
        slip->Clear();
        SlipValues v = CardSaleWithMember();
        v.PayKind = c.kind;
        // Set for the card-only case too, which still expects just its three card copies: the
        // payment kind decides, not the presence of a cash approval code.
        v.CashMsgCd = "7100";
        // Purpose "1" gives the 지출증빙 labels, where the table above uses "0" and expects 소득공제.
        v.CashReceiptKind = "1";
        EXPECT_TRUE(PrintPaymentSlips(v));
        ASSERT_EQ(slip->Documents().size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_TRUE(HasText(Doc(i), c.labels[i])) << i;
    }
    EXPECT_TRUE(ui->Boxes().empty());
}

// A payment that would give five copies prints none, yet the result is true: a slip that was not
// wanted is no failure. The current printer must also stay as it was.
TEST_F(SlipsTest, AnUntickedSlipBoxPrintsNothingAndChoosesNoPrinter) {
    SlipValues v = CardSaleWithMember();
    v.Chkrecipt = false;
    v.PayKind = SlipPayKind::CardAndCash;
    EXPECT_TRUE(PrintPaymentSlips(v));
    EXPECT_TRUE(slip->Operations().empty());
    EXPECT_TRUE(other->Operations().empty());
    EXPECT_EQ(printer::Printer().DeviceName(), "Microsoft Print to PDF");
}

TEST_F(SlipsTest, WithoutTheSlipPrinterTheSlipGoesToTheCurrentPrinter) {
    // The second name does not count as the slip printer, so the receipt must land on the first
    // device.
    printer::InstallPrinters({{"Microsoft Print to PDF", other}, {"sewoo wtp-150", slip}});
    ReceptPrint(CardSaleWithMember());
    EXPECT_EQ(other->Documents().size(), 1u);
    EXPECT_TRUE(slip->Documents().empty());
}

// Every copy prints the remark lines without their markers (the settings keep
// them) and the card number of track data read with its sentinels unshifted.
TEST_F(SlipsTest, NoCopyPrintsARemarkMarkerOrASentinelShiftedCardNumber) {
    // The markers stand at the start of remarks 1 and 2 and inside remark 4; remark 3 has none and
    // must come through unchanged.
    settings.Remk1 = "(과)감사합니다";
    settings.Remk2 = "(비)둘째 줄";
    settings.Remk4 = "넷째(과) 줄";
    // A copy taken before printing, so that the checks at the end notice a routine that cleans the
    // settings themselves.
    const SlipSettings before = settings;
    SlipValues v = CardSaleWithMember();
    v.PayKind = SlipPayKind::CardAndCash;
    v.TxtCardNo = ";9410123456781234=2512101?";
    v.CashMsgCd = "7100";
    v.CashReceiptKind = "0";
    EXPECT_TRUE(PrintPaymentSlips(v));
    ASSERT_EQ(slip->Documents().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        for (const char* line : {"감사합니다", "둘째 줄", "교환은 7일 이내", "넷째 줄"})
            EXPECT_TRUE(HasText(Doc(i), line)) << i << " " << line;
        for (const auto& l : Doc(i).lines) {
            EXPECT_EQ(l.text.find("(과)"), std::string::npos) << i << " " << l.text;
            EXPECT_EQ(l.text.find("(비)"), std::string::npos) << i << " " << l.text;
        }
    }
    // Only the first three documents are card copies; the two cash copies follow them.
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(HasText(Doc(i), "카드번호 : 9410-****-****-1234(**/**)")) << i;
    EXPECT_EQ(settings.Remk1, before.Remk1);
    EXPECT_EQ(settings.Remk2, before.Remk2);
    EXPECT_EQ(settings.Remk3, before.Remk3);
    EXPECT_EQ(settings.Remk4, before.Remk4);
}

}  // namespace
}  // namespace slips_test
