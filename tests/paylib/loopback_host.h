// A card host on loopback for the exchange tests: listens on 127.0.0.1 (port 0), takes
// one connection and runs a script on it (expect these bytes, send those, stall,
// close), recording every byte it receives.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace ztbtest {

struct HostStep {
    enum Kind { Expect, Send, Stall, Close } kind;
    std::string bytes;
    int milliseconds = 0;
};

// Reads until `count` more bytes came (or the peer closed, or 5 seconds passed).
inline HostStep Expect(std::string bytes) { return {HostStep::Expect, std::move(bytes), 0}; }
inline HostStep Send(std::string bytes) { return {HostStep::Send, std::move(bytes), 0}; }
// Sends nothing for up to `ms` milliseconds; ends early when the peer closes.
inline HostStep Stall(int ms) { return {HostStep::Stall, {}, ms}; }
// Closes the connection; the script ends.
inline HostStep Close() { return {HostStep::Close, {}, 0}; }

class ScriptedHost {
public:
    struct Outcome {
        bool accepted = false;    // a connection came
        std::string received;     // every byte the host received
        bool peer_closed = false; // the library closed its end
    };

    explicit ScriptedHost(std::vector<HostStep> script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        thread_ = std::thread([this] { Run(); });
    }

    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    ~ScriptedHost() {
        Finish();
        ::close(listener_);
        ::close(stop_);
    }

    int32_t Port() const { return port_; }

    // Stops waiting for a connection that has not come, lets a running script end,
    // and answers what happened.
    const Outcome& Finish() {
        if (thread_.joinable()) {
            const uint64_t one = 1;
            (void)!::write(stop_, &one, sizeof one);
            thread_.join();
        }
        return outcome_;
    }

private:
    static constexpr int kLimitMs = 5000;

    // Waits for the connection to be readable; false on time-out.
    static bool Readable(int fd, int ms) {
        pollfd watch{fd, POLLIN, 0};
        return ::poll(&watch, 1, ms) > 0;
    }

    // Reads what is there; false when the peer closed (or failed).
    bool ReadSome(int fd) {
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            outcome_.peer_closed = true;
            return false;
        }
        outcome_.received.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    void Run() {
        pollfd watch[2] = {{listener_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(watch, 2, kLimitMs) <= 0 || (watch[0].revents & POLLIN) == 0) return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        outcome_.accepted = true;
        bool open = true;
        for (const HostStep& step : script_) {
            if (step.kind == HostStep::Close) {
                ::close(connection);
                return;
            }
            if (step.kind == HostStep::Send) {
                (void)!::send(connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
            } else if (step.kind == HostStep::Expect) {
                const std::size_t want = outcome_.received.size() + step.bytes.size();
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
                while (open && outcome_.received.size() < want && std::chrono::steady_clock::now() < until) {
                    if (Readable(connection, 100)) open = ReadSome(connection);
                }
            } else if (step.kind == HostStep::Stall) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.milliseconds);
                while (open && std::chrono::steady_clock::now() < until) {
                    if (Readable(connection, 10)) open = ReadSome(connection);
                }
            }
        }
        // The script is done: take whatever else the library sends until it closes.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
        while (open && std::chrono::steady_clock::now() < until) {
            if (Readable(connection, 100)) open = ReadSome(connection);
        }
        ::close(connection);
    }

    std::vector<HostStep> script_;
    int listener_ = -1;
    int stop_ = -1;
    int32_t port_ = 0;
    Outcome outcome_;
    std::thread thread_;
};

// A loopback port on which nothing listens: a connect to it is refused. The port
// stays bound (and so unused by anyone else) while the object lives.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int32_t Port() const { return port_; }

private:
    int fd_ = -1;
    int32_t port_ = 0;
};

}  // namespace ztbtest
