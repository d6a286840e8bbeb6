#pragma once
// What a customer pole display shows, read from the bytes the till sends it:
// the clear code ESC "{2J" empties the display and begins a frame, the text
// that follows (code page 949) is shown. A frame is complete when the next
// clear code arrives or the line goes quiet; every complete frame is one line
// of what the display showed. Control bytes (line ends, an ESC that begins
// no clear code) show nothing.
//
//   PoleDisplay display;
//   display.Feed("\x1b{2J   " + cp949("합계금액") + "            12,500");
//   display.Quiet();                    // the line has gone quiet
//   display.TakeFrames();               // {"   합계금액            12,500"}
#include <string>
#include <string_view>
#include <vector>

namespace customerdisplay {

class PoleDisplay {
public:
    // Bytes as they came from the line, in any pieces (a double-byte
    // character may be split between two pieces).
    void Feed(std::string_view bytes);
    // The line has gone quiet: a frame still open is complete.
    void Quiet();
    // The frames completed since the last call, in UTF-8, oldest first.
    std::vector<std::string> TakeFrames();
    // What the display shows now (UTF-8), complete or not.
    std::string Showing() const;

private:
    void Complete();

    std::string pending_;  // bytes of a clear code or a character not yet whole
    std::string shown_;    // code page 949 bytes of the current frame
    bool open_ = false;    // the current frame has not been recorded yet
    std::vector<std::string> frames_;
};

}  // namespace customerdisplay
