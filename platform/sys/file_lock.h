#pragma once
// An exclusive lock on a file, held for as long as the object lives (or until
// Release): one process's claim on a thing that other processes of the same
// user may find in the same folder. The lock goes with the process, however it
// ends, so a lock that can be taken means its last holder is gone.
//
//   sys::FileLock lock = sys::FileLock::TryTake(folder / "x.lock");
//   if (!lock.Held()) ...   // another process holds it (or the file cannot be made)
#include <filesystem>

namespace sys {

class FileLock {
public:
    FileLock() = default;
    // Makes the lock file (owner only) when missing; never waits for a holder.
    static FileLock TryTake(const std::filesystem::path& file);
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace sys
