#include "pos/card/ztbdll_binding.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "platform/sys/process.h"
#include "platform/vb/error.h"

namespace ztb {

namespace {

using DataProcessFn = std::int32_t (*)(const char*, std::int32_t, const char*, char*);
using CryptCardFn = std::int32_t (*)(std::int32_t, char*, char*);

void* g_library = nullptr;
DataProcessFn g_dataProcess = nullptr;
CryptCardFn g_cryptCard = nullptr;

void* Library() {
    if (g_library) return g_library;
    const std::filesystem::path beside = sys::ProgramFolder() / kLibraryFile;
    std::error_code ec;
    if (std::filesystem::exists(beside, ec)) g_library = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_library) g_library = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!g_library) throw vb::Error(kErrFileNotFound, std::string("File not found: ") + kLibraryFile);
    return g_library;
}

template <class Fn>
Fn Bind(Fn& slot, const char* name) {
    if (slot) return slot;
    void* symbol = ::dlsym(Library(), name);
    if (!symbol)
        throw vb::Error(kErrEntryPoint, std::string("Can't find DLL entry point ") + name + " in " + kLibraryFile);
    slot = reinterpret_cast<Fn>(symbol);
    return slot;
}

}  // namespace

std::int32_t DataProcess(const char* host, std::int32_t port, const char* request, char* reply) {
    return Bind(g_dataProcess, "DataProcess")(host, port, request, reply);
}

std::int32_t cryptCard(std::int32_t kind, char* card_field, char* output) {
    return Bind(g_cryptCard, "cryptCard")(kind, card_field, output);
}

void ResetBindings() {
    g_dataProcess = nullptr;
    g_cryptCard = nullptr;
    if (g_library) ::dlclose(g_library);
    g_library = nullptr;
}

}  // namespace ztb
