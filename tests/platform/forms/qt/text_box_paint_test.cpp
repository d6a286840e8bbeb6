// Text boxes draw their box from a kept picture: the window shows exactly
// the pixels the style draws, in every look a box takes.
#include <QImage>
#include <QLineEdit>

#include "platform/forms/qt/kept_panels.h"
#include "platform/forms/qt/views.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

struct KeepPanels {
    explicit KeepPanels(bool keep) { formsqt::KeepTextBoxPanels(keep); }
    ~KeepPanels() { formsqt::KeepTextBoxPanels(true); }
};

struct KeepTexts {
    explicit KeepTexts(bool keep) { formsqt::TextView::KeepPictures(keep); }
    ~KeepTexts() { formsqt::TextView::KeepPictures(true); }
};

TEST_F(QtTest, ATextBoxDrawsItsBoxFromAKeptPictureInTheStylesPixels) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow(); }));
    auto* box = dynamic_cast<QLineEdit*>(ui->WidgetOf(f.TxtCode));
    ASSERT_NE(box, nullptr);
    // The box itself, drawn at each paint (a box without the focus may
    // show whole from a picture).
    KeepTexts drawnEachTime(false);
    struct Look {
        Color form, back;
        bool focused, enabled, locked;
        const char* text;
    };
    const Look looks[] = {{RGB(240, 240, 240), RGB(255, 255, 255), false, true, false, "88010"},
                          {RGB(240, 240, 240), RGB(255, 255, 255), true, true, false, "88010"},
                          {RGB(10, 200, 30), RGB(255, 255, 200), true, true, false, "상품 이름"},
                          {RGB(0, 0, 0), RGB(255, 255, 255), false, true, false, ""},
                          {RGB(160, 160, 164), RGB(230, 230, 230), false, false, false, "12,500"},
                          {RGB(255, 255, 255), RGB(0, 0, 128), true, true, true, "잠김"}};
    for (const Look& l : looks) {
        SCOPED_TRACE(l.text);
        f.SetBackColor(l.form);
        f.TxtCode.SetBackColor(l.back);
        f.TxtCode.SetEnabled(l.enabled);
        f.TxtCode.SetLocked(l.locked);
        f.TxtCode.SetText(l.text);
        if (l.focused)
            f.TxtCode.SetFocus();
        else
            f.BtnFind.SetFocus();
        ASSERT_TRUE(WaitFor([&] { return box->hasFocus() == l.focused; }));
        ASSERT_TRUE(WaitForQuiet(win));
        const QRect around = box->geometry().adjusted(-4, -4, 4, 4);
        const int drawnBefore = formsqt::TextBoxPanelsDrawn();
        const QImage kept = win->grab(around).toImage();
        // A new look is drawn through the style once; painted again, the
        // box comes from its picture, in the same pixels.
        EXPECT_LE(formsqt::TextBoxPanelsDrawn(), drawnBefore + 1);
        const int drawn = formsqt::TextBoxPanelsDrawn();
        EXPECT_TRUE(win->grab(around).toImage() == kept);
        EXPECT_EQ(formsqt::TextBoxPanelsDrawn(), drawn);
        const int shownKept = formsqt::TextBoxPanelsShownKept();
        const int shownWhole = formsqt::TextBoxPanelsShownWhole();
        EXPECT_TRUE(win->grab(around).toImage() == kept);
        EXPECT_GT(formsqt::TextBoxPanelsShownKept(), shownKept);
        // The form's flat background lies beneath: the edges come from the
        // picture too.
        EXPECT_GT(formsqt::TextBoxPanelsShownWhole(), shownWhole);
        // What the style draws itself.
        KeepPanels none(false);
        EXPECT_TRUE(win->grab(around).toImage() == kept);
    }
}

// A text box without the focus is shown from a picture of what it drew:
// in the same pixels as the line edit's own drawing, in every look.
TEST_F(QtTest, ATextBoxWithoutTheFocusShowsFromAKeptPictureInItsOwnPixels) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow(); }));
    auto* box = dynamic_cast<formsqt::TextView*>(ui->WidgetOf(f.TxtCode));
    ASSERT_NE(box, nullptr);
    const std::string longText = "8801043014809 상품 이름이 아주 긴 상품 8801043014809 끝";
    struct Look {
        const char* what;
        std::string text;
        int alignment = vbLeftJustify;
        bool enabled = true, locked = false;
        Color fore = RGB(0, 0, 0), back = RGB(255, 255, 255);
        std::string password;
        int caret = -1;  // -1: at the end
    };
    const Look looks[] = {
        {"empty", "", vbLeftJustify, true, false, RGB(0, 0, 0), RGB(255, 255, 255), "", -1},
        {"text", "88010", vbLeftJustify, true, false, RGB(0, 0, 0), RGB(255, 255, 255), "", -1},
        {"right aligned", "12,500", vbRightJustify, true, false, RGB(0, 0, 0), RGB(255, 255, 255), "", -1},
        {"disabled", "12,500", vbLeftJustify, false, false, RGB(0, 0, 0), RGB(255, 255, 255), "", -1},
        {"locked", "잠김", vbLeftJustify, true, true, RGB(0, 0, 0), RGB(255, 255, 255), "", -1},
        {"coloured", "상품 이름", vbLeftJustify, true, false, RGB(200, 0, 0), RGB(0, 0, 128), "", -1},
        {"password mask", "1234", vbLeftJustify, true, false, RGB(0, 0, 0), RGB(255, 255, 255), "*", -1},
        {"clipped long text", longText, vbLeftJustify, true, false, RGB(0, 0, 0), RGB(255, 255, 255), "", 0},
        {"scrolled text", longText, vbLeftJustify, true, false, RGB(0, 0, 0), RGB(255, 255, 255), "", -1},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.what);
        f.TxtCode.SetAlignment(l.alignment);
        f.TxtCode.SetEnabled(l.enabled);
        f.TxtCode.SetLocked(l.locked);
        f.TxtCode.SetForeColor(l.fore);
        f.TxtCode.SetBackColor(l.back);
        f.TxtCode.SetPasswordChar(l.password);
        f.TxtCode.SetText(l.text);
        if (l.caret >= 0) f.TxtCode.SetSelStart(l.caret);
        f.BtnFind.SetFocus();
        ASSERT_TRUE(WaitFor([&] { return !box->hasFocus(); }));
        ASSERT_TRUE(WaitForQuiet(win));
        const QRect around = box->geometry().adjusted(-4, -4, 4, 4);
        QImage own;
        {
            KeepTexts none(false);
            own = win->grab(around).toImage();
        }
        const QImage first = win->grab(around).toImage();
        const int drawn = box->drawn, shown = box->shownKept;
        const QImage again = win->grab(around).toImage();
        EXPECT_TRUE(first == own);
        EXPECT_TRUE(again == own);
        EXPECT_EQ(box->drawn, drawn);
        EXPECT_GT(box->shownKept, shown);
    }
    // With the focus, the cursor shows: drawn as the line edit draws itself.
    f.TxtCode.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return box->hasFocus(); }));
    ASSERT_TRUE(WaitForQuiet(win));
    const int shown = box->shownKept;
    win->grab(box->geometry());
    EXPECT_EQ(box->shownKept, shown);
}

}  // namespace

}  // namespace qttest
