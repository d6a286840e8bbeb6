// A host connection made of fuzz input for the frame readers: the input is cut into
// segments (each led by a byte that gives its length, 0 meaning "no data yet", a
// retry), and the connection closes when the input ends.
//
//   FuzzSource source(data, size);
//   ztb::RecvFramed(source, ztb::Clock::now() + ztb::HostWait());
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "paylib/frame_readers.h"
#include "paylib/ztbdll.h"

class FuzzSource final : public ztb::ByteSource {
public:
    FuzzSource(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int Fd() const override { return -1; }
    bool closed() const { return closed_; }

protected:
    ztb::RecvStatus ReceiveFrom(unsigned char* buffer, std::size_t capacity, std::size_t& got,
                                ztb::Deadline) override {
        if (closed_) return ztb::RecvStatus::Error;
        if (segment_left_ == 0) {
            if (at_ >= size_) return ztb::RecvStatus::Closed;
            segment_left_ = data_[at_++];
            if (segment_left_ == 0) return ztb::RecvStatus::Retry;
        }
        const std::size_t left = size_ - at_;
        if (left == 0) return ztb::RecvStatus::Closed;
        got = std::min({capacity, segment_left_, left});
        std::memcpy(buffer, data_ + at_, got);
        at_ += got;
        segment_left_ -= got;
        return ztb::RecvStatus::Data;
    }
    void CloseConnection() override { closed_ = true; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::size_t segment_left_ = 0;
    bool closed_ = false;
};

// The library's waits made short, so a retry never sleeps long.
inline void ShortWaits() {
    static const bool done = [] {
        ZTB_TestSetTimeouts(50, 1);
        return true;
    }();
    (void)done;
}
