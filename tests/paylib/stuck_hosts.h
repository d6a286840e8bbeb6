// Hosts that get stuck in the ways real ones do, for the tests that every export ends
// within its limit: a host that accepts connections but never reads them, and a host
// whose accept queue is full, so that the kernel drops new connection attempts.
//
//   QueueFullHost host;                // attempts to host.Port() go unanswered
//   DataProcess("127.0.0.1", host.Port(), ...);  // ends with "Open Socket Error"
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace ztbtest {

// A listening socket on a free loopback port whose connections are never accepted:
// the kernel completes them and buffers what they send, up to its receive buffers,
// and nobody ever reads. `backlog` is the listen queue.
class NeverReadingHost {
public:
    explicit NeverReadingHost(int backlog = 4) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Small buffers: a request of a few megabytes cannot hide in them.
        const int small = 4096;
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, backlog);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~NeverReadingHost() {
        for (int fd : clients_) ::close(fd);
        ::close(listener_);
    }
    NeverReadingHost(const NeverReadingHost&) = delete;
    NeverReadingHost& operator=(const NeverReadingHost&) = delete;

    int32_t Port() const { return port_; }

protected:
    // Connects one client of the test's own and waits until the kernel has
    // completed it (it then sits in the accept queue); false when it did not
    // complete within `ms`.
    bool ConnectFiller(int ms) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return false;
        clients_.push_back(fd);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port_));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
        pollfd watch{fd, POLLOUT, 0};
        if (::poll(&watch, 1, ms) <= 0) return false;
        int error = -1;
        socklen_t size = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }

private:
    int listener_ = -1;
    int32_t port_ = 0;
    std::vector<int> clients_;
};

// A host whose accept queue is full: listen backlog 0 holds one completed
// connection, made here, and is never accepted from; the kernel then drops every
// further connection attempt (SYN), and a connect waits on its retransmissions for
// minutes unless it has a limit of its own.
class QueueFullHost : public NeverReadingHost {
public:
    QueueFullHost() : NeverReadingHost(0) { filled_ = ConnectFiller(5000); }
    // False when the queue could not be filled (the test cannot run).
    bool Filled() const { return filled_; }

private:
    bool filled_ = false;
};

}  // namespace ztbtest
