/*
 * Turns raw card data, remarks and point figures into the text and numbers that slips print.
 * SlipCardNumber first strips the sentinels through CardDataWithoutSentinels, then cuts at the
 * first separator.
 */
#include "pos/slip_values/printed_values.h"

#include <algorithm>

#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

std::string CardDataWithoutSentinels(std::string_view cardData) {
    std::string data = vb::Trim(cardData);
    if (data.starts_with(";")) {
        data.erase(0, 1);
    } else if (data.starts_with("%")) {
        // "%B9410" loses two characters, "%9410" only the percent sign.
        data.erase(0, data.size() > 1 && (data[1] == 'B' || data[1] == 'b') ? 2 : 1);
    }
    return vb::Replace(data, "?", "");
}

bool HasTrackSeparator(std::string_view cardData) {
    return cardData.find('=') != std::string_view::npos || cardData.find('^') != std::string_view::npos;
}

std::string SlipCardNumber(std::string_view cardData) {
    std::string data = CardDataWithoutSentinels(cardData);
    size_t end = data.find_first_of("=^");
    return end == std::string::npos ? data : data.substr(0, end);
}

std::string RemarkWithoutMarks(std::string_view remark) {
    return vb::Replace(vb::Replace(remark, "(과)", ""), "(비)", "");
}

long long MemberBalanceAfter(const SlipValues& v) {
    // A balance of 0 last changed on another day shows as "".
    const long long before = vb::Trim(v.LblOffPoint).empty() ? 0 : vb::CLng(v.LblOffPoint);
    const long long earned = vb::CLng(v.TxtPoint_Deposit);
    const long long spent = vb::CLng(v.TxtPointAmt);
    if (v.ApprovalCancel) return before + earned + spent;
    // Spending is capped at the local balance: 300 before, 94 earned and 500 spent leave 94. A
    // balance already below zero is not lowered by spending.
    return before + earned - std::min(spent, std::max(before, 0LL));
}
