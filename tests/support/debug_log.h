#pragma once
// The debugger output a test caused, caught for as long as the object lives
// (the sink it replaced comes back at its end).
//
//   test_support::DebugLog log;
//   ... a failing statement ...
//   EXPECT_TRUE(log.Holds("database is locked")) << log.Text();
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/debug_output.h"

namespace test_support {

class DebugLog {
public:
    DebugLog() : previous_(sys::SetDebugOutputSink([this](std::string_view text) { lines_.emplace_back(text); })) {}
    ~DebugLog() { sys::SetDebugOutputSink(previous_); }
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // Every line so far, one a line.
    std::string Text() const {
        std::string all;
        for (const std::string& line : lines_) all += line + "\n";
        return all;
    }
    // Whether a line holds `fragment`.
    bool Holds(std::string_view fragment) const {
        for (const std::string& line : lines_)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

private:
    std::vector<std::string> lines_;
    sys::DebugOutputSink previous_;
};

}  // namespace test_support
