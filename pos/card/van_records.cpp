/*
 * Holds the card host's request as fixed-width fields and turns it into the text that is sent.
 * Blank sets the record's kind and fills its fields from kWidths; Put then uses that kind to find
 * the width for each value it stores. VanJoin comes last and trims the padding off again, so what
 * the widths leave in the text is the cut of overlong values. Field order in the text comes from
 * VanJoin and kSecondBlock, not from the width table.
 */
#include "pos/card/van_records.h"

#include <utility>
#include <vector>

#include "platform/vb/strings.h"

namespace {

// The member pointer lets one table serve both Width and Blank. A field without a row here would
// get width 0, and Put would store it as an empty string.
struct FieldWidth {
    VanSendData::Field field;
    int card;
    int cash;  // 0: the cash record has no such field
};

// clang-format off
const FieldWidth kWidths[] = {
    {&VanSendData::Version, 4, 4},     {&VanSendData::AuthGibun, 4, 4},   {&VanSendData::TermId, 15, 15},
    {&VanSendData::TxType, 2, 2},      {&VanSendData::MsData, 40, 40},    {&VanSendData::Filler32, 32, 0},
    {&VanSendData::InsMon, 2, 1},      {&VanSendData::Amount, 8, 8},      {&VanSendData::SvcAmt, 8, 8},
    {&VanSendData::TaxAmt, 8, 8},      {&VanSendData::OtxDt, 6, 6},       {&VanSendData::ReAuthNo, 12, 12},
    {&VanSendData::OrgFlag, 1, 1},     {&VanSendData::OrgCode, 4, 4},     {&VanSendData::OrgTermId, 15, 15},
    {&VanSendData::OrgTxType, 2, 2},   {&VanSendData::OrgMsData, 40, 40}, {&VanSendData::OrgFiller32, 32, 32},
    {&VanSendData::OrgInsMon, 2, 2},   {&VanSendData::OrgAmount, 8, 8},   {&VanSendData::OrgSvcAmt, 8, 8},
    {&VanSendData::OrgTaxAmt, 8, 8},   {&VanSendData::OrgOtxDt, 6, 6},    {&VanSendData::OrgReAuthNo, 12, 12},
    {&VanSendData::OrgFiller2, 2, 2},
};
// clang-format on

// The second block after OrgCode, each field preceded by SI.
const VanSendData::Field kSecondBlock[] = {
    &VanSendData::OrgTermId, &VanSendData::OrgTxType,   &VanSendData::OrgMsData,  &VanSendData::OrgFiller32,
    &VanSendData::OrgInsMon, &VanSendData::OrgAmount,   &VanSendData::OrgSvcAmt,  &VanSendData::OrgTaxAmt,
    &VanSendData::OrgOtxDt,  &VanSendData::OrgReAuthNo, &VanSendData::OrgFiller2,
};

// Characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: "가A" is four bytes, read as one character of three bytes
        // and one of a single byte. A character cut short at the end is taken as far as it goes,
        // since substr stops at the end of the string.
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// Counts characters, not bytes, so a Korean character is never split. With width 4, "15" becomes
// "15" and two blanks, and "123456" becomes "1234". The width must not be negative.
std::string FixedField(const std::string& value, int width) {
    const std::vector<std::string> chars = Characters(value);
    std::string out;
    int n = 0;
    for (const std::string& c : chars) {
        // Stopping here keeps n from passing width, so the padding count below cannot go negative.
        if (n == width) break;
        out += c;
        ++n;
    }
    return out + std::string(static_cast<std::size_t>(width - n), ' ');
}

int VanSendData::Width(VanRecordKind kind, Field field) {
    for (const FieldWidth& w : kWidths)
        if (w.field == field) return kind == VanRecordKind::Card ? w.card : w.cash;
    return 0;
}

VanSendData VanSendData::Blank(VanRecordKind kind) {
    VanSendData d;
    d.kind = kind;
    // For a cash record Filler32 has width 0 and becomes an empty string.
    for (const FieldWidth& w : kWidths)
        d.*(w.field) = std::string(static_cast<std::size_t>(kind == VanRecordKind::Card ? w.card : w.cash), ' ');
    return d;
}

// The width follows the record's own kind: "03" put into InsMon stays "03" on a card record but is
// cut to "0" on a cash record.
void VanSendData::Put(Field field, const std::string& value) { this->*field = FixedField(value, Width(kind, field)); }

std::string VanJoin(const VanSendData& d, bool withReAuthNo) {
    std::string t(1, kStx);
    // An empty field still leaves its FS, so the fields after it keep their positions.
    auto main = [&](const std::string& f) { t += vb::Trim(f) + kFs; };
    main(d.Version);
    main(d.AuthGibun);
    main(d.TermId);
    main(d.TxType);
    main(d.MsData);
    if (d.kind == VanRecordKind::Card) main(d.Filler32);
    main(d.InsMon);
    main(d.Amount);
    main(d.SvcAmt);
    main(d.TaxAmt);
    main(d.OtxDt);
    // Without the flag the separator is left out too, not just the value: a card approval has 12
    // FS in all, a card cancel 13.
    if (withReAuthNo) main(d.ReAuthNo);
    // No FS follows OrgCode, because the first SI of the second block ends it.
    t += vb::Trim(d.OrgFlag) + kFs + vb::Trim(d.OrgCode);
    for (VanSendData::Field f : kSecondBlock) t += kSi + vb::Trim(d.*f);
    return t + kEtx;
}
