// The member search in a real window (Qt offscreen), saved as a picture into
// the test's build folder.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include "platform/forms/qt/qt_backend.h"
#include "tests/pos/members/members_fixture.h"

// Font and bus libraries keep caches for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace members_test {
namespace {

// The dialog is shown through the real Qt backend, so the backend has to be installed before a
// test shows it and checked for failures before the dialog goes away.
class MemberFindScreenshot : public MembersTest {
protected:
    void SetUp() override {
        MembersTest::SetUp();
        // Qt picks its platform plugin when the application object is built, so the variable is
        // set ahead of Install.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A QApplication refers to argc and argv for as long as it lives, so they are static and
        // outlast this call.
        static int argc = 1;
        static char arg0[] = "test_pos_members_qt";
        static char* argv[] = {arg0, nullptr};
        forms::Runtime::Get().ResetForTests();
        qt = &formsqt::Install(argc, argv);
    }
    void TearDown() override {
        for (const auto& failure : qt->Failures()) ADD_FAILURE() << "backend: " << failure;
        dlg.DropSilently();
        MembersTest::TearDown();
        // No event loop runs here, so objects queued with deleteLater are deleted by hand, after
        // the dialog has been dropped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    formsqt::QtBackend* qt = nullptr;
};

TEST_F(MemberFindScreenshot, TheDialogFitsItsWindow) {
    dlg.Show();
    ASSERT_TRUE(dlg.IsLoaded());
    QWidget* window = qt->WindowOf(dlg);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("회원"));
    // Every control lies inside its container.
    for (forms::Control* c : dlg.Controls()) {
        // A control's position counts from its container, or from the dialog when it has none, so
        // its far edge is held against that one's size.
        const double width = c->Container() ? c->Container()->Width() : dlg.ScaleWidth();
        const double height = c->Container() ? c->Container()->Height() : dlg.ScaleHeight();
        EXPECT_LE(c->Left() + c->Width(), width) << c->Name();
        EXPECT_LE(c->Top() + c->Height(), height) << c->Name();
    }
    forms::user::Type(dlg.TxtSearch, "WW123");
    QCoreApplication::processEvents();
    QImage image = window->grab().toImage();
    image.save(QDir(QStringLiteral(MORIQ_SCREENSHOT_DIR)).absoluteFilePath("member_find.png"), "PNG");
    // A ScaleWidth of 6000 must give a picture 400 wide, as 6000 / 15 = 400; the cast drops a
    // fraction.
    EXPECT_EQ(image.width(), static_cast<int>(dlg.ScaleWidth() / 15));
}

}  // namespace
}  // namespace members_test
