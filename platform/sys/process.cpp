/*
 * Answers where the program lies and what arguments it got, and ends it. Folder and command each
 * have an override that wins over /proc when set. Ending goes through an optional hook first.
 */
#include "platform/sys/process.h"

#include "platform/sys/files.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace sys {

namespace {

std::optional<std::filesystem::path> gProgramFolder;
std::optional<std::string> gCommand;
EndProgramHook gEndHook;

}  // namespace

std::filesystem::path ProgramFolder() {
    if (gProgramFolder) return *gProgramFolder;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link the current folder stands in.
    if (ec || exe.empty()) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

void SetProgramFolder(std::filesystem::path folder) { gProgramFolder = std::move(folder); }

void ClearProgramFolder() { gProgramFolder.reset(); }

std::string Command() {
    if (gCommand) return *gCommand;
    std::string bytes;
    if (detail::ReadWholeFile("/proc/self/cmdline", bytes) != detail::ReadResult::Ok) return {};
    // NUL-separated arguments, each ending in NUL; the first is the program name.
    std::string out;
    size_t pos = 0;
    // "till\0-a\0b\0" gives "-a b": index 0 is skipped, and the blank starts at index 2.
    for (int index = 0; pos < bytes.size(); ++index) {
        size_t end = bytes.find('\0', pos);
        if (end == std::string::npos) end = bytes.size();
        if (index > 1) out += ' ';
        if (index > 0) out.append(bytes, pos, end - pos);
        pos = end + 1;
    }
    return out;
}

void SetCommandLine(int argc, const char* const* argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) out += ' ';
        out += argv[i];
    }
    // With no arguments this stores an empty text, which still stops Command from reading /proc.
    gCommand = std::move(out);
}

void SetCommand(std::string commandText) { gCommand = std::move(commandText); }

void EndProgram(int exitCode) {
    if (gEndHook) {
        // The copy keeps the running function alive even if it replaces gEndHook.
        EndProgramHook hook = gEndHook;
        hook(exitCode);
    }
    // Reached when no hook is set or the hook returned, which keeps the noreturn promise.
    std::exit(exitCode);
}

EndProgramHook SetEndProgramHook(EndProgramHook hook) { return std::exchange(gEndHook, std::move(hook)); }

void ThrowProgramEnd(int exitCode) { throw ProgramEnd{exitCode}; }

}  // namespace sys
