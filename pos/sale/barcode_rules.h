#pragma once
// What the barcode box makes of a text on Enter, apart from the screen:
//
//   auto d = barcode_rules::Decide("OT202612120001", {"acme", 14, "9801234"});
//   // d.kind == BoxKind::Slip, d.text the slip number
//
// Order: a slip barcode's own shape ("OT" and 12 digits, "ㅒㅆ" typed in
// Hangul mode read as "OT"), then the company's member-card rule, then any
// other text starting "OT" as a slip, then goods with the search option by
// the text's shape.
#include <string>

namespace barcode_rules {

enum class BoxKind { Nothing, MemberCard, Slip, Goods };

struct Settings {
    std::string adminCode;
    long memberFindLen = 0;
    std::string loginSpCode;
};

struct BoxDecision {
    BoxKind kind = BoxKind::Nothing;
    std::string text;   // the box text as it is to be used (corrected)
    int optionPos = 0;  // goods: 0 goods code, 1 barcode, 2 own code, 3 name
};

BoxDecision Decide(const std::string& boxText, const Settings& s);
// "OT" followed by 12 digits, blanks around and letter case aside.
bool IsSlipNumber(const std::string& text);

}  // namespace barcode_rules
