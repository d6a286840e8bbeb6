// Side-by-side timing of pairs for the bench programs: each pair is the system's own
// code and a reference doing the same work (a raw socket client, OpenSSL, memcpy).
// Every round times both, the order alternating from round to round, and the line
// printed gives the medians and the ratio of ours to the reference.
//
//   bench::PairTable table("payment library");
//   table.Run("CRC-16 64 KiB", 64 << 10, [&] { crc(); }, [&] { memcpy(); }, "ours/ref time <= ...");
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Keeps a value alive so the work that made it is not optimised away.
template <class T>
inline void Keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

struct PairResult {
    double ours_ns = 0;       // median time of one operation
    double reference_ns = 0;  // the same for the reference
    double Ratio() const { return reference_ns > 0 ? ours_ns / reference_ns : 0; }
};

class PairTable {
public:
    // Rounds per pair (odd, for a true median); BENCH_ROUNDS overrides.
    explicit PairTable(std::string title, int rounds = 9) : title_(std::move(title)), rounds_(rounds) {
        if (const char* env = std::getenv("BENCH_ROUNDS")) rounds_ = std::max(1, std::atoi(env));
        std::printf("== %s (medians of %d rounds, order alternated)\n", title_.c_str(), rounds_);
        std::printf("%-34s %14s %14s %9s  %s\n", "pair", "ours", "reference", "ours/ref", "target");
    }

    // Times `iterations` calls of each side per round. `bytes` (per operation, 0 for
    // none) adds the throughput of both sides to the line.
    PairResult Run(const std::string& name, int iterations, std::size_t bytes, const std::function<void()>& ours,
                   const std::function<void()>& reference, const std::string& target) {
        return RunRounds(name, bytes, Round(ours, iterations), Round(reference, iterations), target);
    }

    // The same for a side whose operation times its own part: it answers the
    // nanoseconds from its start to the state it waits for, and what it does
    // after that (closing a dialog it opened) is not counted.
    PairResult RunSelfTimed(const std::string& name, const std::function<double()>& ours,
                            const std::function<void()>& reference, const std::string& target) {
        return RunRounds(name, 0, ours, Round(reference, 1), target);
    }

private:
    // One round of a side: the nanoseconds of one of its operations.
    using Timed = std::function<double()>;
    // A round of `iterations` calls of `work`, timed as a whole.
    static Timed Round(const std::function<void()>& work, int iterations) {
        return [&work, iterations] {
            const auto start = Clock::now();
            for (int i = 0; i < iterations; ++i) work();
            return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / iterations;
        };
    }

    PairResult RunRounds(const std::string& name, std::size_t bytes, const Timed& ours, const Timed& reference,
                         const std::string& target) {
        std::vector<double> ours_ns, reference_ns;
        ours();  // warm caches and connections once
        reference();
        for (int round = 0; round < rounds_; ++round) {
            if (round % 2 == 0) {
                ours_ns.push_back(ours());
                reference_ns.push_back(reference());
            } else {
                reference_ns.push_back(reference());
                ours_ns.push_back(ours());
            }
        }
        PairResult result{Median(ours_ns), Median(reference_ns)};
        std::printf("%-34s %14s %14s %8.2fx  %s\n", name.c_str(), Format(result.ours_ns, bytes).c_str(),
                    Format(result.reference_ns, bytes).c_str(), result.Ratio(), target.c_str());
        std::fflush(stdout);
        return result;
    }

    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    // "1.23 us" or, with bytes, "1.23 GB/s".
    static std::string Format(double ns, std::size_t bytes) {
        char text[32];
        if (bytes > 0) {
            std::snprintf(text, sizeof text, "%.2f GB/s", static_cast<double>(bytes) / ns);
        } else if (ns >= 1000) {
            std::snprintf(text, sizeof text, "%.2f us", ns / 1000);
        } else {
            std::snprintf(text, sizeof text, "%.1f ns", ns);
        }
        return text;
    }

    std::string title_;
    int rounds_;
};

}  // namespace bench
