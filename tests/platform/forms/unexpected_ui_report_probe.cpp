// A test that ends with a forms::UnexpectedUi nobody caught. It is run by
// CTest on purpose (see CMakeLists.txt): it fails, and the run's output must
// carry the box's text, so a failing test tells what the runtime refused.
#include <gtest/gtest.h>

#include "platform/forms/headless.h"
#include "platform/forms/msgbox.h"

TEST(UnexpectedUiReportProbe, ABoxWithoutAnAnswerEndsTheTest) {
    forms::headless::Install();
    forms::MsgBox("답을 기다리는 상자 7731");
}
