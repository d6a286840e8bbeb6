#pragma once
// A small HTTP server on 127.0.0.1: answers GET requests by path (query
// included) from a table, and paths the table does not hold through an
// optional handler (else 404). A page marked "hold" gets no answer until the
// server stops, so a client's time limit runs out. The tests use it as their
// web server; the member-service double answers the till through it.
//
//   loopback::HttpServer server;                          // a free port
//   server.Set("/m?no=WW1", {200, "<r><use>T</use></r>"});
//   G_PointSearchUrl = server.Url("/m?no=");
//   ... the program asks ...
//   EXPECT_EQ(server.Requests(), 1);
//
// One connection at a time; each answer closes its connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

class HttpServer {
public:
    struct Page {
        int status = 200;
        std::string body;
        bool hold = false;
        std::string type{};  // Content-Type; "" sends none
    };
    // Answers a path the table does not hold.
    using Handler = std::function<Page(const std::string& path)>;

    // Listens on 127.0.0.1:`port` (0 = any free port); throws
    // std::runtime_error when the port cannot be had.
    explicit HttpServer(std::uint16_t port = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0) {
            if (fd_ >= 0) ::close(fd_);
            throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
        }
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~HttpServer() {
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void Set(const std::string& path, Page page) {
        std::lock_guard<std::mutex> lock(m_);
        pages_[path] = std::move(page);
    }
    void SetHandler(Handler handler) {
        std::lock_guard<std::mutex> lock(m_);
        handler_ = std::move(handler);
    }
    // A line per request ("GET <path> -> <status>"), for a program's log.
    void SetLog(std::function<void(const std::string&)> log) {
        std::lock_guard<std::mutex> lock(m_);
        log_ = std::move(log);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::uint16_t Port() const { return port_; }
    int Requests() const { return requests_; }

private:
    static constexpr int kReadLimitMs = 5000;

    // The request head, read until its empty line; "" when the client sends
    // none in time, goes away or the server stops.
    std::string ReadHead(int c) const {
        std::string request;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadLimitMs);
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (stop_ || std::chrono::steady_clock::now() > until) return "";
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[1024];
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return "";
            request.append(buf, static_cast<size_t>(n));
        }
        return request;
    }

    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            const std::string request = ReadHead(c);
            if (request.empty()) {
                ::close(c);
                continue;
            }
            ++requests_;
            const size_t sp = request.find(' ');
            const std::string path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
            Page page{404, "not here"};
            std::function<void(const std::string&)> log;
            {
                std::lock_guard<std::mutex> lock(m_);
                if (auto it = pages_.find(path); it != pages_.end())
                    page = it->second;
                else if (handler_)
                    page = handler_(path);
                log = log_;
            }
            if (log) log("GET " + path + " -> " + (page.hold ? "held" : std::to_string(page.status)));
            if (page.hold) {
                held_.push_back(c);
                continue;
            }
            std::string reply = "HTTP/1.1 " + std::to_string(page.status) +
                                " X\r\nContent-Length: " + std::to_string(page.body.size()) + "\r\n" +
                                (page.type.empty() ? "" : "Content-Type: " + page.type + "\r\n") +
                                "Connection: close\r\n\r\n" + page.body;
            (void)!::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }

    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
    std::mutex m_;
    std::map<std::string, Page> pages_;
    Handler handler_;
    std::function<void(const std::string&)> log_;
    std::vector<int> held_;
};

// A loopback port on which nobody listens.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace loopback
