/*
 * Turns the till's byte stream into finished display lines. Feed parses what is whole and keeps a
 * split tail in pending_, while Complete, reached from the next clear code or from Quiet, converts
 * shown_ to UTF-8 and queues it until TakeFrames.
 */
#include "tools/customer_display_double/pole_display.h"

#include <utility>

#include "platform/text/cp949.h"

namespace customerdisplay {

namespace {

constexpr std::string_view kClear = "\x1b{2J";

bool LeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

}  // namespace

void PoleDisplay::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t i = 0;
    while (i < pending_.size()) {
        const auto b = static_cast<unsigned char>(pending_[i]);
        if (b == 0x1b) {
            const std::string_view rest = std::string_view(pending_).substr(i);
            // If a piece ends after ESC and "{", 2 of the 4 bytes match, so parsing stops and
            // pending_ keeps them for the next Feed.
            if (rest.size() < kClear.size() && kClear.substr(0, rest.size()) == rest) break;  // wait for the rest
            if (rest.substr(0, kClear.size()) == kClear) {
                if (open_) Complete();
                shown_.clear();
                open_ = true;
                i += kClear.size();
            } else {
                ++i;  // another command: the display shows nothing of it
            }
            continue;
        }
        if (LeadByte(b)) {
            if (i + 1 >= pending_.size()) break;  // its second byte is still on the way
            shown_.append(pending_, i, 2);
            i += 2;
        } else {
            if (b >= 0x20) shown_.push_back(static_cast<char>(b));
            ++i;
        }
        open_ = true;
    }
    pending_.erase(0, i);
}

void PoleDisplay::Quiet() {
    if (open_) Complete();
}

// shown_ stays as it is, so text that comes later without a clear code extends it, and the next
// frame repeats the earlier text.
void PoleDisplay::Complete() {
    frames_.push_back(text::FromCp949Lossy(shown_));
    open_ = false;
}

std::vector<std::string> PoleDisplay::TakeFrames() { return std::exchange(frames_, {}); }

std::string PoleDisplay::Showing() const { return text::FromCp949Lossy(shown_); }

}  // namespace customerdisplay
