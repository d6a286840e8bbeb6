// A pole display for the bench runs: a pseudo-terminal whose slave side the
// sale screen opens as its COM port, and a thread that reads and drops what
// the screen writes, so the line never fills and a write never waits.
//
//   bench::PoleDisplay pole;
//   config.comPorts[4] = pole.Path();   // the demo's printer kind shows totals on COM4
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace bench {

class PoleDisplay {
public:
    PoleDisplay() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            std::perror("pole display: no pseudo-terminal");
            std::exit(1);
        }
        path_ = ::ptsname(master_);
        // Held open so the master side stays connected while the screen opens
        // and closes the slave.
        keeper_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (keeper_ < 0) {
            std::perror(path_.c_str());
            std::exit(1);
        }
        // The reader takes what came every few milliseconds, as a device
        // drains its line without a process woken by each write: a reader
        // woken by every write of the screen could take the processor from
        // the screen on a loaded machine, a wait the till never has.
        reader_ = std::thread([this] {
            char chunk[4096];
            while (!stop_) {
                pollfd p{master_, POLLIN, 0};
                if (::poll(&p, 1, 100) > 0 && ::read(master_, chunk, sizeof chunk) <= 0) ::usleep(1000);
                ::usleep(2000);
            }
        });
    }
    ~PoleDisplay() {
        stop_ = true;
        reader_.join();
        ::close(keeper_);
        ::close(master_);
    }
    PoleDisplay(const PoleDisplay&) = delete;
    PoleDisplay& operator=(const PoleDisplay&) = delete;

    const std::string& Path() const { return path_; }

private:
    int master_ = -1, keeper_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

}  // namespace bench
