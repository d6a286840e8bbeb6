// The keyboard: key preview, KeyDown/KeyPress/KeyUp order and changes, shift
// masks, function and numpad keys, Korean input, access keys and posted keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"

using namespace forms;

namespace {

// Drives simulated keystrokes through a small form and checks which handlers hear them, in what
// order and with what values. The form's handlers append to one shared log, and its override
// handlers can also zero or replace a key before the focused control gets it. The fixture builds
// and shows a new form for each test and puts the focus in the barcode box, so tests start from
// the same state and read the log, the box's text and the active control afterwards. The last test
// needs no form: it checks the mapping between characters and keystrokes directly.
class Till : public Form {
public:
    // The controls are declared below but are already built when this body runs, so their events
    // can be connected here.
    Till() : Form("Till", D().Caption("till").KeyPreview()) {
        Handle(TxtBarcode.KeyDown, &Till::TxtBarcode_KeyDown);
        Handle(TxtBarcode.KeyPress, &Till::TxtBarcode_KeyPress);
        Handle(TxtBarcode.KeyUp, &Till::TxtBarcode_KeyUp);
        Handle(sps.KeyDown, &Till::sps_KeyDown);
        Handle(sps.KeyPress, &Till::sps_KeyPress);
        Handle(BtnDelete.Click, &Till::BtnDelete_Click);
        Handle(LblAmt.Change, &Till::LblAmt_Change);
        sps.SetMaxCols(2);
    }
    TextBox TxtBarcode{this, "TxtBarcode", {100, 100, 3000, 300}};
    Spread sps{this, "sps", {100, 500, 6000, 3000}};
    CommandButton BtnDelete{this, "BtnDelete", {100, 3600, 1000, 400}, D().Caption("삭제(&R)")};
    // The access key A leads to TxtAmt because that box is declared straight after this label; a
    // control put between them could take the focus instead.
    Label LblAmt{this, "LblAmt", {1200, 3600, 1000, 300}, D().Caption("&Amount")};
    TextBox TxtAmt{this, "TxtAmt", {2300, 3600, 1000, 300}};

    // KeyCode comes by reference, so what is written here decides what the focused control's own
    // KeyDown gets.
    void Form_KeyDown(int& KeyCode, int Shift) override {
        Rec("Form_KeyDown", KeyCode, Shift);
        // Zeroing comes before the Enter check, so a swallowed Enter does not move the buffer
        // either.
        if (KeyCode == swallowDown) KeyCode = 0;
        // Enter in the grid: the box takes the key buffer and gets an Enter.
        if (KeyCode == vbKeyReturn && ActiveControl() == &sps && TxtBarcode.Text().empty()) {
            // The focus moves before the Enter is handled again: the posted key then finds the box
            // active, and this branch is not taken a second time.
            TxtBarcode.SetFocus();
            TxtBarcode.SetText(keyBuffer);
            keyBuffer.clear();
            // Posting only queues the key. The grid's KeyDown for the current Enter still runs
            // first, and the box gets its own Enter after that.
            PostKey(vbKeyReturn);
        }
    }
    void Form_KeyPress(int& KeyAscii) override {
        Rec("Form_KeyPress", KeyAscii, 0);
        // Replacing first means the buffer below collects the changed character, and a character
        // cancelled to 0 is not collected.
        if (KeyAscii == replaceFrom) KeyAscii = replaceTo;
        // Codes under 32 are control characters, such as 13 for Enter and 8 for Backspace; they
        // stay out of the buffer.
        if (ActiveControl() == &sps && KeyAscii >= 32) keyBuffer += static_cast<char>(KeyAscii);
    }
    void Form_KeyUp(int& KeyCode, int Shift) override { Rec("Form_KeyUp", KeyCode, Shift); }
    void TxtBarcode_KeyDown(int& KeyCode, int Shift) {
        Rec("TxtBarcode_KeyDown", KeyCode, Shift);
        // Keeps the text as it stands when Enter arrives, which shows that the buffer was in the
        // box before the posted key.
        if (KeyCode == vbKeyReturn) scanned.push_back(TxtBarcode.Text());
    }
    void TxtBarcode_KeyPress(int& KeyAscii) { Rec("TxtBarcode_KeyPress", KeyAscii, 0); }
    void TxtBarcode_KeyUp(int& KeyCode, int Shift) { Rec("TxtBarcode_KeyUp", KeyCode, Shift); }
    void sps_KeyDown(int& KeyCode, int Shift) {
        Rec("sps_KeyDown", KeyCode, Shift);
        if (KeyCode == vbKeyReturn) log.push_back("grid handler after the form's");
    }
    void sps_KeyPress(int& KeyAscii) { Rec("sps_KeyPress", KeyAscii, 0); }
    void BtnDelete_Click() { log.push_back("BtnDelete_Click"); }
    void LblAmt_Change() {}

    // A zero second value is left out: (66, 1) gives "TxtBarcode_KeyDown 66/1", (65, 0) gives
    // "Form_KeyDown 65". Expected strings in the tests depend on this form.
    void Rec(const char* what, int a, int b) {
        log.push_back(std::string(what) + " " + std::to_string(a) + (b ? "/" + std::to_string(b) : ""));
    }
    std::vector<std::string> log;
    std::vector<std::string> scanned;
    std::string keyBuffer;
    // No key has the code -1, so nothing is swallowed or replaced until a test sets these.
    int swallowDown = -1, replaceFrom = -1, replaceTo = 0;
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless platform is installed before the form is built and shown on it.
        ui = &headless::Install();
        f = std::make_unique<Till>();
        f->Show();
        f->TxtBarcode.SetFocus();
        // Drops whatever showing and focusing recorded, so log[0] is the test's first key.
        f->log.clear();
    }
    headless::Headless* ui = nullptr;
    std::unique_ptr<Till> f;
};

TEST_F(KeyboardTest, TheFormSeesEveryKeyFirstWithKeyPreview) {
    user::Press(vbKeyA);
    EXPECT_EQ(f->log, (std::vector<std::string>{"Form_KeyDown 65", "TxtBarcode_KeyDown 65", "Form_KeyPress 97",
                                                "TxtBarcode_KeyPress 97", "Form_KeyUp 65", "TxtBarcode_KeyUp 65"}));
    EXPECT_EQ(f->TxtBarcode.Text(), "a");
    // Without key preview the form hears nothing while a control has the focus.
    f->SetKeyPreview(false);
    f->log.clear();
    user::Press(vbKeyB, vbShiftMask);
    EXPECT_EQ(f->log,
              (std::vector<std::string>{"TxtBarcode_KeyDown 66/1", "TxtBarcode_KeyPress 66", "TxtBarcode_KeyUp 66/1"}));
    EXPECT_EQ(f->TxtBarcode.Text(), "aB");
}

TEST_F(KeyboardTest, TheFormCanSwallowOrChangeAKey) {
    f->swallowDown = vbKeyF5;
    user::Press(vbKeyF5);
    // F5 types no character, so there is no KeyPress; the box misses only its KeyDown and still
    // hears the KeyUp.
    EXPECT_EQ(f->log, (std::vector<std::string>{"Form_KeyDown 116", "Form_KeyUp 116", "TxtBarcode_KeyUp 116"}));
    // KeyCode 0 does not stop the character the key types.
    f->swallowDown = vbKeyNumpad5;
    f->log.clear();
    user::Press(vbKeyNumpad5);
    EXPECT_EQ(f->log, (std::vector<std::string>{"Form_KeyDown 101", "Form_KeyPress 53", "TxtBarcode_KeyPress 53",
                                                "Form_KeyUp 101", "TxtBarcode_KeyUp 101"}));
    EXPECT_EQ(f->TxtBarcode.Text(), "5");
    f->TxtBarcode.SetText("");
    // KeyAscii changed by the form reaches the control changed; 0 cancels it.
    f->replaceFrom = 'x';
    f->replaceTo = 'y';
    user::Type("x");
    f->replaceTo = 0;
    user::Type("x1");
    // The first x arrives as y, the second is cancelled by 0, and the 1 passes unchanged: "y1".
    EXPECT_EQ(f->TxtBarcode.Text(), "y1");
}

TEST_F(KeyboardTest, ShiftMasksAndKeysThatTypeNothing) {
    user::Press(vbKeyX, vbAltMask);  // Alt+X: KeyDown only, no character
    user::Press(vbKeyC, vbCtrlMask);
    user::Press(vbKeyF1, vbShiftMask | vbCtrlMask);
    EXPECT_EQ(f->log[0], "Form_KeyDown 88/4");
    EXPECT_EQ(std::count(f->log.begin(), f->log.end(), "Form_KeyPress 3"), 1);  // Ctrl+C types ^C
    // The masks add up: Shift 1 and Ctrl 2 give the 3 after the slash, while Alt alone is the 4
    // above.
    EXPECT_NE(std::find(f->log.begin(), f->log.end(), "Form_KeyDown 112/3"), f->log.end());
    EXPECT_EQ(f->TxtBarcode.Text(), "");
    EXPECT_EQ(KeyCharOf(vbKeyX, vbAltMask), 0);
    EXPECT_EQ(KeyCharOf(vbKeyDelete, 0), 0);
}

TEST_F(KeyboardTest, NumpadDigitsAndSigns) {
    for (int k = vbKeyNumpad0; k <= vbKeyNumpad9; ++k) user::Press(k);
    user::Press(vbKeyAdd);
    user::Press(vbKeySubtract);
    user::Press(vbKeyDecimal);
    EXPECT_EQ(f->TxtBarcode.Text(), "0123456789+-.");
    EXPECT_NE(std::find(f->log.begin(), f->log.end(), "Form_KeyDown 107"), f->log.end());
    EXPECT_NE(std::find(f->log.begin(), f->log.end(), "Form_KeyDown 109"), f->log.end());
}

TEST_F(KeyboardTest, KoreanComesThroughTheInputMethod) {
    user::Type("ㅒㅆ한글");
    EXPECT_EQ(f->TxtBarcode.Text(), "ㅒㅆ한글");
    // Each syllable: KeyDown 229 while composing, then the character.
    EXPECT_EQ(f->log[0], "Form_KeyDown 229");
    EXPECT_EQ(f->log[1], "TxtBarcode_KeyDown 229");
    // The character code is logged in decimal, so 0x3152 is looked for as 12626.
    EXPECT_EQ(f->log[2], "Form_KeyPress " + std::to_string(0x3152));  // ㅒ
}

TEST_F(KeyboardTest, BackspaceAndDeleteEditTheBox) {
    user::Type("12345");
    user::Press(vbKeyBack);
    user::Press(vbKeyLeft);
    user::Press(vbKeyLeft);
    user::Press(vbKeyDelete);
    // Backspace leaves 1234 with the caret at 4, two Lefts bring it to 2, and Delete removes the 3
    // after it.
    EXPECT_EQ(f->TxtBarcode.Text(), "124");
}

// Shift with the arrows, Home and End selects from where the caret stood, as
// in any desktop text box; Ctrl+A selects all; what is typed next replaces
// the selection.
TEST_F(KeyboardTest, ShiftSelectsAndTheNextCharactersReplaceIt) {
    struct Key {
        int code, shift;
    };
    struct Case {
        const char* what;
        std::vector<Key> keys;
        int selStart, selLength;
        const char* afterTyping;  // after "9" is typed
    };
    const int S = vbShiftMask;
    const std::vector<Case> cases = {
        {"Shift+Home", {{vbKeyHome, S}}, 0, 5, "9"},
        {"Shift+Left twice", {{vbKeyLeft, S}, {vbKeyLeft, S}}, 3, 2, "1239"},
        {"Home, then Shift+End", {{vbKeyHome, 0}, {vbKeyEnd, S}}, 0, 5, "9"},
        {"Home, Shift+Right twice", {{vbKeyHome, 0}, {vbKeyRight, S}, {vbKeyRight, S}}, 0, 2, "9345"},
        {"Shift+Left three, Shift+Right one", {{vbKeyLeft, S}, {vbKeyLeft, S}, {vbKeyLeft, S}, {vbKeyRight, S}}, 3, 2,
         "1239"},
        {"Left, then Shift+Home past it", {{vbKeyLeft, 0}, {vbKeyHome, S}}, 0, 4, "95"},
        {"Ctrl+A", {{vbKeyA, vbCtrlMask}}, 0, 5, "9"},
        {"Shift+Right at the end selects nothing", {{vbKeyRight, S}}, 5, 0, "123459"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->TxtBarcode.SetText("");
        user::Type("12345");
        for (const Key& k : c.keys) user::Press(k.code, k.shift);
        // SelStart is the left end whichever way the selection grew. Three Shift+Left from 5 reach
        // 2 and one Shift+Right returns to 3, so the start is 3 and the length 2.
        EXPECT_EQ(f->TxtBarcode.SelStart(), c.selStart);
        EXPECT_EQ(f->TxtBarcode.SelLength(), c.selLength);
        user::Type("9");
        EXPECT_EQ(f->TxtBarcode.Text(), c.afterTyping);
    }
}

TEST_F(KeyboardTest, APostedEnterRunsAfterTheHandlerThatPostedIt) {
    // Keys typed while the grid has the focus go to the key buffer; Enter
    // there moves them into the box and sends the box an Enter.
    f->sps.SetFocus();
    user::Type("880123");
    EXPECT_EQ(f->keyBuffer, "880123");
    // The digits' entries go, so the positions compared below belong to the Enter alone.
    f->log.clear();
    user::Press(vbKeyReturn);
    // The grid's own handler ran (after the form's) before the posted Enter
    // reached the box.
    auto pos = [&](const std::string& s) { return std::find(f->log.begin(), f->log.end(), s) - f->log.begin(); };
    // A missing entry gives the log's size as its position, so this fails if the grid's handler
    // never ran; the scanned check below shows that the posted Enter did arrive.
    EXPECT_LT(pos("grid handler after the form's"), pos("TxtBarcode_KeyDown 13"));
    EXPECT_EQ(f->scanned, (std::vector<std::string>{"880123"}));
    EXPECT_EQ(f->ActiveControl(), &f->TxtBarcode);
    EXPECT_TRUE(Runtime::Get().Posted().empty());
}

TEST_F(KeyboardTest, DoEventsHandlesPostedKeys) {
    PostKey(vbKeyReturn);
    // Posted outside any key handling, the Enter waits in the queue until DoEvents works it off.
    EXPECT_TRUE(f->scanned.empty());
    EXPECT_EQ(DoEvents(), 1);  // one loaded form
    EXPECT_EQ(f->scanned.size(), 1u);
}

TEST_F(KeyboardTest, AltWithAnAccessKeyPressesItsControl) {
    user::Press(vbKeyR, vbAltMask);
    EXPECT_NE(std::find(f->log.begin(), f->log.end(), "BtnDelete_Click"), f->log.end());
    EXPECT_EQ(f->ActiveControl(), &f->BtnDelete);
    // A label's access key moves the focus to the next control in tab order.
    user::Press(vbKeyA, vbAltMask);
    EXPECT_EQ(f->ActiveControl(), &f->TxtAmt);
    // The form can take the key first: an Alt key it handles presses nothing.
    f->swallowDown = vbKeyR;
    f->log.clear();
    user::Press(vbKeyR, vbAltMask);
    // Form_KeyDown set the code to 0, and that also stops the access key from clicking the button.
    EXPECT_EQ(std::find(f->log.begin(), f->log.end(), "BtnDelete_Click"), f->log.end());
}

TEST_F(KeyboardTest, KeysGoToTheTopModalForm) {
    Till dialog;
    dialog.SetCaption("dialog");
    // The script is set before Show because the modal Show returns only once the dialog is closed,
    // which the Unload at the script's end does. Both forms are named "Till", so the address tells
    // which one came up.
    ui->OnModal("Till", [&](Form& d) {
        EXPECT_EQ(&d, &dialog);
        user::Type("77");
        EXPECT_EQ(dialog.TxtBarcode.Text(), "77");
        d.Unload();
    });
    dialog.Show(vbModal);
    EXPECT_EQ(f->TxtBarcode.Text(), "");
}

TEST(KeyStrokes, CharactersMapToTheirKeys) {
    struct Case {
        char32_t ch;
        int key, shift;
    };
    for (auto c : std::vector<Case>{{U'a', vbKeyA, 0},
                                    {U'Z', vbKeyZ, vbShiftMask},
                                    {U'7', vbKey7, 0},
                                    {U'-', 189, 0},
                                    {U'_', 189, vbShiftMask},
                                    {U' ', vbKeySpace, 0},
                                    {U'\\', 220, 0},
                                    {U'!', vbKey1, vbShiftMask}}) {
        int key = 0, shift = 0;
        ASSERT_TRUE(KeyStrokeOf(c.ch, key, shift)) << static_cast<int>(c.ch);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(shift, c.shift);
        // Checks the way back as well: '-' and '_' share key 189, and only the shift mask tells
        // them apart.
        EXPECT_EQ(KeyCharOf(key, shift), static_cast<int>(c.ch));
    }
    int key, shift;
    // A Hangul syllable has no single keystroke; it is typed through the input method, as the
    // Korean test above shows.
    EXPECT_FALSE(KeyStrokeOf(U'한', key, shift));
}

}  // namespace
