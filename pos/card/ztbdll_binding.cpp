/*
 * Loads the payment library on first use and forwards calls to its exports. A call goes through
 * Bind, which returns the cached function pointer or asks Library for the handle and resolves the
 * name in it. Handle, path and pointers are shared by the whole process, so ResetBindings has to
 * drop them together.
 */
#include "pos/card/ztbdll_binding.h"

#include <dlfcn.h>

#include "platform/sys/process.h"
#include "pos/card/card_messages.h"

namespace ztb {

namespace {

using DataProcessFn = std::int32_t (*)(const char*, std::int32_t, const char*, char*);
using CryptCardFn = std::int32_t (*)(std::int32_t, char*, char*);

void* g_library = nullptr;
// Stays empty when the system's library path supplied the library; error texts then use the bare
// file name.
std::filesystem::path g_libraryFile;
DataProcessFn g_dataProcess = nullptr;
CryptCardFn g_cryptCard = nullptr;

// dlerror hands out the latest failure and clears it, so this has to run right after the failed
// dlopen.
std::string DlError() {
    const char* e = ::dlerror();
    return e ? e : "";
}

// "결제 모듈 libZTBDLL.so를 불러올 수 없습니다 ..." with every place looked in
// and, for a file that was there but would not load, the loader's reason.
std::string NotLoadedText(const std::vector<std::filesystem::path>& folders, const std::string& reason) {
    std::string places;
    for (const std::filesystem::path& folder : folders) places += folder.string() + ", ";
    places += card_text::kLibrarySystemPath;
    std::string text = std::string(card_text::kLibraryModule) + kLibraryFile + card_text::kLibraryNotLoaded +
                       card_text::kLibraryPlaces + places;
    if (!reason.empty()) text += "\r\n(" + reason + ")";
    return text;
}

void* Library() {
    if (g_library) return g_library;
    const std::vector<std::filesystem::path> folders = LibraryFolders();
    std::string reason;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / kLibraryFile;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the
        // load and not a later call.
        g_library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (g_library) {
            g_libraryFile = file;
            return g_library;
        }
        // A file that is there but does not load (a missing dependency, a
        // foreign architecture) is named with its reason; later places may
        // still hold a good one.
        if (reason.empty()) reason = DlError();
    }
    // A name without a slash makes dlopen search the system's path itself.
    g_library = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!g_library) throw LibraryUnavailable(kErrFileNotFound, NotLoadedText(folders, reason));
    return g_library;
}

template <class Fn>
Fn Bind(Fn& slot, const char* name) {
    if (slot) return slot;
    void* symbol = ::dlsym(Library(), name);
    if (!symbol) {
        const std::string file = g_libraryFile.empty() ? std::string(kLibraryFile) : g_libraryFile.string();
        throw LibraryUnavailable(kErrEntryPoint, card_text::kLibraryModule + file + card_text::kLibraryFunctionIn +
                                                     name + card_text::kLibraryFunctionMissing);
    }
    // The cast is unchecked: Fn must match the export's real signature. The slot is filled only
    // here, so a throw above leaves it null.
    slot = reinterpret_cast<Fn>(symbol);
    return slot;
}

}  // namespace

std::vector<std::filesystem::path> LibraryFolders() {
    const std::filesystem::path program = sys::ProgramFolder();
    // A program in /opt/pos/bin gives /opt/pos/bin, /opt/pos/paylib and /opt/pos/lib.
    return {program, (program.parent_path() / "paylib").lexically_normal(),
            (program.parent_path() / "lib").lexically_normal()};
}

std::filesystem::path LibraryFileInUse() { return g_library ? g_libraryFile : std::filesystem::path(); }

std::int32_t DataProcess(const char* host, std::int32_t port, const char* request, char* reply) {
    return Bind(g_dataProcess, "DataProcess")(host, port, request, reply);
}

std::int32_t cryptCard(std::int32_t kind, char* card_field, char* output) {
    return Bind(g_cryptCard, "cryptCard")(kind, card_field, output);
}

void ResetBindings() {
    // These point into the library's code and would dangle after dlclose.
    g_dataProcess = nullptr;
    g_cryptCard = nullptr;
    if (g_library) ::dlclose(g_library);
    g_library = nullptr;
    g_libraryFile.clear();
}

}  // namespace ztb
