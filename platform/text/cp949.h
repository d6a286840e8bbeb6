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
// Byte length of a UTF-8 text once encoded in CP949: ASCII counts 1, every
// character that CP949 holds (Hangul, Hanja, full-width signs) counts 2, and a
// character with no CP949 form counts 1, as the "?" that takes its place in
// ToCp949Lossy (a broken UTF-8 byte likewise). So the length is always
// ToCp949Lossy(utf8).size().
size_t Cp949Length(std::string_view utf8);

// Conversions that never fail, for bytes that go to or come from a device or a
// peer (printer, serial port, the payment library's reply buffer), where one odd
// character must not stop the whole text: what has no form on the other side
// becomes "?", as the Windows code-page conversions write it.
//   ToCp949Lossy:   a character without a CP949 form, or a byte that is not
//                   well-formed UTF-8, becomes one "?".
//   FromCp949Lossy: a byte that does not start a CP949 character (a lead byte
//                   without its trail byte, e.g. a text cut at a byte limit)
//                   becomes one "?"; decoding goes on after it.
std::string ToCp949Lossy(std::string_view utf8);
std::string FromCp949Lossy(std::string_view cp949);

}  // namespace text
