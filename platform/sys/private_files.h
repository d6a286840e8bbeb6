#pragma once
// The program's files are its user's alone. Card data, resident numbers of cash
// receipts, the ERP login token and the printed slips sit in them, so nothing
// of ours is readable by another user of the machine.
//
//   int main() {
//       sys::MakeNewFilesPrivate();               // from here on: files 0600, folders 0700
//       sys::KeepPrivate(sys::OwnUserFiles());    // what earlier runs left open, closed
//       ...
//
// Each program of ours (the till, the sandbox tool, the loopback doubles) calls
// MakeNewFilesPrivate first thing in main.
#include <filesystem>
#include <vector>

namespace sys {

// Sets the process's file mode mask to 077: every file and folder the process
// creates from now on (databases, logs, printed pages, settings) is readable,
// writable and searchable by its owner only.
void MakeNewFilesPrivate();

// Takes the rights of group and others from each path, and from everything
// inside it when it is a folder. Symbolic links are neither followed nor
// changed; a missing path, or an entry of another owner, is left alone;
// a change that fails is skipped (nothing here stops a program).
void KeepPrivate(const std::vector<std::filesystem::path>& paths);

// $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share.
std::filesystem::path UserDataFolder();

// The files and folders of ours the platform knows, under the user's folders
// and where the configuration names them: <config folder>/moriq_pos and
// <data folder>/moriq_pos with everything in them, the configuration file in
// use and the registry file.
std::vector<std::filesystem::path> OwnUserFiles();

}  // namespace sys
