#pragma once
// Common set-up of the foundation tests: fresh process-wide values, the
// scripted database as every connection's backend, the headless form runtime
// (message boxes recorded), a registry file in a fresh temporary folder, an
// empty command line, and a program end that throws sys::ProgramEnd.
#include <gtest/gtest.h>

#include "platform/db/fake.h"
#include "platform/forms/headless.h"
#include "platform/forms/msgbox.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "platform/sys/registry.h"
#include "platform/vb/error.h"
#include "pos/foundation/globals.h"
#include "tests/support/temp_dir.h"

namespace foundation_test {

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        vb::Err.Clear();
        sys::PlatformConfig config;
        config.registryFile = dir.path() / "registry.ini";
        sys::SetConfig(config);
        sys::SetCommand("");
        previousHook = sys::SetEndProgramHook(sys::ThrowProgramEnd);
        fake.Install();
        ui = &forms::headless::Install();
    }
    void TearDown() override {
        ResetFoundationGlobals();
        vb::Err.Clear();
        sys::SetEndProgramHook(previousHook);
        sys::ResetConfig();
        sys::SetCommand("");
    }

    sys::Registry Registry() const { return sys::Registry(dir.path() / "registry.ini"); }

    test_support::TempDir dir;
    db::FakeDatabase fake;
    forms::headless::Headless* ui = nullptr;
    sys::EndProgramHook previousHook;
};

}  // namespace foundation_test
