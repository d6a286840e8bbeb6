#pragma once
// Code page 949 at the edges of the program: files, serial ports, the payment
// library boundary, printer bytes, and wherever a width is counted in bytes.
#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

// Raised when bytes do not decode (or a character has no CP949 form).
struct EncodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// UTF-8 -> CP949 bytes. Throws EncodingError naming the offending position.
std::string ToCp949(std::string_view utf8);
// CP949 bytes -> UTF-8. Throws EncodingError naming the offending byte offset.
std::string FromCp949(std::string_view cp949);
// Byte length of a UTF-8 text once encoded in CP949 (Hangul and other
// non-ASCII characters count 2). A character with no CP949 form counts 2 as well.
size_t Cp949Length(std::string_view utf8);

}  // namespace text
