#pragma once
// Helpers of the platform/sys tests: a fresh temporary folder per test, files
// read and written byte for byte, environment variables set for a while, and a
// fixture that puts the current user's folders in a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/sys/config.h"
#include "tests/support/temp_dir.h"

namespace sys_test {

using test_support::TempDir;

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// HOME and the configuration folder under a fresh temporary folder, no
// MORIQ_CONFIG, and the platform settings read afresh before and after.
class UserFoldersTest : public ::testing::Test {
protected:
    UserFoldersTest()
        : home_("HOME", (dir_.path() / "home").string()),
          xdg_("XDG_CONFIG_HOME", (dir_.path() / "config").string()),
          moriqConfig_("MORIQ_CONFIG", std::nullopt) {
        sys::ResetConfig();
    }
    ~UserFoldersTest() override { sys::ResetConfig(); }

    TempDir dir_;
    ScopedEnv home_, xdg_, moriqConfig_;
};

}  // namespace sys_test
