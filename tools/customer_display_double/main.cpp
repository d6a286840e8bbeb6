// customer_display_double: a stand-in customer pole display for the demo.
//
//   customer_display_double --link <path> --shows <file>
//
// Makes a pseudo-terminal, links <path> to its slave side (the till's COM4),
// prints "ready on <path> (<slave>)" and writes every frame the display shows
// as one line into <file> until interrupted; then removes the link.
#include <cstdio>
#include <string>

#include "tools/common/serve_until_stopped.h"
#include "tools/customer_display_double/customer_display_double.h"

int main(int argc, char** argv) {
    std::string link, shows;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--link" && i + 1 < argc) {
            link = argv[++i];
        } else if (a == "--shows" && i + 1 < argc) {
            shows = argv[++i];
        } else {
            link.clear();
            break;
        }
    }
    if (link.empty() || shows.empty()) {
        std::fprintf(stderr, "usage: customer_display_double --link PATH --shows FILE\n");
        return 2;
    }
    // The reader thread keeps the signals blocked; main waits for them.
    const tools::StopSignals stop;
    try {
        customerdisplay::CustomerDisplayDouble display(link, shows);
        display.SetLog([](const std::string& frame) {
            std::fprintf(stderr, "customer_display_double: shows \"%s\"\n", frame.c_str());
            std::fflush(stderr);
        });
        std::printf("ready on %s (%s)\n", link.c_str(), display.Device().c_str());
        std::fflush(stdout);
        stop.Wait();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
