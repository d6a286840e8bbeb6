#pragma once
// The value formats of the approval slips:
//   SlipAmount("00015000") == "15,000"                   ("##,###,##0")
//   RightInColumn("15,000", 10) == {"    15,000", 0}      characters, never cut:
//   RightInColumn("100,000,000", 10) == {"100,000,000", 1} one character over the column
//   MaskedCardNumber("9410123456781234=2512") == "9410-****-****-1234(**/**)"
//   SlipTxDate("261212143005") == "26/12/12/14 30:05"    (printed after "20")
//   SlipRegistrationNumber("123-45-67890") == "123-45-67890"
//   RemarkWithoutMarks("(비)무료배송") == "무료배송"
#include <string>
#include <string_view>

#include "pos/slip_values/printed_values.h"

// "##,###,##0" of a number text; a text that is not a number stays as it is.
std::string SlipAmount(std::string_view text);
// "#,##0" of a quantity text.
std::string SlipQuantity(std::string_view text);

// A text right-aligned in `width` characters: blanks in front of a narrower
// one; a wider one whole, with the number of characters it runs over.
struct InColumn {
    std::string text;
    int over = 0;
};
InColumn RightInColumn(std::string_view text, int width);

// The card number of card data (SlipCardNumber: sentinels dropped, the part
// before the first "=", or the whole text without one), shown as its first
// four characters, "-****-****-", its characters 13 to 16 and "(**/**)".
std::string MaskedCardNumber(std::string_view cardData);
// The host's transaction date-time digits in the pattern "00/00/00/00 00:00".
std::string SlipTxDate(std::string_view digits);
// The registration number's digits regrouped "000-00-00000".
std::string SlipRegistrationNumber(std::string_view gsano);
// The slip number of the sale screen's label without "(과)" and "(비)".
std::string SlipNumberOfLabel(std::string_view label);
