#pragma once
// The one masker for personal numbers in any text that goes to a log, a trace or
// an error message: every log of the program, of the ERP sandbox and of the
// payment library passes its text through it before it is written.
//
//   MaskPersonalNumbers("exec SP_Member_Save '900101-1234567'")  == "exec SP_Member_Save '******-*******'"
//   MaskPersonalNumbers("card '4111111111111111'")             == "card '411111******1111'"
//   MaskPersonalNumbers("track ';4111111111111111=2512101?'")  == "track ';411111******1111='"
//   MaskPersonalNumbers("pin '3A5F0C1B2D4E6F70'")              == "pin '[hex block]'"
//
// What it hides:
//   - a resident registration number: 13 digits, "-" (or a blank) after the
//     sixth or none, whose first six are a real date (YYMMDD) followed by a sex
//     digit: every digit becomes "*". A goods barcode of the same shape is
//     masked too: the safe side;
//   - a card number: a run of 13 to 19 digits (single blanks or dashes between
//     groups allowed) keeps its first 6 and last 4 digits, the others become "*";
//   - track data: after such a card number, the separator ("=", "^", or "D"
//     before a digit) is kept and the rest of the value is dropped (up to a
//     quote, a comma, a bracket, a parenthesis or a line end);
//   - a run of 20 digits or more: every digit becomes "*";
//   - a hex block of 16 characters or more holding a letter and standing alone
//     (a PIN block, a key): "[hex block]".
// Everything else is copied unchanged, bytes of other scripts included.
#include <string>
#include <string_view>

namespace text {

std::string MaskPersonalNumbers(std::string_view text);

}  // namespace text
