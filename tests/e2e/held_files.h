#pragma once
// Files whose opens wait, as a reader of a file of /proc, of a slow network
// folder or of one another program holds waits: each open waits on a
// fanotify permission event the holder answers late or never. Closing the
// group lets every waiting open go on. Both need CAP_SYS_ADMIN (Held() is
// false without it).
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace e2e {

// A file nobody opens until it is let go.
class HeldFile {
public:
    explicit HeldFile(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "held";
        fd_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
        if (fd_ >= 0 && fanotify_mark(fd_, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, file.c_str()) != 0) LetGo();
    }
    ~HeldFile() { LetGo(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Held() const { return fd_ >= 0; }
    void LetGo() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// A folder whose files' first open waits until the work it starts has run
// for a while: the first open there is held for `hold`, then every open goes
// on.
class SlowFirstOpen {
public:
    explicit SlowFirstOpen(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        fd_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
        if (fd_ >= 0 &&
            fanotify_mark(fd_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0)
            LetGo();
    }
    ~SlowFirstOpen() { LetGo(); }
    SlowFirstOpen(const SlowFirstOpen&) = delete;
    SlowFirstOpen& operator=(const SlowFirstOpen&) = delete;
    bool Held() const { return fd_ >= 0; }
    // Waits for the first open, keeps it waiting for `hold`, then lets it and
    // every later open go (closing the group allows them). False when no
    // open came within `deadline`.
    bool HoldFirstOpen(std::chrono::milliseconds hold, std::chrono::seconds deadline) {
        pollfd p{fd_, POLLIN, 0};
        const bool came = poll(&p, 1, static_cast<int>(deadline.count() * 1000)) == 1;
        if (came) std::this_thread::sleep_for(hold);
        LetGo();
        return came;
    }
    void LetGo() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

}  // namespace e2e
