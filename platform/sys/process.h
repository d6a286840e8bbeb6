#pragma once
// The running program: its folder, its command line and its end.
#include <filesystem>
#include <functional>
#include <string>

namespace sys {

// The folder of the executable (from /proc/self/exe), without a trailing separator,
// like App.Path. Tests point it elsewhere with SetProgramFolder; ClearProgramFolder
// goes back to the executable's folder.
std::filesystem::path ProgramFolder();
void SetProgramFolder(std::filesystem::path folder);
void ClearProgramFolder();

// The command line after the program name as one text, like Command$: the
// arguments joined by single blanks. main() hands its arguments over with
// SetCommandLine(argc, argv); until then the process's own arguments are used
// (/proc/self/cmdline). Tests set the text directly.
std::string Command();
void SetCommandLine(int argc, const char* const* argv);
void SetCommand(std::string commandText);

// Raised by the hook ThrowProgramEnd in place of ending the process. It derives
// from no standard exception on purpose, so that the program's error handlers
// (which catch vb::Error or std::exception) let it pass up to the test.
struct ProgramEnd {
    int exitCode = 0;
};

// Ends the program at once, like End: runs the hook when one is set (a test's hook
// throws and so never returns), else, or when the hook returns, std::exit(exitCode).
using EndProgramHook = std::function<void(int exitCode)>;
[[noreturn]] void EndProgram(int exitCode = 0);
// Sets the hook (an empty function removes it); returns the previous one.
EndProgramHook SetEndProgramHook(EndProgramHook hook);
// A ready hook for tests: throws ProgramEnd{exitCode}.
[[noreturn]] void ThrowProgramEnd(int exitCode);

}  // namespace sys
