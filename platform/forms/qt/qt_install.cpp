#include "platform/forms/qt/qt_backend.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>

#include "platform/forms/qt/convert.h"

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

}  // namespace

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
            new QApplication(fallbackArgc, g_argv);
        } else {
            new QApplication(argc, argv);
        }
    }
    InstallFontSubstitutes();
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
