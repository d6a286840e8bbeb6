// The number pad on the headless runtime: the entry it hands back for each
// way of typing and closing, its caption by mode, its keys, its layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_cal.h"

namespace user = forms::user;

namespace {

// Opens the shared number pad modally, lets a driver click or press its way through it, and
// compares the text handed back. G_CalValue carries data both ways: Run writes the mode into it
// before Show, and the pad leaves the entry in it on closing. A driver therefore has to end by
// closing the pad, with OK, the close button, Enter or Esc. Captions, keys, tab order and position
// are checked along the same path, with positions and focus read while the window is still up.
class NumberPad : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        ui = &forms::headless::Install();
    }
    void TearDown() override { ResetFoundationGlobals(); }

    // Shows the pad in `mode` as the sale screen does and answers the entry.
    std::string Run(const std::string& mode, std::function<void(Frm_Cal&)> driver) {
        // The driver is registered before Show, because a modal Show returns only after the window
        // has closed and nothing could act on the pad in between.
        ui->OnModal<Frm_Cal>("Frm_Cal", std::move(driver));
        G_CalValue = mode;
        pad.Show(forms::vbModal);
        EXPECT_FALSE(pad.IsLoaded());
        ui->Verify();
        return G_CalValue;
    }

    forms::headless::Headless* ui = nullptr;
    // The same form object serves every opening, so text left from one run could show up in the
    // next; EveryOpeningStartsEmpty covers that.
    Frm_Cal& pad = forms::Instance<Frm_Cal>();
};

// Finds a button by its exact caption, blanks included, as in "확 인". An unknown caption throws, so
// a mistyped case stops with its name instead of going on without a press.
forms::CommandButton& ButtonOf(Frm_Cal& f, const std::string& caption) {
    for (forms::Control* c : f.Controls())
        if (auto* b = c->As<forms::CommandButton>(); b && b->Caption() == caption) return *b;
    throw std::logic_error("no button " + caption);
}

TEST_F(NumberPad, ButtonsMakeTheEntry) {
    struct Case {
        std::vector<std::string> presses;  // captions, in order
        std::string entry;
    };
    const Case cases[] = {
        {{"1", "2", "00", "5", "확 인"}, "12005"},
        {{"00", "확 인"}, "00"},                  // leading zeros stay
        {{"확 인"}, ""},                           // OK on an empty box hands back nothing
        {{"0", "←", "확 인"}, "0"},                // "←" leaves a lone 0
        {{"7", "←", "확 인"}, ""},
        {{"1", "2", "0", "←", "확 인"}, "12"},
        {{"←", "←", "3", "확 인"}, "3"},
        {{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0", "확 인"}, "9876543210"},
        {{"5", "닫 기"}, ""},
    };
    for (const auto& c : cases) {
        // The captions are clicked in order and the last one closes the pad. For 1, 2, 0, "←", OK
        // the box goes 1, 12, 120, 12 and the entry is "12".
        const std::string entry = Run("QtyChange", [&](Frm_Cal& f) {
            for (const auto& caption : c.presses) user::Click(ButtonOf(f, caption));
        });
        EXPECT_EQ(entry, c.entry) << testing::PrintToString(c.presses);
    }
}

TEST_F(NumberPad, CaptionByModeAndTheModeIsConsumed) {
    struct Case {
        std::string mode, caption;
    };
    // Modes are compared with their case: "QtyChange" gives the quantity caption, while
    // "qtychange" falls to the general one, as an empty mode does.
    for (const Case& c : {Case{"pricechange", "판가변경"}, Case{"QtyChange", "수량변경"},
                          Case{"qtychange", "숫자패드"}, Case{"", "숫자패드"}}) {
        std::string caption, modeSeen = "unset";
        Run(c.mode, [&](Frm_Cal& f) {
            caption = f.Caption();
            // Read while the pad is open, so it shows that the mode is gone from G_CalValue before
            // any key is pressed. Starting from "unset" tells an emptied mode from a driver that
            // did not run.
            modeSeen = G_CalValue;
            user::Click(f.Btn4);
            user::Click(f.BtnCalOK);
        });
        EXPECT_EQ(caption, c.caption) << c.mode;
        EXPECT_EQ(modeSeen, "") << c.mode;
    }
}

TEST_F(NumberPad, KeysWhereverTheFocusIs) {
    struct Case {
        std::string name;
        std::function<void(Frm_Cal&)> keys;
        std::string entry;
    };
    const Case cases[] = {
        {"keypad digits and Enter",
         [](Frm_Cal&) {
             user::Press(forms::vbKeyNumpad0 + 4);
             user::Press(forms::vbKeyNumpad0 + 0);
             user::Press(forms::vbKeyNumpad0 + 9);
             user::Press(forms::vbKeyReturn);
         },
         "409"},
        {"Delete and Backspace take the last digit",
         [](Frm_Cal&) {
             // 1234 loses the 4 to Delete and the 3 to Backspace, which leaves 12.
             for (int d : {1, 2, 3, 4}) user::Press(forms::vbKeyNumpad0 + d);
             user::Press(forms::vbKeyDelete);
             user::Press(forms::vbKeyBack);
             user::Press(forms::vbKeyReturn);
         },
         "12"},
        {"Esc closes without an entry",
         [](Frm_Cal&) {
             user::Press(forms::vbKeyNumpad0 + 5);
             user::Press(forms::vbKeyEscape);
         },
         ""},
        {"Enter on a focused digit button is OK, not the button",
         [](Frm_Cal& f) {
             user::Click(f.Btn8);
             // The pad has to take Enter ahead of the focused button. If the button took it as a
             // click, the entry would be "83".
             user::Press(f.Btn3, forms::vbKeyReturn);
         },
         "8"},
        {"main keyboard digits are not the pad's",
         [](Frm_Cal& f) {
             user::Press(f.Btn1, '5');
             user::Press(forms::vbKeyReturn);
         },
         ""},
        {"in the number box a keypad digit comes once",
         [](Frm_Cal& f) {
             // Both the box and the form could act on a keypad key. Handled twice, 6 and 1 would
             // come out as "6611".
             user::Press(f.TxtCal, forms::vbKeyNumpad0 + 6);
             user::Press(f.TxtCal, forms::vbKeyNumpad0 + 1);
             user::Press(forms::vbKeyReturn);
         },
         "61"},
        {"in the number box Backspace takes one digit",
         [](Frm_Cal& f) {
             user::Type(f.TxtCal, "345");
             // One Backspace turns 345 into 34; taken by both the box and the form it would leave
             // "3".
             user::Press(f.TxtCal, forms::vbKeyBack);
             user::Press(forms::vbKeyReturn);
         },
         "34"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run("pricechange", c.keys), c.entry) << c.name;
}

TEST_F(NumberPad, EveryOpeningStartsEmpty) {
    // Leaves a 7 in the box and closes by Esc, so the second opening has something old to get rid
    // of.
    Run("QtyChange", [](Frm_Cal& f) {
        user::Click(f.Btn7);
        user::Press(forms::vbKeyEscape);
    });
    std::string boxAtOpening = "unset", caption;
    Run("other", [&](Frm_Cal& f) {
        boxAtOpening = f.TxtCal.Text();
        caption = f.Caption();
        user::Click(f.BtnCalClose);
    });
    EXPECT_EQ(boxAtOpening, "");
    EXPECT_EQ(caption, "숫자패드");
}

TEST_F(NumberPad, WindowCentredWithThePanelFocusedFirst) {
    // The screen size is fixed so the centre can be worked out: at 15 twips to the pixel, left is
    // (15360 - 3690) / 2 = 5835 and top is (11520 - 5565) / 2 = 2977.5.
    ui->SetScreenPixels(1024, 768);
    forms::Control* focused = nullptr;
    std::vector<std::string> tabOrder;
    double left = 0, top = 0;
    Run("QtyChange", [&](Frm_Cal& f) {
        // Focus, position and tab order are taken inside the driver, since the pad is already
        // unloaded when Run returns.
        focused = f.ActiveControl();
        left = f.Left();
        top = f.Top();
        for (forms::Control* c : f.TabOrder()) tabOrder.push_back(c->Name());
        user::Click(f.BtnCalClose);
    });
    EXPECT_EQ(focused, &pad.PicCal);
    EXPECT_DOUBLE_EQ(left, (1024 * 15 - 3690) / 2.0);
    EXPECT_DOUBLE_EQ(top, (768 * 15 - 5565) / 2.0);
    const std::vector<std::string> want = {"PicCal", "Btn00", "Btn0", "Btn3", "Btn2", "Btn1", "Btn6", "Btn5",
                                           "Btn4", "Btn9", "Btn8", "Btn7", "TxtCal", "BtnCalDel", "BtnCalOK",
                                           "BtnCalClose"};
    EXPECT_EQ(tabOrder, want);
    EXPECT_EQ(pad.Width(), 3690);
    EXPECT_EQ(pad.Height(), 5565);
    EXPECT_EQ(pad.BorderStyle(), forms::vbFixedSingle);
    EXPECT_FALSE(pad.ControlBox());
    EXPECT_FALSE(pad.MinButton());
    EXPECT_FALSE(pad.MaxButton());
    EXPECT_EQ(pad.BackColor(), forms::RGB(0xF4, 0xF4, 0xF4));
    EXPECT_EQ(pad.BtnCalOK.Font(), (forms::Font{"굴림", 18, true}));
    EXPECT_EQ(pad.TxtCal.Font(), (forms::Font{"굴림", 18, true}));
    EXPECT_EQ(pad.TxtCal.Alignment(), forms::vbRightJustify);
}

}  // namespace
