// The split of a sale between cash and card on the ERP sandbox, with the
// card-host double on loopback and the slips recorded: every amount typed
// into the payment dialog's cash or card box is taken or refused when typed,
// and OK then either refuses (the host untouched, the books unchanged) or
// posts one figure everywhere: header = lines = payment entries = what the
// host approved = the slips. A card part of 0 pays as cash.
#include <string>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

constexpr std::int32_t kWater = 4200;  // demo goods 1, "생수 1"

// What the cashier types, and what the box makes of it on Enter.
struct Typed {
    std::string text;
    const char* refusal;  // nullptr: taken
    std::int32_t part;    // the part when taken
};

const std::vector<Typed>& TypedAmounts() {
    static const std::vector<Typed> typed = {
        {"-10", card_text::kPartOutsideSettled, 0},
        {"0", nullptr, 0},
        {"2.5", card_text::kAmountWholeOnly, 0},
        {"99999999999", card_text::kAmountTooLarge, 0},
        {"2147483648", card_text::kAmountTooLarge, 0},
        {"３", card_text::kAmountNotANumber, 0},  // full-width 3
        {"٣", card_text::kAmountNotANumber, 0},   // Arabic-Indic 3
        {"한글", card_text::kAmountNotANumber, 0},
        {"1,000", nullptr, 1000},
        {"4200", nullptr, kWater},  // the whole
        {"4201", card_text::kOverPayment, 0},
    };
    return typed;
}

enum class Kind { Cash, Card, CardAndCash };
const char* Name(Kind k) { return k == Kind::Cash ? "현금" : k == Kind::Card ? "카드" : "카드/현금"; }

class SplitOnSandbox : public PayOnSandboxWithSlips {
protected:
    void SetUp() override {
        PayOnSandboxWithSlips::SetUp();
        StartSaleWithTheCardHost("WTP-150");
    }
    std::shared_ptr<printer::RecordingBackend> Slips() {
        return std::dynamic_pointer_cast<printer::RecordingBackend>(printer::BackendOf("SEWOO WTP-150"));
    }
    size_t SlipCount() {
        auto rec = Slips();
        return rec ? rec->Documents().size() : 0;
    }
    std::string SlipText(size_t i) {
        std::string text;
        for (const auto& line : Slips()->Documents().at(i).lines) text += vb::Trim(line.text) + "\n";
        return text;
    }
    double Number(const std::string& sql) { return vb::Val(Scalar(sql).TextOrEmpty()); }
    bool Told(const std::string& text, size_t from) {
        for (size_t i = from; i < ui->Boxes().size(); ++i)
            if (ui->Boxes()[i].prompt == text) return true;
        return false;
    }
    std::string Told(size_t from) {
        std::string all;
        for (size_t i = from; i < ui->Boxes().size(); ++i) all += "[" + ui->Boxes()[i].prompt + "] ";
        return all;
    }
    // The books as counts, to see that a refusal wrote nothing.
    std::vector<double> Books() {
        return {Count("Sale_MeaChulM"), Count("Sale_MeaChulT"), Count("Acct_IpJi_Info"), Count("Card_infoM")};
    }
    // Ticks "카드승인처리안함" and, when the card-company list comes up,
    // chooses its first company.
    static void WithoutTheHost(Frm_Card& d) {
        forms::user::Click(d.chkNotCard);
        ASSERT_EQ(d.chkNotCard.Value(), forms::vbChecked);
        if (d.cboCardName.Visible()) forms::user::SelectItem(d.cboCardName, 1);
    }

    // The sale just posted holds `cash` and `card` in every record: one
    // header and line of the water, payment entries of those parts, the
    // host's approval and its record of the card part (with the host), and
    // the slips of each part.
    void ExpectPosted(std::int32_t cash, std::int32_t card, bool withHost, Kind paidAs, size_t requestsBefore,
                      size_t slipsBefore) {
        const std::string slip = Scalar("select max(Sl_No) from Sale_MeaChulM").TextOrEmpty();
        const std::string of = " where Sl_No = '" + db::SqlText(slip) + "'";
        EXPECT_EQ(Number("select MeaChul_Amt from Sale_MeaChulM" + of), kWater);
        EXPECT_EQ(Number("select sum(Amt) from Sale_MeaChulT" + of), kWater);
        EXPECT_EQ(Number("select ifnull(sum(hap_amt), 0) from Acct_IpJi_Info" + of + " and subul_kind in ('721', '722')"),
                  cash);
        EXPECT_EQ(Number("select ifnull(sum(hap_amt), 0) from Acct_IpJi_Info" + of + " and subul_kind = '723'"), card);
        EXPECT_EQ(Number("select count(*) from Acct_IpJi_Info" + of + " and hap_amt <= 0"), 0);
        const bool approved = withHost && card > 0;
        std::vector<std::string> sent;
        for (size_t i = requestsBefore; i < host.Requests().size(); ++i)
            sent.push_back(host.Requests()[i].kind + ":" + host.Requests()[i].amount);
        EXPECT_EQ(sent, approved ? std::vector<std::string>{"1100:" + vb::Format(card, "00000000")}
                                 : std::vector<std::string>{});
        EXPECT_EQ(Number("select count(*) from Card_infoM where sl_no = '" + db::SqlText(slip) + "'"), approved ? 1 : 0);
        if (approved) {
            EXPECT_EQ(Number("select amount from Card_infoM where sl_no = '" + db::SqlText(slip) + "'"), card);
        }
        // Slips: three card copies for a card part, two cash copies when the
        // sale was paid in cash or by card and cash.
        const size_t cardCopies = card > 0 ? 3 : 0;
        const size_t cashCopies = paidAs == Kind::Card ? 0 : 2;
        ASSERT_EQ(SlipCount() - slipsBefore, cardCopies + cashCopies);
        for (size_t i = slipsBefore; i < slipsBefore + cardCopies; ++i) {
            const std::string text = SlipText(i);
            EXPECT_NE(text.find(vb::Format(kWater, "#,##0")), std::string::npos) << text;
            if (approved) {
                EXPECT_NE(text.find("승인금액\n" + vb::Format(card, "#,##0")), std::string::npos) << text;
            }
        }
        for (size_t i = slipsBefore + cardCopies; i < SlipCount(); ++i) {
            const std::string text = SlipText(i);
            EXPECT_NE(text.find("총합계\n" + vb::Format(cash, "#,##0")), std::string::npos) << text;
        }
        EXPECT_EQ(FailedStatements(), "");
    }
};

// Typed into a box and Enter under 카드/현금: taken (the other box takes the
// rest) or refused in Korean with the split as it was (card 4,200). Then the
// cashier pays by 현금, 카드 or 카드/현금, with or without the host: every
// sale posts the split the boxes show, one figure everywhere.
TEST_F(SplitOnSandbox, EveryAmountTypedWithEnterIsTakenOrRefusedAndTheSalePostsOneFigure) {
    for (const Typed& t : TypedAmounts())
        for (bool intoCash : {true, false})
            for (Kind kind : {Kind::Cash, Kind::Card, Kind::CardAndCash})
                for (bool withoutHost : {false, true}) {
                    SCOPED_TRACE(t.text + (intoCash ? " in 현금" : " in 카드") + ", paid as " + Name(kind) +
                                 (withoutHost ? " without the host" : ""));
                    Scan(DemoGoods{1}.Barcode());
                    const size_t boxes = ui->Boxes().size(), requests = host.Requests().size();
                    const size_t slips = SlipCount();
                    std::int32_t cash = 0, card = kWater;  // the card request's opening split
                    if (t.refusal == nullptr) (intoCash ? cash : card) = t.part;
                    if (t.refusal == nullptr) (intoCash ? card : cash) = kWater - t.part;
                    if (kind == Kind::Cash) cash = kWater, card = 0;
                    if (kind == Kind::Card) cash = 0, card = kWater;
                    Pay(sale().BtnCard, [&](Frm_Card& d) {
                        forms::user::Click(d.Optetc);
                        forms::TextBox& box = intoCash ? d.TxtCashAmt : d.TxtCardAmt;
                        forms::user::SetText(box, t.text);
                        forms::user::Press(box, forms::vbKeyReturn);
                        EXPECT_EQ(Told(t.refusal ? t.refusal : "", boxes), t.refusal != nullptr) << Told(boxes);
                        EXPECT_EQ(ui->Boxes().size(), boxes + (t.refusal ? 1 : 0)) << Told(boxes);
                        if (kind == Kind::Cash && withoutHost) WithoutTheHost(d);  // the tick stays under 현금
                        if (kind == Kind::Cash) forms::user::Click(d.OptCash);
                        if (kind == Kind::Card) forms::user::Click(d.OptCredit);
                        EXPECT_EQ(d.TxtCashAmt.Text(), vb::Format(cash, "#,##0"));
                        EXPECT_EQ(d.TxtCardAmt.Text(), vb::Format(card, "#,##0"));
                        if (kind != Kind::Cash && withoutHost) WithoutTheHost(d);
                        d.TxtCardNo.SetText(kTrack);
                        forms::user::Click(d.BtnOK);
                    });
                    ASSERT_EQ(sale().sps.DataRowCnt(), 0) << Told(boxes) << FailedStatements();
                    // A card part of 0 pays as cash.
                    const Kind paidAs = card == 0 ? Kind::Cash : kind;
                    ExpectPosted(cash, card, !withoutHost, paidAs, requests, slips);
                    EXPECT_EQ(ui->Boxes().size(), boxes + (t.refusal ? 1 : 0)) << Told(boxes);
                }
}

// Typed into a box without Enter under 카드/현금 and OK at once: what the
// split cannot carry, and boxes that do not make the sale, are refused before
// the drawer, the host and the books; the cashier closes the dialog and the
// sale stays on the screen.
TEST_F(SplitOnSandbox, AmountsLeftInTheBoxesAreCheckedAtOkBeforeTheHostAndTheBooks) {
    for (const Typed& t : TypedAmounts())
        for (bool intoCash : {true, false})
            for (bool withoutHost : {false, true}) {
                SCOPED_TRACE(t.text + (intoCash ? " in 현금" : " in 카드") + (withoutHost ? " without the host" : ""));
                Scan(DemoGoods{1}.Barcode());
                const size_t boxes = ui->Boxes().size(), requests = host.Requests().size();
                const size_t slips = SlipCount();
                const std::vector<double> books = Books();
                // The other box keeps the opening split: cash 0, card 4,200.
                const bool adds = t.refusal == nullptr && (intoCash ? t.part == 0 : t.part == kWater);
                const char* refusal = t.refusal ? t.refusal : adds ? nullptr : card_text::kNotSettled;
                Pay(sale().BtnCard, [&](Frm_Card& d) {
                    forms::user::Click(d.Optetc);
                    if (withoutHost) WithoutTheHost(d);
                    forms::user::SetText(intoCash ? d.TxtCashAmt : d.TxtCardAmt, t.text);
                    d.TxtCardNo.SetText(kTrack);
                    forms::user::Click(d.BtnOK);
                    if (refusal) {
                        EXPECT_TRUE(d.IsLoaded());
                        EXPECT_TRUE(d.BtnOK.Enabled());
                        forms::user::Click(d.BtnClose);
                    }
                });
                if (refusal) {
                    EXPECT_TRUE(Told(refusal, boxes)) << Told(boxes);
                    EXPECT_EQ(ui->Boxes().size(), boxes + 1) << Told(boxes);
                    EXPECT_EQ(host.Requests().size(), requests);
                    EXPECT_EQ(Books(), books);
                    EXPECT_EQ(SlipCount(), slips);
                    EXPECT_EQ(sale().sps.DataRowCnt(), 1);  // the sale stays on the screen
                    sale().SaleClear();
                    continue;
                }
                ASSERT_EQ(sale().sps.DataRowCnt(), 0) << Told(boxes) << FailedStatements();
                // Only the opening split itself adds up: cash 0, card 4,200.
                ExpectPosted(0, kWater, !withoutHost, Kind::CardAndCash, requests, slips);
            }
}

// The cases the issue met, step by step: a negative cash part never raises
// the card above the sale, a negative card part never posts without the host,
// and a card part of 0 asks the host for nothing and prints no card slip.
TEST_F(SplitOnSandbox, ANegativePartNeverChargesMoreThanTheSaleAndACardPartOf0PaysAsCash) {
    // -10 in 현금 and Enter: refused; the card stays at the sale's 4,200.
    Scan(DemoGoods{1}.Barcode());
    size_t requests = host.Requests().size(), slips = SlipCount();
    Pay(sale().BtnCard, [&](Frm_Card& d) {
        forms::user::Click(d.Optetc);
        forms::user::SetText(d.TxtCashAmt, "-10");
        forms::user::Press(d.TxtCashAmt, forms::vbKeyReturn);
        EXPECT_EQ(d.TxtCashAmt.Text(), "0");
        EXPECT_EQ(d.TxtCardAmt.Text(), "4,200");
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    ExpectPosted(0, kWater, true, Kind::CardAndCash, requests, slips);

    // -10 in 카드 under 카드승인처리안함, no Enter: refused at OK.
    Scan(DemoGoods{1}.Barcode());
    const std::vector<double> books = Books();
    requests = host.Requests().size();
    Pay(sale().BtnCash, [&](Frm_Card& d) {
        forms::user::Click(d.Optetc);
        forms::user::Click(d.chkNotCard);
        forms::user::SetText(d.TxtCardAmt, "-10");
        d.TxtCashAmt.SetText("4,210");
        forms::user::Click(d.BtnOK);
        EXPECT_TRUE(d.IsLoaded());
        forms::user::Click(d.BtnClose);
    });
    EXPECT_EQ(Books(), books);
    EXPECT_EQ(host.Requests().size(), requests);
    sale().SaleClear();

    // 4200 in 현금: 카드 becomes 0, and the sale pays as cash.
    Scan(DemoGoods{1}.Barcode());
    requests = host.Requests().size(), slips = SlipCount();
    Pay(sale().BtnCard, [&](Frm_Card& d) {
        forms::user::Click(d.Optetc);
        forms::user::SetText(d.TxtCashAmt, "4200");
        forms::user::Press(d.TxtCashAmt, forms::vbKeyReturn);
        EXPECT_EQ(d.TxtCardAmt.Text(), "0");
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    ExpectPosted(kWater, 0, true, Kind::Cash, requests, slips);
    EXPECT_EQ(Count("Card_infoM where amount = 0"), 0);
}

}  // namespace
}  // namespace sandbox_test
