// Text boxes draw their box from a kept picture: the window shows exactly
// the pixels the style draws, in every look a box takes.
#include <QImage>
#include <QLineEdit>

#include "platform/forms/qt/kept_panels.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

struct KeepPanels {
    explicit KeepPanels(bool keep) { formsqt::KeepTextBoxPanels(keep); }
    ~KeepPanels() { formsqt::KeepTextBoxPanels(true); }
};

TEST_F(QtTest, ATextBoxDrawsItsBoxFromAKeptPictureInTheStylesPixels) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow(); }));
    auto* box = dynamic_cast<QLineEdit*>(ui->WidgetOf(f.TxtCode));
    ASSERT_NE(box, nullptr);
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

}  // namespace
}  // namespace qttest
