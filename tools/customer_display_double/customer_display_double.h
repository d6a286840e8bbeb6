#pragma once
// A stand-in for the till's customer pole display, for the demo and the
// tests: a pseudo-terminal whose slave side the till opens as its display
// port (through a stable link to it, which the platform configuration names
// as COM4), and a reader on the master side that writes every frame the
// display showed as one line of UTF-8 text into a file.
//
//   customerdisplay::CustomerDisplayDouble display("/data/customer-display.tty",
//                                                  "/data/customer-display.txt");
//   ... the till writes its totals to COM4 ...
//   display.Frames();   // {"   합계금액            12,500", ...}
//
// The link is made afresh (a stale link of an earlier run is replaced; any
// other file there is left alone and refused) and removed when the double
// goes. The file is emptied at the start; each line is one frame, the last
// one what the display shows now.
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace customerdisplay {

class CustomerDisplayDouble {
public:
    // Throws std::runtime_error when the pseudo-terminal, the link or the
    // file cannot be made.
    CustomerDisplayDouble(std::filesystem::path link, std::filesystem::path shows);
    ~CustomerDisplayDouble();
    CustomerDisplayDouble(const CustomerDisplayDouble&) = delete;
    CustomerDisplayDouble& operator=(const CustomerDisplayDouble&) = delete;

    // The pseudo-terminal's slave side (the link points at it).
    const std::string& Device() const { return device_; }
    const std::filesystem::path& Link() const { return link_; }
    // Every frame shown so far, oldest first.
    std::vector<std::string> Frames() const;
    // Called on the reader's thread with every frame as it is recorded.
    void SetLog(std::function<void(const std::string&)> log);

private:
    void Read();
    void Record(const std::vector<std::string>& frames);

    std::filesystem::path link_, shows_;
    std::string device_;
    int master_ = -1, keeper_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> frames_;
    std::function<void(const std::string&)> log_;
    std::thread reader_;
};

}  // namespace customerdisplay
