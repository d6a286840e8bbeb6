// A shown window stays shown while the program changes its buttons.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "qt_fixture.h"

namespace qttest {
namespace {

// The sale screen drops its maximize button and locks its size as it is
// first activated, its window already shown: the window is not hidden and
// shown again (a window manager still taking the first showing would keep
// it hidden for good), and it loses the button.
TEST_F(QtTest, AShownWindowIsNotHiddenWhenItsButtonsChange) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(win->windowFlags() & Qt::WindowMaximizeButtonHint);
    struct Watch : QObject {
        int hides = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) ++hides;
            return false;
        }
    } watch;
    win->installEventFilter(&watch);
    f.SetMaxButton(false);
    f.SetSizeLocked(true);
    QApplication::processEvents();
    win->removeEventFilter(&watch);
    EXPECT_EQ(watch.hides, 0) << "the window was hidden and shown again";
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(win->windowFlags() & Qt::WindowMaximizeButtonHint);
    ASSERT_NE(win->windowHandle(), nullptr);
    EXPECT_FALSE(win->windowHandle()->flags() & Qt::WindowMaximizeButtonHint);
}

}  // namespace
}  // namespace qttest
