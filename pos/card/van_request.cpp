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

// Version, kind and terminal id; false when the terminal id is blank.
bool Head(VanSendData& r, const char* kind) {
    r.Put(&F::Version, G_TermVersion);
    r.Put(&F::AuthGibun, kind);
    r.Put(&F::TermId, G_TermID);
    return !vb::Trim(r.TermId).empty();
}

void BlankSecondBlock(VanSendData& r) {
    for (F::Field f : {&F::OrgTermId, &F::OrgTxType, &F::OrgMsData, &F::OrgFiller32, &F::OrgInsMon, &F::OrgAmount,
                       &F::OrgSvcAmt, &F::OrgTaxAmt, &F::OrgOtxDt, &F::OrgReAuthNo, &F::OrgFiller2})
        r.Put(f, "");
}

std::string Today() { return vb::Format(sys::Now(), "yymmdd"); }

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
    std::string field = text::ToCp949Lossy(r.MsData);
    field.resize(kCardFieldBytes, ' ');
    char in[kCardFieldBytes + 1] = {};
    char out[kCardFieldBytes] = {};
    std::memcpy(in, field.data(), kCardFieldBytes);
    // A field the scrambler cannot take is never sent, neither in clear nor as
    // the zero bytes it leaves behind.
    if (ztb::cryptCard(kScrambleKind, in, out) != 0) return Refuse(card_text::kCardDataUnreadable);
    r.Put(&F::MsData, text::FromCp949Lossy(std::string(out, kCardFieldBytes)));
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

std::string Frm_Card::VanApprovalDataMake(const std::string& Kind) {
    try {
        std::string amount;
        if (Kind == "1") {
            VanSendData& r = CardSendData;
            if (!Head(r, "1100")) {
                Refuse(card_text::kNoTermIdApproval);
                return "";
            }
            r.Put(&F::TxType, "20");
            r.Put(&F::MsData, WithoutSentinels(vb::Trim(TxtCardNo.Text())));
            r.Put(&F::Filler32, "");
            const std::string months = vb::Trim(TxtCardMonth.Text());
            r.Put(&F::InsMon, months.empty() || vb::Val(months) == 1 ? "00" : vb::Format(vb::Val(months), "00"));
            if (vb::Trim(TxtCardAmt.Text()).empty()) {
                Refuse(card_text::kNoAmount);
                return "";
            }
            if (!EightDigits(TxtCardAmt.Text(), amount, VanAmt)) return "";
            r.Put(&F::Amount, amount);
            r.Put(&F::SvcAmt, kZeroAmount);
            VanTaxAmt = VatOf(VanAmt, chkVat.Value() == forms::vbChecked);
            VanSupAmt = VanAmt - VanTaxAmt;
            r.Put(&F::TaxAmt, vb::Format(VanTaxAmt, "00000000"));
            r.Put(&F::OtxDt, Today());
            r.Put(&F::ReAuthNo, "");
            if (!Scramble(r)) return "";
            r.Put(&F::OrgFlag, "Y");
            r.Put(&F::OrgCode, "1109");
            BlankSecondBlock(r);
            return VanJoin(r, false);
        }
        if (Kind == "2") {
            VanSendData& r = CashSendData;
            if (!Head(r, "7100")) {
                Refuse(card_text::kNoTermIdOther);
                return "";
            }
            if (!CashIdentity(r)) return "";
            r.Put(&F::InsMon, optCashCompany.Value() ? "1" : "0");
            if (vb::Trim(TxtCashAmt.Text()).empty()) {
                Refuse(card_text::kNoAmount);
                return "";
            }
            if (!EightDigits(TxtCashAmt.Text(), amount, VanAmt)) return "";
            r.Put(&F::Amount, amount);
            r.Put(&F::SvcAmt, kZeroAmount);
            VanTaxAmt = VatOf(VanAmt, true);
            VanSupAmt = VanAmt - VanTaxAmt;
            r.Put(&F::TaxAmt, vb::Format(VanTaxAmt, "00000000"));
            r.Put(&F::OtxDt, Today());
            r.Put(&F::ReAuthNo, "");
            r.Put(&F::OrgFlag, "N");
            r.Put(&F::OrgCode, "");
            BlankSecondBlock(r);
            return VanJoin(r, false);
        }
        return "";
    } catch (const ztb::LibraryUnavailable&) {
        throw;  // not the request's fault: the sender tells it once
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description);
    } catch (const std::exception& e) {
        forms::MsgBox(e.what());
    }
    return "";
}

std::string Frm_Card::VanCancelDataMake(std::int16_t Row) {
    try {
        auto cell = [&](int col) {
            Sps_Cancel.SetRow(Row);
            Sps_Cancel.SetCol(col);
            return vb::Trim(Sps_Cancel.Text());
        };
        const std::string kind = cell(3);
        std::string amount, orgAmount, tax;
        std::int32_t stored = 0, storedTax = 0;
        if (kind == "1100") {
            VanSendData& r = CardSendData;
            if (!Head(r, "1102")) {
                Refuse(card_text::kNoTermIdOther);
                return "";
            }
            const bool fromRow = ChkCashReceipt.Value() == forms::vbChecked && Optetc.Value();
            const std::string data = WithoutSentinels(vb::Trim(fromRow ? cell(12) : TxtCardNo.Text()));
            r.Put(&F::MsData, data);
            TxtCardNo.SetText(data);
            r.Put(&F::TxType, "20");
            r.Put(&F::Filler32, "");
            r.Put(&F::InsMon, cell(7));
            if (!EightDigits(cell(8), amount, VanAmt)) return "";
            r.Put(&F::Amount, amount);
            r.Put(&F::SvcAmt, kZeroAmount);
            VanTaxAmt = VatOf(VanAmt, chkVat.Value() == forms::vbChecked);
            VanSupAmt = VanAmt - VanTaxAmt;
            if (!EightDigits(cell(10), tax, storedTax)) return "";
            r.Put(&F::TaxAmt, VanTaxAmt == 0 ? kZeroAmount : tax);
            r.Put(&F::OtxDt, cell(11));
            r.Put(&F::ReAuthNo, cell(6));
            if (!Scramble(r)) return "";
            r.Put(&F::OrgFlag, "Y");
            r.Put(&F::OrgCode, "1109");
            r.Put(&F::OrgTermId, cell(4));
            r.Put(&F::OrgTxType, cell(5));
            r.Put(&F::OrgMsData, vb::Trim(r.MsData));
            r.Put(&F::OrgFiller32, "");
            r.Put(&F::OrgInsMon, cell(7));
            r.Put(&F::OrgAmount, amount);
            r.Put(&F::OrgSvcAmt, kZeroAmount);
            r.Put(&F::OrgTaxAmt, tax);
            r.Put(&F::OrgOtxDt, cell(11));
            r.Put(&F::OrgReAuthNo, cell(6));
            r.Put(&F::OrgFiller2, "");
            return VanJoin(r, true);
        }
        if (kind == "7100") {
            VanSendData& r = CashSendData;
            if (!Head(r, "7102")) {
                Refuse(card_text::kNoTermIdOther);
                return "";
            }
            if (!CashIdentity(r)) return "";
            r.Put(&F::TxType, cell(5));
            r.Put(&F::InsMon, cell(7));
            if (!EightDigits(cell(8), amount, stored)) return "";
            if (!EightDigits(cell(10), tax, storedTax)) return "";
            r.Put(&F::Amount, amount);
            r.Put(&F::SvcAmt, kZeroAmount);
            r.Put(&F::TaxAmt, tax);
            r.Put(&F::OtxDt, cell(11));
            r.Put(&F::ReAuthNo, cell(6));
            r.Put(&F::OrgFlag, "Y");
            r.Put(&F::OrgCode, "7109");
            r.Put(&F::OrgTermId, cell(4));
            r.Put(&F::OrgTxType, cell(5));
            r.Put(&F::OrgMsData, vb::Trim(vb::Replace(TxtCardKeyin.Text(), "-", "")));
            r.Put(&F::OrgFiller32, "");
            r.Put(&F::OrgInsMon, "");
            r.Put(&F::OrgAmount, amount);
            r.Put(&F::OrgSvcAmt, kZeroAmount);
            r.Put(&F::OrgTaxAmt, tax);
            r.Put(&F::OrgOtxDt, cell(11));
            r.Put(&F::OrgReAuthNo, cell(6));
            r.Put(&F::OrgFiller2, "");
            return VanJoin(r, true);
        }
        return "";
    } catch (const ztb::LibraryUnavailable&) {
        throw;  // not the request's fault: the sender tells it once
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description);
    } catch (const std::exception& e) {
        forms::MsgBox(e.what());
    }
    return "";
}

}  // namespace card
