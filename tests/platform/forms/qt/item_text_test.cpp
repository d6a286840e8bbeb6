// Captions on controls are drawn from kept layouts: they show exactly the
// pixels the style's own text drawing gives, in every look a caption takes.
#include <string>

#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/forms/qt/item_text.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

// Compares widget grabs pixel by pixel. A test first grabs with kept layouts or pictures switched
// off, which gives the style's own image, then grabs twice with them on and expects the same
// pixels both times. Equal pixels alone would also result if nothing kept were used, so counters
// read around the grabs show which path did the drawing. The switches and most counters are shared
// through formsqt, so the switch must be back on before the second grab, and only differences
// between counter readings count.
struct KeepTexts {
    explicit KeepTexts(bool keep) { formsqt::KeepItemTexts(keep); }
    ~KeepTexts() { formsqt::KeepItemTexts(true); }
};

// The buttons' captions drawn, not shown from the buttons' pictures.
struct NoButtonPictures {
    NoButtonPictures() { formsqt::KeepButtonPictures(false); }
    // Switches the pictures on whatever the setting was before, so an inner guard that ends early
    // also ends the effect of an outer one.
    ~NoButtonPictures() { formsqt::KeepButtonPictures(true); }
};

TEST_F(QtTest, CaptionsFromKeptLayoutsLookAsTheStyleDrawsThem) {
    struct Look {
        const char* text;
        const char* family;
        int size;
        bool bold;
        int width, height;
        Qt::Alignment align;  // a label's
        bool enabled;
        // When false (disabled, an access mark, blanks at the ends), the caption must still look
        // right, but the counter of kept drawings may not move.
        bool kept;  // drawn from a kept layout
    };
    const Look looks[] = {
        {"바코드", "굴림", 9, false, 120, 24, Qt::AlignLeft | Qt::AlignVCenter, true, true},
        {"확인", "굴림", 12, true, 80, 30, Qt::AlignCenter, true, true},
        {"Mixed 한글 123 (ml)", "굴림체", 10, false, 160, 21, Qt::AlignRight | Qt::AlignVCenter, true, true},
        {"아주 긴 상품 이름이 잘립니다", "굴림", 11, false, 70, 19, Qt::AlignLeft | Qt::AlignTop, true, true},
        {"12,500", "Sans", 9, false, 61, 25, Qt::AlignHCenter | Qt::AlignBottom, true, true},
        {"iiiiWWWW....", "Sans", 13, true, 90, 17, Qt::AlignCenter, true, true},
        {"닫기", "굴림", 9, false, 75, 23, Qt::AlignCenter, false, false},
        {"조회(&F)", "굴림", 9, false, 90, 24, Qt::AlignCenter, true, false},
        {" 앞뒤 공백 ", "굴림", 9, false, 90, 24, Qt::AlignCenter, true, false},
    };
    // Without this a button could be shown from its picture, and its caption would not pass
    // through the layouts counted below.
    NoButtonPictures buttonsDrawn;
    for (const Look& l : looks) {
        SCOPED_TRACE(l.text);
        QWidget box;
        // Room for three controls side by side with 5 pixels between them: at width 120 they start
        // at 5, 130 and 255, and the last ends at 375 in a box 400 wide.
        box.resize(3 * l.width + 40, l.height + 10);
        QFont font(QString::fromUtf8(l.family), l.size);
        font.setBold(l.bold);
        box.setFont(font);
        // The box is the parent of all three controls and deletes them at the end of each pass.
        auto* button = new QPushButton(QString::fromUtf8(l.text), &box);
        button->setGeometry(5, 5, l.width, l.height);
        auto* combo = new QComboBox(&box);
        combo->addItems({QString::fromUtf8(l.text), QStringLiteral("other")});
        combo->setGeometry(10 + l.width, 5, l.width, l.height);
        auto* label = new QLabel(QString::fromUtf8(l.text), &box);
        label->setAlignment(l.align);
        label->setGeometry(15 + 2 * l.width, 5, l.width, l.height);
        // Disabling the box disables its children too, so one call gives all three controls the
        // disabled look.
        box.setEnabled(l.enabled);
        QImage style;
        {
            // Lives only for the reference grab; the closing brace turns the layouts on again for
            // the grabs that follow.
            KeepTexts none(false);
            style = box.grab().toImage();
        }
        // Read after the reference grab, so the difference covers just the next two grabs.
        const int drawn = formsqt::ItemTextsDrawnKept();
        const QImage first = box.grab().toImage();
        // Read between the two grabs: the first may lay out new texts, the second must find them
        // all and leave this number as it is.
        const int laid = formsqt::ItemTextsLaidOut();
        const QImage again = box.grab().toImage();
        EXPECT_TRUE(first == style);
        EXPECT_TRUE(again == style);
        // Laid out once; drawn from the layout each time.
        EXPECT_EQ(formsqt::ItemTextsLaidOut(), laid);
        if (l.kept)
            EXPECT_GE(formsqt::ItemTextsDrawnKept() - drawn, 4);
        else
            EXPECT_EQ(formsqt::ItemTextsDrawnKept(), drawn);
    }
}

TEST_F(QtTest, AScreensCaptionsLookAsTheStyleDrawsThem) {
    NoButtonPictures buttonsDrawn;
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    // The images can only be compared if nothing on the window is still changing between the
    // grabs.
    ASSERT_TRUE(WaitForQuiet(win));
    QImage style;
    {
        KeepTexts none(false);
        style = win->grab().toImage();
    }
    const int drawn = formsqt::ItemTextsDrawnKept();
    EXPECT_TRUE(win->grab().toImage() == style);
    EXPECT_TRUE(win->grab().toImage() == style);
    EXPECT_GT(formsqt::ItemTextsDrawnKept(), drawn);
}

// A combo box over the form's flat background is shown from a picture of
// what the style drew there: in the same pixels, in every look it takes.
TEST_F(QtTest, AComboBoxShowsFromAKeptPictureInTheStylesPixels) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    // A widget has the focus in Qt only while its window is active, so the waits for hasFocus
    // below depend on this.
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow(); }));
    auto* combo = dynamic_cast<formsqt::ComboView*>(ui->WidgetOf(f.CboKind));
    ASSERT_NE(combo, nullptr);
    struct Look {
        Color form;
        // An index of -1 selects nothing, so the box is also compared with an empty text.
        int index;
        bool focused, enabled;
        const char* what;
    };
    const Look looks[] = {{RGB(240, 240, 240), 0, false, true, "first item"},
                          {RGB(240, 240, 240), 1, true, true, "focused"},
                          {RGB(10, 200, 30), 1, false, true, "green form"},
                          {RGB(0, 0, 0), -1, false, true, "no item"},
                          {RGB(160, 160, 164), 0, false, false, "disabled"}};
    for (const Look& l : looks) {
        SCOPED_TRACE(l.what);
        // The form is kept from one look to the next, so each pass sets colour, state, item and
        // focus anew.
        f.SetBackColor(l.form);
        f.CboKind.SetEnabled(l.enabled);
        f.CboKind.SetListIndex(l.index);
        if (l.focused)
            f.CboKind.SetFocus();
        else
            f.TxtCode.SetFocus();
        ASSERT_TRUE(WaitFor([&] { return combo->hasFocus() == l.focused; }));
        ASSERT_TRUE(WaitForQuiet(win));
        // Three pixels more on each side, so a 100x20 box is grabbed as 106x26 and a picture that
        // spoils the background around it is noticed.
        const QRect around = combo->geometry().adjusted(-3, -3, 3, 3);
        QImage style;
        // Switched by hand, not by a guard; no assertion that could leave the test stands between
        // the two calls.
        formsqt::ComboView::KeepPictures(false);
        style = win->grab(around).toImage();
        formsqt::ComboView::KeepPictures(true);
        const QImage first = win->grab(around).toImage();
        // Taken after the first grab, which may still have to draw the picture. The second grab
        // must then add nothing to drawn and at least one to shownKept.
        const int drawn = combo->drawn, shown = combo->shownKept;
        const QImage again = win->grab(around).toImage();
        EXPECT_TRUE(first == style);
        EXPECT_TRUE(again == style);
        EXPECT_EQ(combo->drawn, drawn);
        EXPECT_GT(combo->shownKept, shown);
    }
}

// A push button over the form's flat background (or a grid cell's) is
// shown from a picture of what the style drew there, in the same pixels.
TEST_F(QtTest, AButtonShowsFromAKeptPictureInTheStylesPixels) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow(); }));
    QWidget* button = ui->WidgetOf(f.BtnFind);
    ASSERT_NE(button, nullptr);
    struct Look {
        Color form;
        const char* caption;
        bool focused, enabled;
    };
    const Look looks[] = {{RGB(240, 240, 240), "조회", false, true},
                          {RGB(240, 240, 240), "조회", true, true},
                          {RGB(10, 200, 30), "확  인", false, true},
                          {RGB(160, 160, 164), "닫기", false, false},
                          {RGB(240, 240, 240), "조회(&F)", true, true}};
    for (const Look& l : looks) {
        SCOPED_TRACE(l.caption);
        f.SetBackColor(l.form);
        f.BtnFind.SetCaption(l.caption);
        f.BtnFind.SetEnabled(l.enabled);
        if (l.focused)
            f.BtnFind.SetFocus();
        else
            f.TxtCode.SetFocus();
        // The focus changes how the button looks, so it has to arrive before the reference is
        // taken, or the images would show different states.
        ASSERT_TRUE(WaitFor([&] { return button->hasFocus() == l.focused; }));
        ASSERT_TRUE(WaitForQuiet(win));
        const QRect around = button->geometry().adjusted(-3, -3, 3, 3);
        QImage style;
        {
            // Must end before the next grab, as its destructor is what turns the pictures on
            // again.
            NoButtonPictures buttonsDrawn;
            style = win->grab(around).toImage();
        }
        const QImage first = win->grab(around).toImage();
        // The first grab may only make the picture, so showing it is asked of the second grab
        // alone.
        const int shown = formsqt::ButtonPicturesShown();
        const QImage again = win->grab(around).toImage();
        EXPECT_TRUE(first == style);
        EXPECT_TRUE(again == style);
        EXPECT_GT(formsqt::ButtonPicturesShown(), shown);
    }
}

// Frames over the form's flat background (the grid's, the picture box's)
// show their edges from pictures drawn where they show, in the style's
// pixels, with the focus or without.
TEST_F(QtTest, FramesShowTheirEdgesFromKeptPicturesInTheStylesPixels) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow(); }));
    QWidget* grid = ui->WidgetOf(f.sps);
    ASSERT_NE(grid, nullptr);
    // Last, a tab strip beneath the grid's top edge: that edge is drawn
    // through the style, the others from their pictures.
    for (int step : {0, 1, 2}) {
        // Steps 0 and 2 leave the focus on the text box; step 1 gives it to the grid.
        const bool focused = step == 1;
        for (int border : {1, 0}) {
            SCOPED_TRACE(step);
            SCOPED_TRACE(border);
            // Nothing moves the strip back, so this step has to stay the last one.
            if (step == 2) f.TabKind.SetTop(2760);
            f.PicPad.SetBorderStyle(1);
            f.PicPad.SetAppearance(border);
            if (focused)
                f.sps.SetFocus();
            else
                f.TxtCode.SetFocus();
            ASSERT_TRUE(WaitFor([&] { return grid->hasFocus() == focused; }));
            ASSERT_TRUE(WaitForQuiet(win));
            formsqt::KeepFramePictures(false);
            // The whole window is grabbed, because the grid's and the picture box's edges are both
            // under test.
            const QImage style = win->grab().toImage();
            formsqt::KeepFramePictures(true);
            const QImage first = win->grab().toImage();
            const int shown = formsqt::FramePicturesShown();
            const QImage again = win->grab().toImage();
            EXPECT_TRUE(first == style);
            EXPECT_TRUE(again == style);
            // Asks for at least one more picture, not an exact number, since in the last step one
            // edge of the grid goes through the style.
            EXPECT_GT(formsqt::FramePicturesShown(), shown);
        }
    }
}

}  // namespace
}  // namespace qttest
