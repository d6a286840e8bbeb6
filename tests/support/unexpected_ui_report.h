#pragma once
// Shows the text of a forms::UnexpectedUi that ended a test. The signal is no
// std::exception, so GoogleTest reports it as an unknown exception without a
// word of what the runtime refused; this listener adds that word to the
// test's output. Every test program links it and registers it at start-up.
#include <gtest/gtest.h>

#include <string>

namespace moriq_test {

class UnexpectedUiReport : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override;
    void OnTestPartResult(const testing::TestPartResult& result) override;
};

// The line the listener prints for a failure, or empty when the failure is
// no unknown exception or no UnexpectedUi was raised.
std::string UnexpectedUiLine(const testing::TestPartResult& result);

}  // namespace moriq_test
