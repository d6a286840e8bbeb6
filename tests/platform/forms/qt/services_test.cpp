// DoEvents, posted keys, the clipboard, the busy pointer, End, the
// save-file dialog, runtime errors and the choice of backend at start.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTimer>

#include "platform/forms/box_keys.h"
#include "platform/forms/progress.h"
#include "platform/forms/qt/convert.h"
#include "platform/vb/error.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

TEST_F(QtTest, DoEventsPumpsQtsQueue) {
    bool timerRan = false, queuedRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QMetaObject::invokeMethod(
        qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);
    EXPECT_EQ(DoEvents(), 0);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(queuedRan);
}

TEST_F(QtTest, PostedKeysRunOnceTheHandlerReturned) {
    auto& f = AllKinds();
    Hook<> click(f.BtnFind.Click, [&] {
        PostKey(vbKeyF3);
        f.log.push_back("handler done");
    });
    f.Show();
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);
    EXPECT_EQ(f.log, (std::vector<std::string>{"BtnFind_Click", "handler done", "Form_KeyDown 114/0"}));
    // Posted from outside any handler: handled by the event loop.
    f.log.clear();
    PostKey(vbKeyF4);
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(WaitFor([&] { return !f.log.empty(); }));
    EXPECT_EQ(f.log, (std::vector<std::string>{"Form_KeyDown 115/0"}));
}

// A device that has something to report once `readyAfterMs` passed since
// it was armed, as a card reader has once a card was swiped: polled, it
// raises its receive event.
struct Device {
    Event<> Receive;
    QElapsedTimer armed;
    int readyAfterMs = 0;
    bool pending = false;
    int polls = 0;
    void Arm(int ms) {
        readyAfterMs = ms;
        pending = true;
        armed.start();
    }
    void Poll() {
        ++polls;
        if (!pending || armed.elapsed() < readyAfterMs) return;
        pending = false;
        Receive();
    }
};

TEST_F(QtTest, EventSourcesRaiseTheirEventsWhileAModalFormWaits) {
    auto& f = AllKinds();
    auto& ask = Ask();
    Device reader;
    int source = AddEventSource([&] { reader.Poll(); });
    int pollsInHandler = -1;
    bool answered = false;
    // The dialog's receive handler: the first data is a card number; the
    // handler tells the user (a message box, a loop of its own) while more
    // data is ready, which must wait until the handler returned; the next
    // data closes the dialog.
    int received = 0;
    Hook<> receive(reader.Receive, [&] {
        ask.log.push_back("Receive " + std::to_string(++received) + " " + ask.TxtQty.Text());
        if (received > 1) {
            ask.Unload();
            return;
        }
        ask.TxtQty.SetText("9410123412341234");
        reader.Arm(0);
        const int before = reader.polls;
        // Once the box is open, it stays for several poll intervals: none
        // may reach the source while the handler waits.
        auto opened = std::make_shared<QElapsedTimer>();
        WhenReady(
            [opened] {
                auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible()) return false;
                if (!opened->isValid()) opened->start();
                return opened->elapsed() > 5 * formsqt::QtBackend::kPollIntervalMs;
            },
            [&, before] {
                pollsInHandler = reader.polls - before;
                dynamic_cast<QMessageBox*>(QApplication::activeModalWidget())->buttons().front()->click();
                answered = true;
            });
        MsgBox("카드를 읽었습니다.", vbInformation);
    });
    f.Show();
    EXPECT_FALSE(ui->Polling());
    // Nobody calls DoEvents: the dialog's loop waits for the user alone.
    WhenModalForm(ask, [&] {
        EXPECT_TRUE(ui->Polling());
        reader.Arm(150);
    });
    // A stuck dialog fails the test instead of hanging it.
    QTimer::singleShot(3000, [&] {
        if (ask.IsLoaded()) ask.Unload();
    });
    ask.Show(vbModal);

    EXPECT_EQ(ask.log,
              (std::vector<std::string>{"Ask Load", "Receive 1 ", "Receive 2 9410123412341234", "Ask Unload"}));
    EXPECT_TRUE(answered);
    EXPECT_EQ(pollsInHandler, 0);
    // No loop of the backend runs: no polling behind the program's back.
    EXPECT_FALSE(ui->Polling());
    const int polls = reader.polls;
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(reader.polls, polls);
    RemoveEventSource(source);
}

// A device with a file descriptor (a serial port) is polled when the
// descriptor turns readable, not now and then: an idle program sleeps.
TEST_F(QtTest, ADeviceWithADescriptorIsPolledWhenItHasSomethingAndNotBefore) {
    auto& f = AllKinds();
    auto& ask = Ask();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
    int polls = 0;
    std::string got;
    const int source = AddEventSource(
        [&] {
            ++polls;
            char bytes[16];
            const ssize_t n = ::read(fds[0], bytes, sizeof bytes);
            if (n <= 0) return;
            got.append(bytes, static_cast<std::size_t>(n));
            ask.Unload();
        },
        fds[0]);
    f.Show();
    int pollsBeforeData = -1;
    WhenModalForm(ask, [&] {
        EXPECT_TRUE(ui->Polling());
        // Several poll intervals with nothing to read, then a byte.
        QTimer::singleShot(6 * formsqt::QtBackend::kPollIntervalMs, [&] {
            pollsBeforeData = polls;
            EXPECT_EQ(::write(fds[1], "7", 1), 1);
        });
    });
    QTimer::singleShot(3000, [&] {
        if (ask.IsLoaded()) ask.Unload();
    });
    ask.Show(vbModal);
    EXPECT_EQ(pollsBeforeData, 0);
    EXPECT_EQ(got, "7");
    EXPECT_EQ(polls, 1);
    EXPECT_FALSE(ui->Polling());
    RemoveEventSource(source);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(QtTest, TheClipboardIsTheSystemsClipboard) {
    Clipboard.SetText("8801234567890");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "8801234567890");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("복사한 상품명"));
    EXPECT_EQ(Clipboard.GetText(), "복사한 상품명");
    Clipboard.Clear();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    // Copy and paste in a text box.
    auto& f = AllKinds();
    f.Show();
    f.TxtCode.SetFocus();
    f.TxtCode.SetText("ABCDEF");
    f.TxtCode.SetSelStart(1);
    f.TxtCode.SetSelLength(3);
    QWidget* txt = ui->WidgetOf(f.TxtCode);
    QTest::keyClick(txt, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "BCD");
    EXPECT_EQ(f.TxtCode.Text(), "ABCDEF");
    QTest::keyClick(txt, Qt::Key_End);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("가나\r\n다"));
    QTest::keyClick(txt, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.TxtCode.Text(), "ABCDEF가나");
    EXPECT_EQ(dynamic_cast<QLineEdit*>(txt)->text(), QString::fromUtf8("ABCDEF가나"));
    // A handler that takes the key keeps the paste from happening.
    Hook<int&> block(f.TxtCode.KeyPress, [](int& a) {
        if (a == 22) a = 0;
    });
    QTest::keyClick(txt, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.TxtCode.Text(), "ABCDEF가나");
}

TEST_F(QtTest, TheBusyPointerCoversTheProgram) {
    Screen.SetMousePointer(vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen.SetMousePointer(vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen.Width(), QGuiApplication::primaryScreen()->size().width() * 15.0);
}

TEST_F(QtTest, EndStopsTheWindows) {
    auto& f = AllKinds();
    Hook<> click(f.BtnFind.Click, [] { End(3); });
    f.Show();
    QTimer::singleShot(0, [&] { QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton); });
    EXPECT_EQ(formsqt::Run(), 3);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(ui->WindowOf(f), nullptr);
}

TEST_F(QtTest, RunEndsWhenTheLastFormIsUnloaded) {
    auto& f = AllKinds();
    f.Show();
    QTimer::singleShot(0, [&] { f.Unload(); });
    EXPECT_EQ(formsqt::Run(), 0);
}

TEST_F(QtTest, AnErrorNoHandlerCaughtIsShownAndTheProgramGoesOn) {
    failuresExpected = true;
    auto& f = AllKinds();
    Hook<> click(f.BtnFind.Click, [] { throw vb::Error(5, "Invalid procedure call or argument"); });
    f.Show();
    QString shown;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->buttons().front()->click();
    });
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);
    EXPECT_EQ(shown, "Run-time error '5':\n\nInvalid procedure call or argument");
    EXPECT_TRUE(f.IsLoaded());
    ASSERT_EQ(ui->Failures().size(), 1u);
}

TEST_F(QtTest, AScanTypedAtABoxAnswersItNotAndIsNamedAfterIt) {
    auto& f = AllKinds();
    f.Show();
    QPointer<QMessageBox> asked;
    QString told;
    bool stayed = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        asked = box;
        // A reader's code and Enter, 8 ms a key: the box stays.
        unsigned long ms = 100000;
        for (QChar c : QStringLiteral("8801"))
            KeyAt(box, c.unicode(), QString(c), ms += 8);
        KeyAt(box, Qt::Key_Return, "\r", ms += 8);
        stayed = box->isVisible() && QApplication::activeModalWidget() == box;
        // Then the box that names the code.
        WhenReady(
            [&] {
                auto* b = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
                return b && b != asked && b->isVisible();
            },
            [&] {
                auto* b = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
                told = b->text();
                b->buttons().front()->click();
            });
        // The cashier's Enter, after a pause: the default button (아니요).
        KeyAt(box, Qt::Key_Return, "\r", ms + 1000);
    });
    EXPECT_EQ(MsgBox("삭제하시겠습니까?", vbYesNo + vbQuestion + vbDefaultButton2, "삭제"), vbNo);
    EXPECT_TRUE(stayed) << "the scan's Enter answered the box";
    EXPECT_EQ(told, QString::fromStdString(forms::BoxKeptTypedText("8801")));
}

TEST_F(QtTest, TheSaveFileDialogAnswersThePathChosen) {
    char tmpl[] = "/tmp/forms_qt_save_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    SaveFileRequest r;
    r.title = "엑셀로 저장";
    r.initialDir = dir;
    // A description that already names its pattern (the exports' own
    // filters) shows it once.
    r.filters = {{"Excel 파일", "*.xls"}, {"Hyper Text Mark-Up Language (*.HTM)", "*.HTM"}, {"모든 파일", "*.*"}};
    r.defaultExt = "xls";
    QString title;
    QStringList filters;
    WhenModal<QFileDialog>([&](QFileDialog* dlg) {
        title = dlg->windowTitle();
        filters = dlg->nameFilters();
        dlg->selectFile(QString::fromStdString(dir + "/매출현황"));
        QMetaObject::invokeMethod(dlg, "accept");
    });
    auto chosen = SaveFileDialog(r);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(title, QString::fromUtf8("엑셀로 저장"));
    EXPECT_EQ(filters, (QStringList{QString::fromUtf8("Excel 파일 (*.xls)"), "Hyper Text Mark-Up Language (*.HTM)",
                                    QString::fromUtf8("모든 파일 (*.*)")}));
    EXPECT_EQ(chosen->path, dir + "/매출현황.xls");
    EXPECT_EQ(chosen->title, "매출현황.xls");

    WhenModal<QFileDialog>([](QFileDialog* dlg) { QMetaObject::invokeMethod(dlg, "reject"); });
    EXPECT_FALSE(SaveFileDialog(r).has_value());
    std::filesystem::remove_all(dir);
}

// Long work shows in Qt's progress dialog: its label, how far it is, no
// cancel button, shown once the work has taken a second; gone at the end.
TEST_F(QtTest, LongWorkShowsQtsProgressDialog) {
    {
        forms::Progress progress("PDF 파일을 만들고 있습니다.", 1921);
        QProgressDialog* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w)) shown = d;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->labelText(), QString::fromUtf8("PDF 파일을 만들고 있습니다."));
        EXPECT_EQ(shown->maximum(), 1921);
        EXPECT_EQ(shown->minimumDuration(), 1000);
        // Its title whole in a window manager's title bar.
        EXPECT_GE(shown->minimumWidth(), shown->fontMetrics().horizontalAdvance(shown->windowTitle()) + 160);
        EXPECT_TRUE(shown->findChildren<QPushButton*>().isEmpty()) << "the work cannot be cancelled";
        progress.Step(960);
        EXPECT_EQ(shown->value(), 960);
        progress.Step(1921);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible());
}

// The texts a user reads on a dialog's buttons and labels (without the
// access marks), the blank ones left out.
QStringList DialogTexts(QWidget* dlg) {
    QStringList texts;
    for (auto* b : dlg->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) texts << b->text().remove(u'&');
    for (auto* l : dlg->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) texts << l->text().remove(u'&');
    return texts;
}

bool HasHangul(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
}

// The save-file dialog's list of details, each column whole: a folder's
// kind "폴더", a file's kind by the platform's type name; no cell cut.
TEST_F(QtTest, TheSaveFileDialogsDetailsAreKoreanAndWhole) {
    char tmpl[] = "/tmp/forms_qt_details_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    std::filesystem::create_directory(dir / "월별");
    std::ofstream(dir / "재고현황.html") << "<p>";
    SaveFileRequest r;
    r.title = "Html 전환";
    r.initialDir = dir.string();
    r.filters = {{"Html 파일", "*.html"}};
    std::vector<QStringList> rows;
    std::vector<std::string> cut;
    WhenModal<QFileDialog>([&](QFileDialog* dlg) {
        dlg->setViewMode(QFileDialog::Detail);
        auto* details = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        QAbstractItemModel* m = details->model();
        ASSERT_TRUE(WaitFor([&] { return m->rowCount(details->rootIndex()) == 2; }));
        QCoreApplication::processEvents();
        for (int row = 0; row < 2; ++row) {
            QStringList cells;
            for (int col = 0; col < 4; ++col) {
                const QModelIndex at = m->index(row, col, details->rootIndex());
                cells << at.data().toString();
                const int need = details->fontMetrics().horizontalAdvance(at.data().toString());
                if (col > 0 && need > details->header()->sectionSize(col))
                    cut.push_back(at.data().toString().toStdString());
            }
            rows.push_back(cells);
        }
        QMetaObject::invokeMethod(dlg, "reject");
    });
    EXPECT_FALSE(SaveFileDialog(r).has_value());
    ASSERT_EQ(rows.size(), 2u);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows[0][0], QString::fromUtf8("월별"));
    EXPECT_EQ(rows[0][2], QString::fromUtf8("폴더"));
    EXPECT_EQ(rows[1][0], QString::fromUtf8("재고현황.html"));
    EXPECT_TRUE(HasHangul(rows[1][2])) << rows[1][2].toStdString();
    EXPECT_TRUE(cut.empty()) << cut.front();
    std::filesystem::remove_all(dir);
}

// The save-file dialog, opened as the screens open it, words each file's
// size and date as Qt's Korean does ("500 바이트", "26. 12. 14. 오후 10:34"),
// and shows the size, kind and date columns whole within its list at its
// own size (no "…", nothing beyond the list's right edge).
TEST_F(QtTest, TheSaveFileDialogsSizesAndDatesAreKoreanAndWhole) {
    char tmpl[] = "/tmp/forms_qt_sizes_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    const struct {
        const char* name;
        size_t bytes;
        const char* size;
    } files[] = {{"가.html", 500, "500 바이트"}, {"나.html", 2000, "1.95 KiB"}, {"다.html", 5000000, "4.77 MiB"}};
    const QDateTime modified(QDate(2026, 12, 14), QTime(22, 34, 55));
    for (const auto& f : files) {
        std::ofstream(dir / f.name) << std::string(f.bytes, 'x');
        QFile file(QString::fromStdString((dir / f.name).string()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    SaveFileRequest r;
    r.title = "Html 전환";
    r.initialDir = dir.string();
    r.filters = {{"Html 파일", "*.html"}};
    std::vector<QStringList> rows;
    std::vector<std::string> cut;
    WhenModal<QFileDialog>([&](QFileDialog* dlg) {
        auto* details = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        QAbstractItemModel* m = details->model();
        const auto cell = [&](int row, int col) { return m->index(row, col, details->rootIndex()).data().toString(); };
        // The sizes and dates come as the model learns them.
        ASSERT_TRUE(WaitFor([&] {
            if (m->rowCount(details->rootIndex()) != 3) return false;
            for (int row = 0; row < 3; ++row)
                if (cell(row, 1).isEmpty() || cell(row, 3).isEmpty()) return false;
            return true;
        }));
        WaitForQuiet(dlg);
        QHeaderView* header = details->header();
        auto* view = static_cast<QAbstractItemView*>(details);
        for (int row = 0; row < 3; ++row) rows.push_back({cell(row, 0), cell(row, 1), cell(row, 3)});
        for (int col = 1; col < 4; ++col) {
            const std::string what = header->model()->headerData(col, Qt::Horizontal).toString().toStdString();
            if (view->sizeHintForColumn(col) > header->sectionSize(col)) cut.push_back(what + " cut");
            if (header->sectionViewportPosition(col) + header->sectionSize(col) > details->viewport()->width())
                cut.push_back(what + " beyond the list");
        }
        QMetaObject::invokeMethod(dlg, "reject");
    });
    EXPECT_FALSE(SaveFileDialog(r).has_value());
    ASSERT_EQ(rows.size(), 3u);
    std::sort(rows.begin(), rows.end());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i][0].toStdString(), files[i].name);
        EXPECT_EQ(rows[i][1].toStdString(), files[i].size);
        EXPECT_EQ(rows[i][2].toStdString(), "26. 12. 14. 오후 10:34");
    }
    EXPECT_TRUE(cut.empty()) << cut.front();
    std::filesystem::remove_all(dir);
}

// Qt's own dialogs speak Korean: every caption of a button and a label that
// holds a word holds Hangul (the file dialog's "Look in", "File name",
// "Save", "Cancel"; the print dialog's OK and Cancel).
TEST_F(QtTest, QtsOwnDialogsSpeakKorean) {
    SaveFileRequest r;
    r.title = "엑셀로 저장";
    r.initialDir = std::filesystem::temp_directory_path().string();
    r.filters = {{"Excel 파일", "*.xls"}};
    QStringList fileTexts;
    QString saveButton;
    WhenModal<QFileDialog>([&](QFileDialog* dlg) {
        fileTexts = DialogTexts(dlg);
        if (auto* box = dlg->findChild<QDialogButtonBox*>()) {
            if (auto* b = box->button(QDialogButtonBox::Save)) saveButton = b->text();
        }
        QMetaObject::invokeMethod(dlg, "reject");
    });
    EXPECT_FALSE(SaveFileDialog(r).has_value());
    EXPECT_EQ(saveButton, QString::fromUtf8("저장(&S)"));
    ASSERT_FALSE(fileTexts.isEmpty());
    for (const QString& t : fileTexts) {
        const bool word = std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); });
        if (word && !t.contains(u'*')) {
            EXPECT_TRUE(HasHangul(t)) << t.toStdString();
        }
    }

    PrintDialogRequest p;
    p.printers = {"영수증 프린터"};
    QStringList printTexts;
    WhenModal<QDialog>([&](QDialog* dlg) {
        for (auto* b : dlg->findChildren<QAbstractButton*>()) printTexts << b->text().remove(u'&');
        QMetaObject::invokeMethod(dlg, "reject");
    });
    EXPECT_FALSE(PrintDialog(p).has_value());
    ASSERT_EQ(printTexts.size(), 2);
    for (const QString& t : printTexts) EXPECT_TRUE(HasHangul(t)) << t.toStdString();
}

TEST_F(QtTest, InstallIfDisplayTakesTheWindowsWhenThereIsAScreen) {
    static int argc = 1;
    static char arg0[] = "Moriq_POS";
    static char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(formsqt::HasDisplay());  // QT_QPA_PLATFORM=offscreen
    EXPECT_TRUE(formsqt::InstallIfDisplay(argc, argv));
    ui = formsqt::Installed();
    ASSERT_NE(ui, nullptr);
}

// Which backend the program takes at start: the windows when a display is
// there, the headless core otherwise.
TEST(QtDisplay, TheProgramLooksForAScreenInItsEnvironment) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        unsetenv(names[i]);
    }
    EXPECT_FALSE(formsqt::HasDisplay());
    setenv("DISPLAY", "", 1);
    EXPECT_FALSE(formsqt::HasDisplay());
    for (const char* name : names) {
        setenv(name, name[0] == 'Q' ? "xcb" : ":1", 1);
        EXPECT_TRUE(formsqt::HasDisplay()) << name;
        unsetenv(name);
    }
    int argc = 1;
    char arg0[] = "Moriq_POS";
    char* argv[] = {arg0, nullptr};
    EXPECT_FALSE(formsqt::InstallIfDisplay(argc, argv));
    EXPECT_EQ(formsqt::Installed(), nullptr);
    // A display nobody serves is reported, and the program goes on headless.
    setenv("DISPLAY", ":947", 1);
    EXPECT_FALSE(formsqt::InstallIfDisplay(argc, argv));
    EXPECT_EQ(formsqt::Installed(), nullptr);
    unsetenv("DISPLAY");
    for (int i = 0; i < 3; ++i)
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
}

}  // namespace
}  // namespace qttest
