// Amount entry: the pad and Enter keep cash + card = settled.
#include "card_fixture.h"
#include "platform/forms/keys.h"
#include "pos/card/card_messages.h"

namespace card_test {
namespace {

class AmountEntry : public CardTest {
protected:
    // A card-and-cash payment of 10,000.
    Frm_Card& Split() {
        PutLines({{"사과", 1, 10000}});
        Frm_Card& d = Open(CardRequest(10000));
        forms::user::Click(d.Optetc);
        return d;
    }
    void Keys(Frm_Card& d, const std::string& keys) {
        for (char k : keys) {
            forms::CommandButton* b[] = {&d.Btn0, &d.Btn1, &d.Btn2, &d.Btn3, &d.Btn4,
                                         &d.Btn5, &d.Btn6, &d.Btn7, &d.Btn8, &d.Btn9};
            forms::user::Click(k == 'd' ? d.Btn00 : *b[k - '0']);
        }
    }
};

TEST_F(AmountEntry, ThePadSetsOneBoxAndTheOtherTakesTheRest) {
    Frm_Card& d = Split();
    forms::user::Click(d.BtnSelect_Cash);
    EXPECT_TRUE(d.PicCal.Visible());
    EXPECT_FALSE(d.Frame1.Visible());
    EXPECT_EQ(d.PicCal.Tag(), "1");
    Keys(d, "3000");
    EXPECT_EQ(d.TxtCal.Text(), "3000");
    forms::user::Click(d.BtnCalOK);
    EXPECT_EQ(d.TxtCashAmt.Text(), "3,000");
    EXPECT_EQ(d.TxtCardAmt.Text(), "7,000");
    EXPECT_FALSE(d.PicCal.Visible());
    EXPECT_TRUE(d.Frame1.Visible());
    EXPECT_EQ(d.PicCal.Tag(), "");
    EXPECT_EQ(d.TxtCal.Text(), "0");

    // Over the settled amount: refused, the box goes back to the rest.
    forms::user::Click(d.BtnSelect_Cash);
    Keys(d, "12d0");
    ui->Answer(forms::vbOK, "결제금액을 초과하였습니다");
    forms::user::Click(d.BtnCalOK);
    EXPECT_EQ(d.TxtCashAmt.Text(), "3,000");
    EXPECT_EQ(d.TxtCardAmt.Text(), "7,000");
    EXPECT_TRUE(d.PicCal.Visible());
    EXPECT_EQ(d.TxtCal.Text(), "0");
    EXPECT_EQ(d.ActiveControl(), &d.TxtCal);
    forms::user::Click(d.BtnCalClose);
    EXPECT_FALSE(d.PicCal.Visible());
    ui->Verify();
}

TEST_F(AmountEntry, EnterInABoxBalancesTheOther) {
    Frm_Card& d = Split();
    forms::user::SetText(d.TxtCardAmt, "4000");
    forms::user::Press(d.TxtCardAmt, forms::vbKeyReturn);
    EXPECT_EQ(d.TxtCardAmt.Text(), "4,000");
    EXPECT_EQ(d.TxtCashAmt.Text(), "6,000");
    // A box changed without Enter is no part yet: the entry in the other box
    // decides and the first box takes the rest, never a part below 0.
    forms::user::SetText(d.TxtCardAmt, "12000");
    forms::user::SetText(d.TxtCashAmt, "1000");
    forms::user::Press(d.TxtCashAmt, forms::vbKeyReturn);
    EXPECT_EQ(d.TxtCashAmt.Text(), "1,000");
    EXPECT_EQ(d.TxtCardAmt.Text(), "9,000");
    EXPECT_TRUE(ui->Boxes().empty());
}

// Every text typed into a box and Enter, and on the pad: taken with the rest
// in the other box, or refused in Korean with both boxes showing the split
// they held (card 4,000, cash 6,000).
TEST_F(AmountEntry, EveryTypedAmountIsTakenOrRefusedInKoreanAndTheSplitStays) {
    struct Case {
        std::string typed;
        const char* refusal;
        std::string cash, card;  // after a cash entry
    };
    const Case cases[] = {
        {"-10", card_text::kPartOutsideSettled, "6,000", "4,000"},
        {"0", nullptr, "0", "10,000"},
        {"2.5", card_text::kAmountWholeOnly, "6,000", "4,000"},
        {"99999999999", card_text::kAmountTooLarge, "6,000", "4,000"},
        {"2147483648", card_text::kAmountTooLarge, "6,000", "4,000"},
        {"３", card_text::kAmountNotANumber, "6,000", "4,000"},
        {"٣", card_text::kAmountNotANumber, "6,000", "4,000"},
        {"한글", card_text::kAmountNotANumber, "6,000", "4,000"},
        {"10000", nullptr, "10,000", "0"},
        {"10001", card_text::kOverPayment, "6,000", "4,000"},
    };
    for (bool pad : {false, true})
        for (bool intoCash : {true, false})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(pad ? "pad " : "box ") + (intoCash ? "cash " : "card ") + c.typed);
                Frm_Card& d = Split();
                forms::user::SetText(d.TxtCardAmt, "4000");
                forms::user::Press(d.TxtCardAmt, forms::vbKeyReturn);
                ASSERT_EQ(d.TxtCashAmt.Text(), "6,000");
                const size_t boxes = ui->Boxes().size();
                if (c.refusal) ui->Answer(forms::vbOK, c.refusal);
                if (pad) {
                    forms::user::Click(intoCash ? d.BtnSelect_Cash : d.BtnCard_Select);
                    d.TxtCal.SetText(c.typed);
                    forms::user::Click(d.BtnCalOK);
                    EXPECT_EQ(d.PicCal.Visible(), c.refusal != nullptr);
                } else {
                    forms::TextBox& box = intoCash ? d.TxtCashAmt : d.TxtCardAmt;
                    forms::user::SetText(box, c.typed);
                    forms::user::Press(box, forms::vbKeyReturn);
                }
                ui->Verify();
                EXPECT_EQ(ui->Boxes().size(), boxes + (c.refusal ? 1 : 0));
                // Cash and card swap places for an entry in the card box.
                EXPECT_EQ(d.TxtCashAmt.Text(), !c.refusal && !intoCash ? c.card : c.cash);
                EXPECT_EQ(d.TxtCardAmt.Text(), !c.refusal && !intoCash ? c.cash : c.card);
                d.Unload();
            }
}

TEST_F(AmountEntry, PadEditing) {
    Frm_Card& d = Split();
    forms::user::Click(d.BtnCard_Select);
    Keys(d, "d");
    EXPECT_EQ(d.TxtCal.Text(), "0");
    Keys(d, "7");
    forms::user::Click(d.BtnCalDel);
    EXPECT_EQ(d.TxtCal.Text(), "0");
    Keys(d, "125");
    forms::user::Click(d.BtnCalDel);
    EXPECT_EQ(d.TxtCal.Text(), "12");
    d.TxtCal.SetText("");
    forms::user::Click(d.BtnCalDel);
    EXPECT_EQ(d.TxtCal.Text(), "");
}

TEST_F(AmountEntry, TextThatIsNoNumberIsRefusedInKoreanAndChangesNothing) {
    Frm_Card& d = Split();
    forms::user::Click(d.BtnCard_Select);
    d.TxtCal.SetText("abc");
    ui->Answer(forms::vbOK, card_text::kAmountNotANumber);
    forms::user::Click(d.BtnCalOK);
    EXPECT_EQ(d.TxtCardAmt.Text(), "10,000");
    EXPECT_EQ(d.TxtCashAmt.Text(), "0");
    EXPECT_TRUE(d.PicCal.Visible());
    EXPECT_EQ(d.TxtCal.Text(), "0");
    ui->Verify();
}

// The pad's keys cannot run past what an amount can be: the key that would
// is refused as too large (never an English runtime box) and the pad keeps
// its number.
TEST_F(AmountEntry, APadKeyPastTheLargestAmountIsRefusedAsTooLarge) {
    Frm_Card& d = Split();
    forms::user::Click(d.BtnSelect_Cash);
    Keys(d, "2147483647");
    EXPECT_EQ(d.TxtCal.Text(), "2147483647");
    ui->Answer(forms::vbOK, card_text::kAmountTooLarge);
    ui->Answer(forms::vbOK, card_text::kAmountTooLarge);
    Keys(d, "0d");
    ui->Verify();
    EXPECT_EQ(d.TxtCal.Text(), "2147483647");
    forms::user::Click(d.BtnCalDel);
    ui->AutoAnswerOk(true);
    Keys(d, std::string(30, '9'));  // refused key by key
    EXPECT_EQ(d.TxtCal.Text(), "214748364");
    ASSERT_EQ(ui->Boxes().size(), 32u);
    EXPECT_EQ(ui->Boxes().back().prompt, card_text::kAmountTooLarge);
    EXPECT_EQ(d.TxtCashAmt.Text(), "0");
    EXPECT_EQ(d.TxtCardAmt.Text(), "10,000");
}

}  // namespace
}  // namespace card_test
