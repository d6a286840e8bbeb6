// member_service_double: a stand-in online member service on 127.0.0.1 for
// the demo.
//
//   member_service_double [--port N]
//
// Prints "listening on 127.0.0.1:<port>" and the address prefix the till's
// settings take, then serves the demo's online members until interrupted
// (see member_service_double.h); each request is logged on stderr.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sys/private_files.h"
#include "platform/text/personal_numbers.h"
#include "tools/common/serve_until_stopped.h"
#include "tools/member_service_double/member_service_double.h"

int main(int argc, char** argv) {
    sys::MakeNewFilesPrivate();
    long port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "member_service_double: port %s is out of range\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: member_service_double [--port N]\n");
            return 2;
        }
    }
    // The serving thread keeps the signals blocked; main waits for them.
    const tools::StopSignals stop;
    try {
        memberservice::MemberServiceDouble service(static_cast<std::uint16_t>(port));
        service.SetLog([](const std::string& line) {
            std::fprintf(stderr, "member_service_double: %s\n", text::MaskPersonalNumbers(line).c_str());
            std::fflush(stderr);
        });
        std::printf("listening on 127.0.0.1:%u\nsearch address %s\n", static_cast<unsigned>(service.Port()),
                    service.SearchUrl().c_str());
        std::fflush(stdout);
        stop.Wait();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "member_service_double: %s\n", e.what());
        return 1;
    }
    return 0;
}
