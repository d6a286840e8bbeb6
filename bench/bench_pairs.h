// Side-by-side timing of pairs for the bench programs: each pair is the system's own
// code and a reference doing the same work (a raw socket client, OpenSSL, memcpy).
// Every round times both, the order alternating from round to round, and the line
// printed gives the medians and the ratio of ours to the reference, the target and
// whether it was met. A line that misses its target is printed again as
// "MISSED: ..." and makes the program's exit code 3 (bench::ExitCode), so that
// scripts/bench.sh can list every miss of a run.
//
//   bench::PairTable table("payment library");
//   table.Run("CRC-16 64 KiB", 2000, 64 << 10, [&] { crc(); }, [&] { memcpy(); }, bench::Target::AtMost(1.1));
//   return bench::ExitCode(right);
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// A count written with thousands separators ("100,000"), as the tables print it.
inline std::string Thousands(int n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

using Clock = std::chrono::steady_clock;

// Keeps a value alive so the work that made it is not optimised away.
template <class T>
inline void Keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

struct PairResult {
    double ours_ns = 0;       // median time of one operation
    double reference_ns = 0;  // the same for the reference
    // Each round's times, in the order of the rounds: a round runs both sides
    // one right after the other.
    std::vector<double> ours_rounds, reference_rounds;
    double Ratio() const { return reference_ns > 0 ? ours_ns / reference_ns : 0; }
    // The median over the rounds of `f(ours, reference)`, each round's two
    // times taken together. A machine whose speed changes in spells (a shared
    // host) runs both sides of a round at about the same speed, where the
    // medians of the two sides taken apart may each come from another spell.
    template <class F>
    double RoundsMedian(F f) const {
        std::vector<double> values;
        for (std::size_t i = 0; i < ours_rounds.size() && i < reference_rounds.size(); ++i)
            values.push_back(f(ours_rounds[i], reference_rounds[i]));
        if (values.empty()) return f(ours_ns, reference_ns);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
};

// The misses of this program so far, one text each.
inline std::vector<std::string>& Misses() {
    static std::vector<std::string> misses;
    return misses;
}

// A target line missed: printed as "MISSED: <what>" (the line scripts/bench.sh
// collects) and counted for the exit code.
inline void Missed(const std::string& what) {
    Misses().push_back(what);
    std::printf("MISSED: %s\n", what.c_str());
    std::fflush(stdout);
}

// Notes a target line: answers `met`, and notes the miss when it is not.
inline bool Judge(bool met, const std::string& what) {
    if (!met) Missed(what);
    return met;
}

// The program's exit code: 1 when a result was wrong (a scan found no goods, a
// grid stayed empty: its figures mean nothing), 3 when a target line missed, 0
// when every target was met.
inline int ExitCode(bool right) {
    if (!right) return 1;
    return Misses().empty() ? 0 : 3;
}

// The worse of two such exit codes (of this program and a run of another):
// wrong (any code but 0 and 3) over missed over met.
inline int WorseExit(int a, int b) {
    auto rank = [](int code) { return code == 0 ? 0 : code == 3 ? 1 : 2; };
    const int worse = rank(a) >= rank(b) ? a : b;
    return rank(worse) == 2 ? 1 : worse;
}

// What a line is judged by: its text, and whether a result meets it (none for
// a line of information).
struct Target {
    std::string text;
    std::function<bool(const PairResult&)> met;

    static Target Information() { return {"(information)", {}}; }
    // ours/ref at most `ratio`.
    static Target AtMost(double ratio) {
        char text[32];
        std::snprintf(text, sizeof text, "<= %.2fx", ratio);
        return {text, [ratio](const PairResult& r) { return r.Ratio() <= ratio; }};
    }
    // ours/ref below `ratio`: ours faster.
    static Target Below(double ratio) {
        char text[32];
        std::snprintf(text, sizeof text, "< %.2fx", ratio);
        return {text, [ratio](const PairResult& r) { return r.Ratio() < ratio; }};
    }
};

class PairTable {
public:
    // Rounds per pair (odd, for a true median); BENCH_ROUNDS overrides.
    explicit PairTable(std::string title, int rounds = 9) : title_(std::move(title)), rounds_(rounds) {
        if (const char* env = std::getenv("BENCH_ROUNDS")) rounds_ = std::max(1, std::atoi(env));
        std::printf("== %s (medians of %d rounds, order alternated)\n", title_.c_str(), rounds_);
        std::printf("%-40s %14s %14s %9s  %s\n", "pair", "ours", "reference", "ours/ref", "target");
    }

    // Times `iterations` calls of each side per round. `bytes` (per operation, 0 for
    // none) adds the throughput of both sides to the line.
    PairResult Run(const std::string& name, int iterations, std::size_t bytes, const std::function<void()>& ours,
                   const std::function<void()>& reference, const Target& target) {
        return RunRounds(name, bytes, Round(ours, iterations), Round(reference, iterations), target);
    }

    // The same for a side whose operation times its own part: it answers the
    // nanoseconds from its start to the state it waits for, and what it does
    // after that (closing a dialog it opened) is not counted.
    PairResult RunSelfTimed(const std::string& name, const std::function<double()>& ours,
                            const std::function<void()>& reference, const Target& target) {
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
                         const Target& target) {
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
        PairResult result{Median(ours_ns), Median(reference_ns), ours_ns, reference_ns};
        const bool met = !target.met || target.met(result);
        std::printf("%-40s %14s %14s %8.2fx  %s%s\n", name.c_str(), Format(result.ours_ns, bytes).c_str(),
                    Format(result.reference_ns, bytes).c_str(), result.Ratio(), target.text.c_str(),
                    !target.met ? "" : met ? " met" : " MISSED");
        std::fflush(stdout);
        if (!met) Missed(title_ + ": " + name + " " + Format(result.ours_ns, bytes) + " against " +
                         Format(result.reference_ns, bytes) + ", target " + target.text);
        return result;
    }

    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    // "1.23 us" or, with bytes, "1.23 GB/s".
public:
    static std::string Format(double ns, std::size_t bytes = 0) {
        char text[32];
        if (bytes > 0) {
            std::snprintf(text, sizeof text, "%.2f GB/s", static_cast<double>(bytes) / ns);
        } else if (ns >= 1e6) {
            std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
        } else if (ns >= 1000) {
            std::snprintf(text, sizeof text, "%.2f us", ns / 1000);
        } else {
            std::snprintf(text, sizeof text, "%.1f ns", ns);
        }
        return text;
    }

private:
    std::string title_;
    int rounds_;
};

}  // namespace bench
