// Loads the built libZTBDLL.so with dlopen and binds exports by name, as the till and
// the library's other callers do. ZTBDLL_PATH comes from the build
// ($<TARGET_FILE:ZTBDLL>).
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "paylib/ztbdll.h"

namespace ztbtest {

inline void* Library() {
    static void* const handle = dlopen(ZTBDLL_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// The export `name`, with the type of its declaration in ztbdll.h; fails the test
// (and answers nullptr) when the library or the export is missing.
template <class Function>
Function Bind(const char* name) {
    void* handle = Library();
    if (handle == nullptr) {
        ADD_FAILURE() << "cannot load " << ZTBDLL_PATH << ": " << dlerror();
        return nullptr;
    }
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) ADD_FAILURE() << "export missing: " << name;
    return reinterpret_cast<Function>(symbol);
}

}  // namespace ztbtest

// ZTB_BIND(DataProcess) gives the export DataProcess of the loaded library.
#define ZTB_BIND(name) ::ztbtest::Bind<decltype(&::name)>(#name)

namespace ztbtest {

// Shortens the library's host wait and retry pause (ZTB_TestSetTimeouts) for the
// exchange tests; fails the test when the export is missing.
inline void SetLibraryWaits(int host_wait_ms, int retry_pause_ms) {
    auto set_timeouts = ZTB_BIND(ZTB_TestSetTimeouts);
    ASSERT_NE(set_timeouts, nullptr);
    set_timeouts(host_wait_ms, retry_pause_ms);
}

}  // namespace ztbtest
