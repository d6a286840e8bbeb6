// EDIRecvDataProcess against a loopback host that sends the fuzz input as its frames
// and then closes: every frame code, record count and error code the host may send;
// the export ends, with its reply in the caller's 1024 bytes and the file written.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_source.h"
#include "paylib/ztbdll.h"

namespace {

int Listener(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 8);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ShortWaits();
    static int port = 0;
    static const int listener = Listener(port);
    static const std::string file = "/tmp/ztb_fuzz_edi_" + std::to_string(::getpid()) + ".txt";
    std::thread host([&] {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        (void)!::send(connection, data, size, MSG_NOSIGNAL);
        ::shutdown(connection, SHUT_WR);
        char sink[4096];
        while (::recv(connection, sink, sizeof sink, 0) > 0) {
        }
        ::close(connection);
    });
    std::vector<char> reply(1024);
    EDIRecvDataProcess("127.0.0.1", port, "EDIHEADER1", file.c_str(), "E--45678901", reply.data());
    host.join();
    ::unlink(file.c_str());
    return 0;
}
