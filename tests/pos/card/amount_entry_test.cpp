// Amount entry: the pad and Enter keep cash + card = settled.
#include "card_fixture.h"
#include "platform/forms/keys.h"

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
    // A box already above the settled amount: the entry in the other is
    // refused and set to a remainder below 0.
    forms::user::SetText(d.TxtCardAmt, "12000");
    forms::user::SetText(d.TxtCashAmt, "1000");
    ui->Answer(forms::vbOK, "결제금액을 초과하였습니다");
    forms::user::Press(d.TxtCashAmt, forms::vbKeyReturn);
    EXPECT_EQ(d.TxtCashAmt.Text(), "-2,000");
    ui->Verify();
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

TEST_F(AmountEntry, TextThatIsNoNumberFailsWithItsDescriptionAndChangesNothing) {
    Frm_Card& d = Split();
    forms::user::Click(d.BtnCard_Select);
    d.TxtCal.SetText("abc");
    ui->Answer(forms::vbOK, "Type mismatch");
    forms::user::Click(d.BtnCalOK);
    EXPECT_EQ(d.TxtCardAmt.Text(), "abc");
    EXPECT_EQ(d.TxtCashAmt.Text(), "0");
    EXPECT_TRUE(d.PicCal.Visible());
    ui->Verify();
}

}  // namespace
}  // namespace card_test
