/*
 * Turns raw field texts into their printed slip forms through the vb string helpers; the functions
 * keep no state.
 */
#include "pos/slips/slip_formats.h"

#include "platform/vb/format.h"
#include "platform/vb/strings.h"

std::string SlipAmount(std::string_view text) { return vb::Format(vb::Trim(text), "##,###,##0"); }

std::string SlipQuantity(std::string_view text) { return vb::Format(vb::Trim(text), "#,##0"); }

InColumn RightInColumn(std::string_view text, int width) {
    long length = vb::Len(text);
    // An exact fit leaves here with over 0.
    if (length >= width) return {std::string(text), static_cast<int>(length - width)};
    return {vb::Space(width - length) + std::string(text), 0};
}

std::string MaskedCardNumber(std::string_view cardData) {
    std::string number = SlipCardNumber(cardData);
    // Mid stops at the text's end: of 15 characters, only 13 to 15 follow the stars.
    return vb::Left(number, 4) + "-****-****-" + vb::Mid(number, 13, 4) + "(**/**)";
}

std::string SlipTxDate(std::string_view digits) { return vb::Format(digits, "00/00/00/00 00:00"); }

std::string SlipRegistrationNumber(std::string_view gsano) {
    // Dashes go first, so the pattern regroups bare digits.
    return vb::Format(vb::Replace(gsano, "-", ""), "000-00-00000");
}

std::string SlipNumberOfLabel(std::string_view label) { return RemarkWithoutMarks(label); }
