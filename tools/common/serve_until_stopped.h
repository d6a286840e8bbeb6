#pragma once
// The loopback doubles' main loop: SIGINT and SIGTERM are blocked before the
// serving threads start (they inherit the mask), and the main thread sleeps
// until one of them arrives.
//
//   tools::StopSignals stop;            // before the server starts its threads
//   cardhost::CardHostDouble host(port);
//   stop.Wait();                        // returns on SIGINT or SIGTERM
#include <pthread.h>

#include <csignal>

namespace tools {

class StopSignals {
public:
    StopSignals() {
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        sigset_t stopping;
        sigemptyset(&stopping);
        sigaddset(&stopping, SIGINT);
        sigaddset(&stopping, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    }
    void Wait() const {
        sigset_t none;
        sigemptyset(&none);
        while (!stop_) sigsuspend(&none);
    }

private:
    static inline volatile std::sig_atomic_t stop_ = 0;
    static void OnSignal(int) { stop_ = 1; }
};

}  // namespace tools
