// The card host's request text in its four kinds: card approval 1100, card
// cancel 1102, cash-receipt approval 7100 and cash-receipt cancel 7102. Each
// builder writes the dialog's fixed-width record and joins it into the text;
// card data goes out only as the payment library's scrambler returns it.
#include <cstring>

#include "platform/forms/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/text/cp949.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/card/ztbdll_binding.h"
#include "pos/foundation/cashier_text.h"
#include "pos/sale/globals.h"

namespace card {

namespace {

using F = VanSendData;
const char* const kZeroAmount = "00000000";
constexpr double kLargestAmount = 99999999;
constexpr int kScrambleKind = 1;
constexpr std::size_t kCardFieldBytes = 40;

std::string WithoutSentinels(const std::string& s) { return vb::Replace(vb::Replace(s, ";", ""), "?", ""); }

// Supply amount of a taxable amount: amount / 1.1 to whole won, halves to even.
std::int32_t VatOf(std::int32_t amount, bool taxable) {
    if (!taxable) return 0;
    return amount - vb::CLng(static_cast<double>(amount) / 1.1);
}

// The instalment field of a card approval: "00" for a single payment (no
// months or one), else the months in two digits.
std::string InstalmentField(const std::string& box) {
    const std::string months = vb::Trim(box);
    return months.empty() || vb::Val(months) == 1 ? "00" : vb::Format(vb::Val(months), "00");
}

// The card's track as the request carries it (the scrambler takes it later).
void CardIdentity(VanSendData& r, const std::string& track) {
    r.Put(&F::TxType, "20");
    r.Put(&F::MsData, WithoutSentinels(track));
    r.Put(&F::Filler32, "");
}

// The amounts of the main block, the transaction date and the approval a
// cancel refers to ("" for an approval).
void AmountBlock(VanSendData& r, const std::string& amount, const std::string& tax, const std::string& date,
                 const std::string& reAuthNo) {
    r.Put(&F::Amount, amount);
    r.Put(&F::SvcAmt, kZeroAmount);
    r.Put(&F::TaxAmt, tax);
    r.Put(&F::OtxDt, date);
    r.Put(&F::ReAuthNo, reAuthNo);
}

// The second block of an approval: its flag and code, every field blank.
void ApprovalSecondBlock(VanSendData& r, const char* flag, const char* code) {
    r.Put(&F::OrgFlag, flag);
    r.Put(&F::OrgCode, code);
    for (F::Field f : {&F::OrgTermId, &F::OrgTxType, &F::OrgMsData, &F::OrgFiller32, &F::OrgInsMon, &F::OrgAmount,
                       &F::OrgSvcAmt, &F::OrgTaxAmt, &F::OrgOtxDt, &F::OrgReAuthNo, &F::OrgFiller2})
        r.Put(f, "");
}

// The approval being cancelled, as the second block of a cancel carries it.
struct Original {
    std::string termId, txType, msData, insMon, amount, tax, date, authNo;
};
void CancelSecondBlock(VanSendData& r, const char* code, const Original& o) {
    r.Put(&F::OrgFlag, "Y");
    r.Put(&F::OrgCode, code);
    r.Put(&F::OrgTermId, o.termId);
    r.Put(&F::OrgTxType, o.txType);
    r.Put(&F::OrgMsData, o.msData);
    r.Put(&F::OrgFiller32, "");
    r.Put(&F::OrgInsMon, o.insMon);
    r.Put(&F::OrgAmount, o.amount);
    r.Put(&F::OrgSvcAmt, kZeroAmount);
    r.Put(&F::OrgTaxAmt, o.tax);
    r.Put(&F::OrgOtxDt, o.date);
    r.Put(&F::OrgReAuthNo, o.authNo);
    r.Put(&F::OrgFiller2, "");
}

// Runs a builder: a run-time error while building is told in a box and
// builds nothing; a missing payment library is the sender's to tell.
template <class Build>
std::string Built(Build build) {
    try {
        return build();
    } catch (const ztb::LibraryUnavailable&) {
        throw;
    } catch (const std::exception& e) {
        forms::MsgBox(foundation::CashierText(e));
    }
    return "";
}

std::string Today() { return vb::Format(sys::Now(), "yymmdd"); }

// The request's card field as the library scrambles it; false (the field
// unchanged) when the scrambler cannot take it.
bool ScrambleField(VanSendData& r) {
    std::string field = text::ToCp949Lossy(r.MsData);
    field.resize(kCardFieldBytes, ' ');
    char in[kCardFieldBytes + 1] = {};
    char out[kCardFieldBytes] = {};
    std::memcpy(in, field.data(), kCardFieldBytes);
    if (ztb::cryptCard(kScrambleKind, in, out) != 0) return false;
    r.Put(&F::MsData, text::FromCp949Lossy(std::string(out, kCardFieldBytes)));
    return true;
}

}  // namespace

bool Frm_Card::Refuse(const std::string& message) {
    TxtMsg.SetText(message);
    forms::MsgBox(message);
    return false;
}

bool Frm_Card::EightDigits(const std::string& text, std::string& out, std::int32_t& amount) {
    const double v = vb::Round(vb::CDbl(vb::Trim(text)));
    // The field has eight digits: an amount is never cut to fit it.
    if (v < 0 || v > kLargestAmount) return Refuse(card_text::kAmountOutOfRange);
    amount = static_cast<std::int32_t>(v);
    out = vb::Format(v, "00000000");
    return true;
}

bool Frm_Card::Scramble(VanSendData& r) {
    // A field the scrambler cannot take is never sent, neither in clear nor as
    // the zero bytes it leaves behind.
    if (!ScrambleField(r)) return Refuse(card_text::kCardDataUnreadable);
    return true;
}

bool Frm_Card::CashIdentity(VanSendData& r) {
    const std::string box = vb::Trim(TxtCardNo.Text());
    const std::string keyed = vb::Trim(TxtCardKeyin.Text());
    if (!box.empty() && vb::InStr(box, "=") > 0) {
        r.Put(&F::TxType, "20");
        r.Put(&F::MsData, WithoutSentinels(vb::Left(box, vb::InStr(box, "=") - 1)));
        return true;
    }
    if (!keyed.empty()) {
        r.Put(&F::TxType, "10");
        r.Put(&F::MsData,
              vb::InStr(keyed, "=") > 0 ? vb::Left(keyed, vb::InStr(keyed, "=") - 1) : vb::Replace(keyed, "-", ""));
        return true;
    }
    // A typed identity in the card box: its digits, never an earlier request's.
    const std::string typed = vb::Replace(WithoutSentinels(box), "-", "");
    if (typed.empty()) return false;
    r.Put(&F::TxType, "20");
    r.Put(&F::MsData, typed);
    return true;
}

bool Frm_Card::RequestKey(const std::string& Kind, JournalEntry& key) {
    try {
        const bool card = Kind == "1";
        const std::string box = vb::Trim((card ? TxtCardAmt : TxtCashAmt).Text());
        if (box.empty()) return false;
        const double v = vb::Round(vb::CDbl(box));
        if (v < 0 || v > kLargestAmount) return false;
        const auto amount = static_cast<std::int32_t>(v);
        key.kind = card ? "1100" : "7100";
        key.amount = std::to_string(amount);
        if (card) {
            // The card field as the approval sent it, scrambled.
            VanSendData r = VanSendData::Blank(VanRecordKind::Card);
            CardIdentity(r, vb::Trim(TxtCardNo.Text()));
            if (!ScrambleField(r)) return false;
            key.txType = "20";
            key.cardText = vb::Trim(r.MsData);
            key.insMon = InstalmentField(TxtCardMonth.Text());
            key.taxAmt = std::to_string(VatOf(amount, chkVat.Value() == forms::vbChecked));
        } else {
            VanSendData r = VanSendData::Blank(VanRecordKind::Cash);
            if (!CashIdentity(r)) return false;
            key.txType = vb::Trim(r.TxType);
            key.cardText = vb::Trim(r.MsData);
            key.insMon = optCashCompany.Value() ? "1" : "0";
            key.taxAmt = std::to_string(VatOf(amount, true));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Frm_Card::RequestHead(VanSendData& r, const char* kind, const char* refusal) {
    r.Put(&F::Version, G_TermVersion);
    r.Put(&F::AuthGibun, kind);
    r.Put(&F::TermId, G_TermID);
    if (!vb::Trim(r.TermId).empty()) return true;
    return Refuse(refusal);
}

bool Frm_Card::BoxAmount(const forms::TextBox& box, std::string& out) {
    if (vb::Trim(box.Text()).empty()) return Refuse(card_text::kNoAmount);
    return EightDigits(box.Text(), out, VanAmt);
}

std::string Frm_Card::VanApprovalDataMake(const std::string& Kind) {
    return Built([&]() -> std::string {
        std::string amount;
        if (Kind == "1") {
            VanSendData& r = CardSendData;
            if (!RequestHead(r, "1100", card_text::kNoTermIdApproval)) return "";
            CardIdentity(r, vb::Trim(TxtCardNo.Text()));
            r.Put(&F::InsMon, InstalmentField(TxtCardMonth.Text()));
            if (!BoxAmount(TxtCardAmt, amount)) return "";
            VanTaxAmt = VatOf(VanAmt, chkVat.Value() == forms::vbChecked);
            VanSupAmt = VanAmt - VanTaxAmt;
            AmountBlock(r, amount, vb::Format(VanTaxAmt, "00000000"), Today(), "");
            if (!Scramble(r)) return "";
            ApprovalSecondBlock(r, "Y", "1109");
            return VanJoin(r, false);
        }
        if (Kind == "2") {
            VanSendData& r = CashSendData;
            if (!RequestHead(r, "7100", card_text::kNoTermIdOther)) return "";
            if (!CashIdentity(r)) return "";
            r.Put(&F::InsMon, optCashCompany.Value() ? "1" : "0");
            if (!BoxAmount(TxtCashAmt, amount)) return "";
            VanTaxAmt = VatOf(VanAmt, true);
            VanSupAmt = VanAmt - VanTaxAmt;
            AmountBlock(r, amount, vb::Format(VanTaxAmt, "00000000"), Today(), "");
            ApprovalSecondBlock(r, "N", "");
            return VanJoin(r, false);
        }
        return "";
    });
}

std::string Frm_Card::VanCancelDataMake(std::int16_t Row) {
    return Built([&]() -> std::string {
        auto cell = [&](int col) {
            Sps_Cancel.SetRow(Row);
            Sps_Cancel.SetCol(col);
            return vb::Trim(Sps_Cancel.Text());
        };
        const std::string kind = cell(3);
        std::string amount, tax;
        std::int32_t stored = 0, storedTax = 0;
        if (kind == "1100") {
            VanSendData& r = CardSendData;
            if (!RequestHead(r, "1102", card_text::kNoTermIdOther)) return "";
            const bool fromRow = ChkCashReceipt.Value() == forms::vbChecked && Optetc.Value();
            const std::string track = vb::Trim(fromRow ? cell(12) : TxtCardNo.Text());
            CardIdentity(r, track);
            TxtCardNo.SetText(WithoutSentinels(track));
            r.Put(&F::InsMon, cell(7));
            if (!EightDigits(cell(8), amount, VanAmt)) return "";
            VanTaxAmt = VatOf(VanAmt, chkVat.Value() == forms::vbChecked);
            VanSupAmt = VanAmt - VanTaxAmt;
            if (!EightDigits(cell(10), tax, storedTax)) return "";
            AmountBlock(r, amount, VanTaxAmt == 0 ? kZeroAmount : tax, cell(11), cell(6));
            if (!Scramble(r)) return "";
            CancelSecondBlock(r, "1109",
                              {cell(4), cell(5), vb::Trim(r.MsData), cell(7), amount, tax, cell(11), cell(6)});
            return VanJoin(r, true);
        }
        if (kind == "7100") {
            VanSendData& r = CashSendData;
            if (!RequestHead(r, "7102", card_text::kNoTermIdOther)) return "";
            // The identity the receipt went out with, as its record keeps it;
            // the boxes only when the record has none.
            const std::string recorded = cell(12);
            if (!recorded.empty()) {
                const int eq = vb::InStr(recorded, "=");
                r.Put(&F::MsData, eq > 0 ? WithoutSentinels(vb::Left(recorded, eq - 1))
                                         : vb::Replace(WithoutSentinels(recorded), "-", ""));
            } else if (!CashIdentity(r)) {
                return "";
            }
            r.Put(&F::TxType, cell(5));
            r.Put(&F::InsMon, cell(7));
            if (!EightDigits(cell(8), amount, stored)) return "";
            if (!EightDigits(cell(10), tax, storedTax)) return "";
            AmountBlock(r, amount, tax, cell(11), cell(6));
            CancelSecondBlock(r, "7109",
                              {cell(4), cell(5), vb::Trim(vb::Replace(TxtCardKeyin.Text(), "-", "")), "", amount, tax,
                               cell(11), cell(6)});
            return VanJoin(r, true);
        }
        return "";
    });
}

}  // namespace card
