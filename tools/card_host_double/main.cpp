// card_host_double: a stand-in card host on 127.0.0.1 for the demo.
//
//   card_host_double [--port N] [--mode by-amount|approve|decline|fields|garbled|silent|hang-up]
//
// Prints "listening on 127.0.0.1:<port>" and serves until interrupted. Amounts
// ending in 444 are declined, 666 get a reply one field short, 777 a garbled
// reply (333 the same, 3 s late), 555 no reply, 888 a dropped line; all others
// are approved (see card_host_double.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/private_files.h"
#include "platform/text/personal_numbers.h"
#include "tools/common/serve_until_stopped.h"
#include "tools/card_host_double/card_host_double.h"

namespace {
void Log(const std::string& line) {
    std::fprintf(stderr, "card_host_double: %s\n", text::MaskPersonalNumbers(line).c_str());
    std::fflush(stderr);
}
}  // namespace

int main(int argc, char** argv) {
    sys::MakeNewFilesPrivate();
    int port = 0;
    cardhost::Mode mode = cardhost::Mode::ByAmount;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (a == "--mode" && i + 1 < argc) {
            const std::string m = argv[++i];
            if (m == "approve")
                mode = cardhost::Mode::Approve;
            else if (m == "decline")
                mode = cardhost::Mode::Decline;
            else if (m == "fields")
                mode = cardhost::Mode::WrongFieldCount;
            else if (m == "garbled")
                mode = cardhost::Mode::Garbled;
            else if (m == "hang-up")
                mode = cardhost::Mode::HangUp;
            else if (m == "silent")
                mode = cardhost::Mode::Silent;
            else if (m != "by-amount") {
                std::fprintf(stderr, "card_host_double: unknown mode %s\n", m.c_str());
                return 2;
            }
        } else {
            std::fprintf(
                stderr,
                "usage: card_host_double [--port N] [--mode by-amount|approve|decline|fields|garbled|silent|hang-up]\n");
            return 2;
        }
    }
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "card_host_double: port %d is out of range\n", port);
        return 2;
    }
    // The serving thread keeps the signals blocked; main waits for them.
    const tools::StopSignals stop;
    try {
        cardhost::CardHostDouble host(static_cast<std::uint16_t>(port));
        host.SetMode(mode);
        host.SetLog(Log);
        std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(host.Port()));
        std::fflush(stdout);
        stop.Wait();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
