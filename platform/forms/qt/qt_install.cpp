#include "platform/forms/qt/qt_backend.h"

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QThreadPool>
#include <QTranslator>
#include <QWidget>

#include "platform/forms/large_arrays.h"
#include "platform/forms/progress.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"

namespace formsqt {

using forms::Control;
using forms::ControlKind;
using forms::Form;
using forms::Prop;
using forms::Runtime;

// ---------------------------------------------------------------------------

namespace {

char g_arg0[] = "Moriq_POS";
char* g_argv[] = {g_arg0, nullptr};

// The controls' own parts at the sizes the screens were designed with: a
// check box's or option button's box of 13 pixels with 3 pixels before its
// caption, so a caption keeps the room its control was given (Qt's style
// takes 20 pixels there, which cut "공인바코드" in a check box of 1100 twips).
class DesignedControlStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric m, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override {
        switch (m) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight: return 13;
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing: return 3;
            default: return QProxyStyle::pixelMetric(m, option, widget);
        }
    }
    // A grid that draws its lines itself has the table draw none.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override {
        if (hint == SH_Table_GridLineColor) {
            const auto* grid = dynamic_cast<const GridView*>(widget);
            if (grid && grid->DrawsOwnGridLines()) return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Qt's own dialogs and buttons (the save-file dialog, OK/Cancel of a button
// box) speak the till's language: Korean, from the distribution's Qt
// translation files, whatever the machine's locale. Without those files they
// stay English; the till works the same.
void LoadKoreanTranslations() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_ko"), folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
        std::fprintf(stderr, "Moriq_POS: Qt's Korean translations (qtbase_ko) are not in %s; its dialogs stay English.\n",
                     folder.toLocal8Bit().constData());
    }
}

// Qt's own texts that follow the locale (the kinds of files of the file
// dialog, the platform's shared-mime-info names) in the till's language.
void UseKoreanLocale() { QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea)); }

// The environment variables Qt's system locale is read from on this
// platform: LC_ALL above the rest, LANGUAGE over the language of the words.
constexpr const char* kLocaleVariables[] = {"LC_ALL",         "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES",
                                            "LC_MEASUREMENT", "LC_COLLATE", "LANG",    "LANGUAGE"};

// The values of the locale variables, put back as they were when it goes.
class SavedLocaleVariables {
public:
    SavedLocaleVariables() {
        for (const char* name : kLocaleVariables)
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~SavedLocaleVariables() {
        for (const auto& v : saved_) v.set ? qputenv(v.name, v.value) : qunsetenv(v.name);
    }
    SavedLocaleVariables(const SavedLocaleVariables&) = delete;
    SavedLocaleVariables& operator=(const SavedLocaleVariables&) = delete;

private:
    struct Variable {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Variable> saved_;
};

// Makes the application object with Qt's system locale Korean for dates
// (LC_TIME) and for the words of its views (LC_MESSAGES): the file dialog's
// list words sizes and dates in the system locale ("500 바이트", "26. 12. 14.
// 오후 10:34"), which Qt reads from the environment as the application
// starts. The Korean values stand only while the application object is made:
// it also puts the environment's locale in force for the C library
// (setlocale), which is then put back to the user's. Left Korean, on a
// machine without the C library's Korean locale every category falls to the
// ASCII "C" locale, and Xlib writes the windows' titles (WM_NAME) without
// their Hangul, where the window manager and xdotool look them up.
void MakeApplicationWithKoreanSystemLocale(int& argc, char** argv) {
    {
        const SavedLocaleVariables saved;
        const QByteArray all = qgetenv("LC_ALL");
        if (!all.isEmpty()) {
            // LC_ALL stands for every category the Korean ones leave.
            for (const char* name : kLocaleVariables)
                if (std::strcmp(name, "LANGUAGE") != 0) qputenv(name, all);
            qunsetenv("LC_ALL");
        }
        qunsetenv("LANGUAGE");
        for (const char* name : {"LC_TIME", "LC_MESSAGES"}) qputenv(name, "ko_KR.UTF-8");
        new QApplication(argc, argv);
        (void)QLocale::system();  // Qt reads its system locale now
    }
    std::setlocale(LC_ALL, "");
}

// A progress display shows once the work has taken this long.
constexpr int kProgressAfterMs = 1000;

// Long work (forms::Progress) shows in Qt's progress dialog once it has
// taken a second, over the window of the form the work was started from and
// belonging to it, so a window manager keeps it above that window (just after
// a save or print dialog closed no window is active yet, and a dialog of no
// window stays under the one the user looks at). It has no cancel button (the
// work runs to its end) and is not modal, so setting its value never runs the
// user's input: the work's DoEvents paints it and the windows behind it.
void InstallProgressDisplay() {
    static QPointer<QProgressDialog> dialog;
    forms::ProgressDisplay display;
    display.begin = [](const std::string& label, int total) {
        delete dialog;
        QWidget* owner = Installed() ? Installed()->OwnerWindow() : nullptr;
        dialog = new QProgressDialog(QString::fromStdString(label), QString(), 0, std::max(total, 1),
                                     owner ? owner : QApplication::activeWindow());
        dialog->setWindowTitle(QString::fromStdString(label));
        KeepTitleWhole(*dialog);
        dialog->setWindowModality(Qt::NonModal);
        dialog->setMinimumDuration(kProgressAfterMs);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setValue(0);
    };
    display.step = [](int done) {
        if (dialog) dialog->setValue(std::min(done, dialog->maximum()));
    };
    display.end = [] {
        if (!dialog) return;
        HandKeyboardOn(dialog, dialog->parentWidget());
        dialog->hide();
        dialog->deleteLater();
        dialog = nullptr;
    };
    forms::SetProgressDisplay(std::move(display));
}

// A list's rows and cells are freed when it closes. glibc gives the top of
// its heap back to the system as soon as more than 128 KB lie free there,
// and maps and unmaps each block from 128 KB on by itself: the next list
// then takes its pages anew from the kernel, a fault each -- a third of the
// time of the code finder's statement for 1,000 goods. The till keeps up to
// 8 MB freed for the next list; blocks below 2 MB come from the heap (a
// grid's longer arrays have their own mapping, large_arrays.h).
void KeepFreedMemoryForTheNextList() {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(forms::large_arrays::kLargeBytes));
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
}

}  // namespace

void RaiseWindow(QWidget* w) {
    static const bool canRaise = [] {
        const QString platform = QGuiApplication::platformName();
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    }();
    if (canRaise) w->raise();
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

QtBackend& Install(int& argc, char** argv) {
    if (!QApplication::instance()) {
        // The application object lives as long as the program (never deleted:
        // windows may still be torn down while the program exits).
        if (argc < 1 || !argv) {
            static int fallbackArgc = 1;
            MakeApplicationWithKoreanSystemLocale(fallbackArgc, g_argv);
        } else {
            MakeApplicationWithKoreanSystemLocale(argc, argv);
        }
    }
    InstallFontSubstitutes();
    LoadKoreanTranslations();
    UseKoreanLocale();
    InstallProgressDisplay();
    if (!dynamic_cast<DesignedControlStyle*>(QApplication::style())) QApplication::setStyle(new DesignedControlStyle);
    // Qt's raster painter hands any fill taller than about a hundred lines
    // (a list's scroll bar, a gradient) to the global thread pool in slices,
    // one thread each, and waits for them. For a till's small windows, waking
    // up to one thread per core costs more than the fill itself: a list
    // dialog painted 1 to 1.5 ms slower so. One thread takes the slices.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    KeepFreedMemoryForTheNextList();
    auto backend = std::make_unique<QtBackend>();
    QtBackend& b = *backend;
    Runtime::Get().SetBackend(std::move(backend));
    // The windows go before the application object's world does.
    static const bool registered = (std::atexit([] {
                                        if (Installed()) Runtime::Get().SetBackend(nullptr);
                                    }),
                                    true);
    (void)registered;
    return b;
}

namespace {

// Whether the X server of a local display (":0", "unix:1.0") takes a
// connection; Qt ends the program when it cannot reach its display. Other
// displays (another host, Wayland, a platform given) are Qt's to judge.
bool LocalXServerAnswers(const std::string& display) {
    size_t colon = display.rfind(':');
    if (colon == std::string::npos) return true;
    std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return true;
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (bool abstract : {true, false}) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return true;
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        size_t at = abstract ? 1 : 0;  // the abstract name has a leading NUL
        std::memcpy(a.sun_path + at, path.c_str(), path.size());
        socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
        bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), len) == 0;
        close(fd);
        if (ok) return true;
    }
    return false;
}

}  // namespace

bool InstallIfDisplay(int& argc, char** argv) {
    if (!HasDisplay()) return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    if (!(platform && *platform) && !(wayland && *wayland) && display && !LocalXServerAnswers(display)) {
        std::fprintf(stderr, "Moriq_POS: the display %s does not answer; the forms run without windows.\n", display);
        return false;
    }
    Install(argc, argv);
    return true;
}

QtBackend* Installed() { return dynamic_cast<QtBackend*>(&Runtime::Get().backend()); }

int Run() {
    QtBackend* b = Installed();
    return b ? b->Run() : 0;
}

}  // namespace formsqt
