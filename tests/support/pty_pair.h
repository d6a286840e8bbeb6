#pragma once
// A pseudo-terminal pair standing in for a serial line: the program opens the
// slave side as COM<n> (the platform configuration maps the port to it), the
// test plays the device on the master side.
//
//   test_support::PtyPair line;
//   line.MapAsComPort(3);                  // COM3 -> the slave side
//   ... the program writes to COM3 ...
//   EXPECT_EQ(line.Read(5), "\x1b\x70\x00\x01\x01"s);
//   line.Write("card data\r");             // the program receives it
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sys/config.h"

namespace test_support {

class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        slavePath_ = ptsname(master_);
        // Held open (never read) so that the master side stays connected while
        // the program opens and closes the slave.
        keeper_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (keeper_ < 0) throw std::runtime_error("cannot open " + slavePath_);
    }
    ~PtyPair() {
        close(keeper_);
        close(master_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    // Puts a configuration in force whose COM<port> is the slave side (other
    // ports of `config` are kept).
    void MapAsComPort(int port, sys::PlatformConfig config = sys::PlatformConfig{}) const {
        config.comPorts[port] = slavePath_;
        sys::SetConfig(std::move(config));
    }

    // Reads exactly `count` bytes the program wrote, waiting for them (at most
    // 10 s, then answers what came).
    std::string Read(std::size_t count) const {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(master_, chunk, std::min(sizeof chunk, count - got.size()));
            if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }
    // Whether bytes the program wrote are waiting now (no wait).
    bool HasPending() const {
        pollfd p{master_, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }

    // Sends bytes to the program.
    void Write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n < 0) throw std::runtime_error("pty write failed");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

private:
    int master_ = -1;
    int keeper_ = -1;
    std::string slavePath_;
};

}  // namespace test_support
