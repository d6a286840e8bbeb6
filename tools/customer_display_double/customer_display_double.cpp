#include "tools/customer_display_double/customer_display_double.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "tools/customer_display_double/pole_display.h"

namespace customerdisplay {

namespace fs = std::filesystem;

namespace {

// A frame is complete once the line has been quiet this long (the till sends
// each frame in one write).
constexpr int kQuietMs = 50;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("customer_display_double: " + what + ": " + std::strerror(errno));
}

}  // namespace

CustomerDisplayDouble::CustomerDisplayDouble(fs::path link, fs::path shows)
    : link_(std::move(link)), shows_(std::move(shows)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Fail("no pseudo-terminal");
    device_ = ptsname(master_);
    // Held open so that the line stays up while the till opens and closes
    // its port; raw, so that bytes pass as they are until the till sets it.
    keeper_ = open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keeper_ < 0) Fail("cannot open " + device_);
    termios t{};
    if (tcgetattr(keeper_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(keeper_, TCSANOW, &t);
    }
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(link_, ec))) fs::remove(link_, ec);
    if (link_.has_parent_path()) fs::create_directories(link_.parent_path(), ec);
    if (symlink(device_.c_str(), link_.c_str()) != 0) {
        const int error = errno;
        close(keeper_);
        close(master_);
        errno = error;
        Fail("cannot make the link " + link_.string());
    }
    if (shows_.has_parent_path()) fs::create_directories(shows_.parent_path(), ec);
    // Like every file of the till's, what the display showed is the user's
    // alone: made so, and an earlier run's file narrowed before it is used.
    const int shown = open(shows_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (shown < 0 || fchmod(shown, 0600) != 0) {
        const int error = errno;
        if (shown >= 0) close(shown);
        errno = error;
        fs::remove(link_, ec);
        close(keeper_);
        close(master_);
        Fail("cannot write " + shows_.string());
    }
    close(shown);
    reader_ = std::thread([this] { Read(); });
}

CustomerDisplayDouble::~CustomerDisplayDouble() {
    stop_ = true;
    reader_.join();
    // The link goes unless another double has taken its place meanwhile.
    std::error_code ec;
    if (fs::read_symlink(link_, ec) == device_) fs::remove(link_, ec);
    close(keeper_);
    close(master_);
}

std::vector<std::string> CustomerDisplayDouble::Frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

void CustomerDisplayDouble::SetLog(std::function<void(const std::string&)> log) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_ = std::move(log);
}

void CustomerDisplayDouble::Read() {
    PoleDisplay display;
    char chunk[512];
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        const int ready = poll(&p, 1, kQuietMs);
        if (ready > 0 && (p.revents & POLLIN)) {
            const ssize_t n = read(master_, chunk, sizeof chunk);
            if (n > 0) display.Feed(std::string_view(chunk, static_cast<std::size_t>(n)));
        } else if (ready == 0) {
            display.Quiet();
        }
        Record(display.TakeFrames());
    }
    display.Quiet();
    Record(display.TakeFrames());
}

void CustomerDisplayDouble::Record(const std::vector<std::string>& frames) {
    if (frames.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::ofstream out(shows_, std::ios::app);
    for (const std::string& frame : frames) {
        out << frame << '\n';
        frames_.push_back(frame);
        if (log_) log_(frame);
    }
}

}  // namespace customerdisplay
