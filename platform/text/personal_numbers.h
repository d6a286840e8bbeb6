#pragma once
// The one masker for personal numbers in any text that goes to a log, a trace or
// an error message: every log of the program, of the ERP sandbox, of the payment
// library and of the loopback doubles passes its text through it before it is
// written.
//
//   MaskPersonalNumbers("exec SP_Member_Save '900101-1234567'")  == "exec SP_Member_Save '******-*******'"
//   MaskPersonalNumbers("card '4111111111111111'")             == "card '411111******1111'"
//   MaskPersonalNumbers("track ';9410123412341234=2812101?'")  == "track ';941012******1234='"
//   MaskPersonalNumbers("hp '010-1234-5678'")                  == "hp '010-****-****'"
//   MaskPersonalNumbers("pin '3A5F0C1B2D4E6F70'")              == "pin '[hex block]'"
//   MaskPersonalNumbers("barcode like '%8801000000012%'")      == unchanged
//   MaskCardField("9410123412341234=2812")                     == "************1234"
//
// What it hides:
//   - a resident registration number: 13 digits, "-" (or a blank) after the
//     sixth or none, whose first six are a day of the calendar (YYMMDD) and
//     whose seventh (the sex digit) does not put that day in a year still to
//     come (3, 4, 7, 8 are births from 2000): every digit becomes "*";
//   - a phone number: a mobile number (010, 011, 016 to 019) or a land line
//     (02, 031 to 065, 070), then 3 or 4 digits and 4 digits, each "-" there
//     or not, standing alone: the digits after the first group become "*";
//   - a card number: a run of 13 to 19 digits (single blanks or dashes between
//     groups allowed) that passes the Luhn check keeps its first 6 and last 4
//     digits, the others become "*" (with BareCardNumbers::Keep a run of 13
//     digits, the length of a goods code or barcode, only as track data or a
//     card field);
//   - track data: such a run, Luhn-valid or not, followed by a track separator
//     ("=", "^", or "D" before a digit): the number is shown as a card number,
//     the separator is kept and the rest of the value is dropped (up to a
//     quote, a comma, a bracket, a parenthesis or a line end);
//   - a run of 20 digits or more: every digit becomes "*";
//   - a hex block of 16 characters or more holding a letter and standing alone
//     (a PIN block, a key): "[hex block]";
//   - card fields: arguments of a procedure call ("exec <procedure> 'a', 'b'")
//     the caller names as card data, whatever their shape (MaskCardField).
// Everything else is copied unchanged, bytes of other scripts included: goods
// codes, barcodes (with BareCardNumbers::Mask a 13-digit barcode is masked
// when it also passes the Luhn check, as a card number of that length would),
// slip numbers, amounts.
#include <span>
#include <string>
#include <string_view>

namespace text {

// An argument of a procedure call that carries card data: `argument` counts
// from 1 after the procedure's name.
struct CardField {
    std::string_view procedure;
    int argument;
};

// Whether a run of 13 digits that passes the Luhn check is a card number
// wherever it stands (a trace of card exchanges), or only where it stands as
// card data: before a track separator, or in a card field. A text that holds
// goods codes and barcodes (the database statements) takes the second: an
// EAN-13 barcode passes the Luhn check one time in ten. Longer runs (14 to 19
// digits) that pass it are masked either way.
enum class BareCardNumbers { Mask, Keep };

std::string MaskPersonalNumbers(std::string_view text, BareCardNumbers bare = BareCardNumbers::Mask);
// The same, with the card fields of the procedure calls in `text` masked first.
std::string MaskPersonalNumbers(std::string_view text, std::span<const CardField> cardFields,
                                BareCardNumbers bare = BareCardNumbers::Mask);

// A value known to be card data (a card box's text, a host message's card
// field) as a log or message may show it: the part before a track separator
// ("=") without its sentinels (";", "?"), all but its last four characters
// replaced by "*"; nothing after the separator.
std::string MaskCardField(std::string_view value);

// Whether a run of digits passes the Luhn check (the check digit of card numbers).
bool LuhnValid(std::string_view digits);

}  // namespace text
