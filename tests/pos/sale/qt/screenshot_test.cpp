// The ready sale screen in a real window (Qt offscreen), saved as a picture
// into the test's build folder.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include "platform/forms/qt/qt_backend.h"
#include "tests/pos/sale/sale_fixture.h"

// Font and bus libraries keep caches for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace sale_test {
namespace {

// Renders the sale form through the Qt backend instead of the headless one and saves three
// pictures: the empty screen, a filled grid and a loaded slip. The base fixture prepares database,
// clock and globals first, then the form runtime is reset and Qt is installed over it. Most checks
// concern the window itself; of the pictures, only the width and the difference between the first
// two are tested.
class SaleScreenshot : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        // Qt picks its platform plugin when the application object is created, so this has to come
        // before Install.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and the argv pointer for its whole life, so these
        // must outlive SetUp.
        static int argc = 1;
        static char arg0[] = "test_pos_sale_qt";
        static char* argv[] = {arg0, nullptr};
        forms::Runtime::Get().ResetForTests();
        qt = &formsqt::Install(argc, argv);
    }
    void TearDown() override {
        // Read before the base TearDown, which installs the headless backend again.
        for (const auto& failure : qt->Failures()) ADD_FAILURE() << "backend: " << failure;
        SaleTest::TearDown();
        // No event loop runs here, so objects waiting in deleteLater are destroyed only by this
        // explicit flush.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QImage Shot(const QString& name) {
        QWidget* window = qt->WindowOf(sale());
        EXPECT_NE(window, nullptr);
        // EXPECT_NE carries on after a failure, and ASSERT cannot be used in a function that
        // returns a value, so the null window needs its own exit.
        if (!window) return {};
        QCoreApplication::processEvents();
        QImage image = window->grab().toImage();
        image.save(QDir(QStringLiteral(MORIQ_SCREENSHOT_DIR)).absoluteFilePath(name + ".png"), "PNG");
        return image;
    }
    formsqt::QtBackend* qt = nullptr;
};

TEST_F(SaleScreenshot, TheReadySaleScreen) {
    ScriptCompany();
    sale().Show();
    ASSERT_TRUE(sale().IsLoaded());
    QWidget* window = qt->WindowOf(sale());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Moriq POS"));
    QImage ready = Shot("sale_screen_ready");
    // Form sizes are in twips, 15 to a pixel: a width of 15,000 would give a picture 1,000 pixels
    // wide.
    EXPECT_EQ(ready.width(), static_cast<int>(sale().ScaleWidth() / 15));

    // The amounts come to 50,000, 43,000 and -3,000, together 90,000.
    PutLines({{"사과 (부사) 5kg", "221", 2, 25000, 27000},
              {"배 선물세트", "221", 1, 43000, 43000},
              {"매출할인", "221", 1, -3000, -3000}});
    sale().AmtSum();
    QImage lines = Shot("sale_screen_lines");
    EXPECT_NE(ready, lines);

    // A finished sale loaded for cancellation: slip number and the cancel button.
    sale().LblSlNo.SetTag("20261212000001");
    sale().LblSlNo.SetCaption("20261212000001(과)");
    sale().lblOrder.SetVisible(true);
    sale().BtnCardCancel.SetVisible(true);
    sale().btnTirlo.SetVisible(false);
    Shot("sale_screen_loaded_slip");
}

}  // namespace
}  // namespace sale_test
