#pragma once
// Values every printed document (driver slips, serial slips, the plain receipt)
// prints the same way:
//
//   SlipCardNumber(";9410123456781234=2512101?") == "9410123456781234"
//   SlipCardNumber("9410123456781234")          == "9410123456781234"   // keyed
//   HasTrackSeparator(";9410123456781234=2512?") == true
//   RemarkWithoutMarks("(비)교환은 7일 이내")   == "교환은 7일 이내"
//   MemberBalanceAfter(v)   // 54,300 before, 94 earned, 500 spent: 53,894
#include <string>
#include <string_view>

#include "pos/slip_values/slip_values.h"

// The card data, trimmed, without the track's sentinels: the start sentinel
// (";" of track 2, "%" and its format code "B" of track 1) and the end
// sentinel "?".
std::string CardDataWithoutSentinels(std::string_view cardData);
// Whether the card data was read from a track: it holds "=" (or "^").
bool HasTrackSeparator(std::string_view cardData);
// The card number of card data: the sentinel-free data up to the first "=" or
// "^" (nothing after it is ever printed), or the whole of it without one.
std::string SlipCardNumber(std::string_view cardData);

// A remark line without its "(과)" and "(비)" markers (the setting keeps them).
std::string RemarkWithoutMarks(std::string_view remark);

// The member's point balance after the payment of `v`, as the books hold it
// once the sale is posted: the local balance before it (the sale screen's,
// without the online shop's mileage), plus what the sale earns, less what it
// spends of that balance (points beyond it are taken off at the online
// shop); a cancellation takes back what was earned (a negative deposit) and
// gives back what was spent. Every copy at the sale prints this one figure,
// the one its reprint reads from the books. vb::Error when a figure is no
// number.
long long MemberBalanceAfter(const SlipValues& v);
