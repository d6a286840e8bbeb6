// One card-host exchange: the request built for an approval or a cancel goes
// to the host through the payment library's DataProcess, and the reply is
// checked and split into the dialog's reply records.
#include <cerrno>
#include <cstring>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/clock.h"
#include "platform/text/cp949.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/card/grant_journal.h"
#include "pos/card/ztbdll_binding.h"
#include "pos/foundation/cashier_text.h"
#include "pos/sale/globals.h"

namespace card {

namespace {

constexpr std::size_t kReplyChars = 1024;
constexpr std::size_t kCardReplyFields = 17;
constexpr std::size_t kCashReplyFields = 13;
// A reply shorter than this is the host's or the line's complaint, not a record.
constexpr long kShortestReply = 20;

// The pointer is busy while the exchange blocks, and back whatever happens.
struct BusyPointer {
    BusyPointer() { forms::Screen.SetMousePointer(forms::vbHourglass); }
    ~BusyPointer() { forms::Screen.SetMousePointer(forms::vbDefault); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The library's texts for a request that never left the till: nothing can
// have been charged.
bool NotSent(const std::string& reply) {
    for (const char* text : {"Socket Start Error", "Open Socket Error", "Host Send Error"})
        if (reply.rfind(text, 0) == 0) return true;
    return false;
}

// An 8-digit amount field as a plain whole number.
std::string Whole(const std::string& field) {
    return std::to_string(static_cast<long long>(vb::Round(vb::Val(vb::Trim(field)))));
}

std::string Now() { return vb::Format(sys::Now(), "yyyy-mm-dd hh:nn:ss"); }

bool IsCardKind(const std::string& kind) { return kind == "1100" || kind == "1102"; }

// Why the journal's disk refused a line, as the cashier is told.
std::string DiskCause(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return card_text::kJournalDiskFull;
        case EROFS:
            return card_text::kJournalReadOnly;
        case ENOENT:
        case ENOTDIR:
        case EEXIST:
            return card_text::kJournalNoFolder;
        case EACCES:
        case EPERM:
            return card_text::kJournalNoRight;
        case EFBIG:
            return card_text::kJournalTooLarge;
        default:
            return std::string(card_text::kJournalDiskError) + std::strerror(error);
    }
}

}  // namespace

std::string Frm_Card::SentCardText(const std::string& kind) const {
    return vb::Trim(IsCardKind(kind) ? CardSendData.MsData : CashSendData.MsData);
}

long Frm_Card::JournalRequest(const std::string& kind) {
    const bool card = IsCardKind(kind);
    const VanSendData& s = card ? CardSendData : CashSendData;
    int error = 0;
    const long id = Journal().Request(kind, Whole(s.Amount), Now(), error);
    if (id != 0) return id;
    const bool release = (kind == "1102" || kind == "7102") && JournalSlip.empty();
    if (release) return -1;
    const std::string message = std::string(card_text::kJournalNotWritten) + "\r\n" + DiskCause(error) + "\r\n" +
                                card_text::kJournalRetry;
    TxtMsg.SetText(card_text::kJournalNotWritten);
    forms::MsgBox(message, forms::vbCritical, card_text::kJournalFailedTitle);
    return 0;
}

void Frm_Card::JournalGrant(const std::string& kind, long request) {
    const bool card = IsCardKind(kind);
    const VanSendData& s = card ? CardSendData : CashSendData;
    JournalEntry e;
    e.kind = kind;
    e.termId = vb::Trim(s.TermId);
    e.txType = vb::Trim(s.TxType);
    e.authNo = vb::Trim(card ? CardRecvData.AuthNo : CashRecvData.AuthNo);
    e.insMon = vb::Trim(s.InsMon);
    e.amount = Whole(s.Amount);
    e.taxAmt = Whole(s.TaxAmt);
    e.otxDt = vb::Trim(s.OtxDt);
    e.cardText = SentCardText(kind);
    const bool cancel = kind == "1102" || kind == "7102";
    if (cancel) {
        e.cancelledAuthNo = vb::Trim(s.ReAuthNo);
        e.slip = JournalSlip;
    }
    e.opening = Opening;
    e.time = Now();
    LastGrant = Journal().Add(e, request);
    Replies[LastGrant] = HostReply{s, CardRecvData, CashRecvData};
}

void Frm_Card::OutcomeUnknown(const std::string& kind, const std::string& libraryText, long request) {
    const bool card = IsCardKind(kind);
    const VanSendData& s = card ? CardSendData : CashSendData;
    // Its request's line stays on disk as the unknown outcome (a release
    // cancel sent without one gets its line now, where the disk takes it).
    long id = request;
    if (id <= 0) {
        int error = 0;
        id = Journal().Request(kind, Whole(s.Amount), Now(), error);
    }
    Journal().Unknown(id);
    const bool cancel = kind == "1102" || kind == "7102";
    if (!cancel) UnknownInSale.push_back({kind, Whole(s.Amount), SentCardText(kind)});
    const char* message = cancel ? card_text::kCancelOutcomeUnknown : card_text::kOutcomeUnknown;
    // The result box keeps the library's own text (a time-out, a read
    // error) where there is one; the box says what it means.
    TxtMsg.SetText(libraryText.empty() ? message : libraryText);
    forms::MsgBox(message, forms::vbExclamation, card_text::kOutcomeUnknownTitle);
}

bool Frm_Card::TellLibraryUnavailable(const std::string& description) {
    TxtMsg.SetText(description);
    forms::MsgBox(description, forms::vbExclamation, card_text::kApprovalFailedTitle);
    return false;
}

bool Frm_Card::VanApprovalSend(const std::string& Kind) {
    TxtMsg.SetText(card_text::kSending);
    const std::string kind = Kind == "1" ? "1100" : "7100";
    bool approved = false;
    try {
        const std::string request = VanApprovalDataMake(Kind);
        if (!vb::Trim(request).empty()) {
            // The same card and amount after an outcome nobody could read: the
            // first may have been charged.
            const VanSendData& s = Kind == "1" ? CardSendData : CashSendData;
            const std::string amount = Whole(s.Amount), card = SentCardText(kind);
            for (const Unanswered& u : UnknownInSale) {
                if (u.kind != kind || u.amount != amount || u.card != card) continue;
                // 아니요 is the default: the card is not charged twice by a
                // held Enter or a scan's Enter.
                if (forms::MsgBox(card_text::kAskAfterUnknown,
                                  forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                  card_text::kOutcomeUnknownTitle) != forms::vbYes) {
                    TxtMsg.SetText(card_text::kNotSentAgain);
                    return false;
                }
                break;
            }
        }
        approved = Exchange(request, kind);
    } catch (const ztb::LibraryUnavailable& e) {
        approved = TellLibraryUnavailable(e.description);
    }
    if (Kind == "2" && !approved) {
        // A receipt that was not granted leaves no kind and no approval
        // number behind for a slip or a record to take.
        CashSendData.Put(&VanSendData::AuthGibun, "");
        CashRecvData.AuthNo.clear();
    }
    return approved;
}

bool Frm_Card::VanCancelSend(std::int16_t Row) {
    TxtMsg.SetText(card_text::kSending);
    Sps_Cancel.SetRow(Row);
    try {
        const std::string request = VanCancelDataMake(Row);
        const std::string kind = vb::Trim(Sps_Cancel.GetText(3, Row));
        return Exchange(request, kind == "1100" ? "1102" : "7102");
    } catch (const ztb::LibraryUnavailable& e) {
        return TellLibraryUnavailable(e.description);
    }
}

bool Frm_Card::Exchange(const std::string& request, const std::string& parseKind) {
    if (vb::Trim(request).empty()) {
        TxtMsg.SetText(card_text::kBadCardInfo);
        forms::MsgBox(card_text::kBadData, forms::vbInformation, card_text::kApprovalFailedTitle);
        return false;
    }
    // Nothing goes out before its line is on disk.
    const long asked = JournalRequest(parseKind);
    if (asked == 0) return false;
    FaultPoint("card-request-journalled");
    // Whatever ends the exchange without a grant or an unknown outcome.
    struct Answer {
        long id;
        ~Answer() {
            if (id > 0) Journal().Answered(id);
        }
    } unanswered{asked};
    std::string reply;
    std::int16_t result = 0;
    try {
        TxtMsg.SetText(card_text::kReceiving);
        BusyPointer busy;
        const std::string host = text::ToCp949Lossy(G_CardIP);
        const std::int32_t port = vb::CLng(vb::Val(G_CardPort));
        const std::string bytes = text::ToCp949Lossy(request);
        // 1024 blanks and room for the one byte more the library may write.
        std::string buffer(kReplyChars, ' ');
        buffer.push_back('\0');
        result = static_cast<std::int16_t>(ztb::DataProcess(host.c_str(), port, bytes.c_str(), buffer.data()));
        reply = vb::Trim(text::FromCp949Lossy(std::string_view(buffer.data(), kReplyChars)));
    } catch (const ztb::LibraryUnavailable&) {
        throw;
    } catch (const std::exception& e) {
        forms::MsgBox(foundation::CashierText(e));
        return false;
    }
    // A request that never left the till: the library's text says why.
    if (result == 0 && NotSent(reply)) {
        TxtMsg.SetText(reply);
        return false;
    }
    // Sent, and then no reply that reads as a grant or a refusal (time-out,
    // line lost, cut, garbled, fields missing): the host may have granted.
    const ReplyOutcome outcome =
        result == 0 || vb::Len(reply) < kShortestReply ? ReplyOutcome::Unreadable : ParseReply(parseKind, reply);
    if (outcome == ReplyOutcome::Unreadable) {
        unanswered.id = 0;
        OutcomeUnknown(parseKind, result == 0 ? reply : "", asked);
        return false;
    }
    if (outcome == ReplyOutcome::Granted) {
        unanswered.id = 0;
        JournalGrant(parseKind, asked);
        FaultPoint("card-grant-journalled");
    }
    return outcome == ReplyOutcome::Granted;
}

bool Frm_Card::VanResultParse(const std::string& Kind, const std::string& Reply) {
    return ParseReply(Kind, Reply) == ReplyOutcome::Granted;
}

Frm_Card::ReplyOutcome Frm_Card::ParseReply(const std::string& Kind, const std::string& Reply) {
    try {
        if (vb::InStr(Reply, std::string(1, kStx)) == 0 || vb::InStr(Reply, std::string(1, kEtx)) == 0) {
            forms::MsgBox(card_text::kBadReply);
            return ReplyOutcome::Unreadable;
        }
        // The host's check byte follows ETX and may be any byte, FS too: the
        // fields are counted in the text before ETX, and what follows ETX
        // stays at the end of the last field.
        auto strip = [](const std::string& s) {
            return vb::Replace(vb::Replace(s, std::string(1, kStx), ""), std::string(1, kEtx), "");
        };
        const std::size_t etx = Reply.rfind(kEtx);
        std::vector<std::string> f = vb::Split(strip(Reply.substr(0, etx)), std::string(1, kFs));
        if (f.empty()) f.emplace_back();
        f.back() += strip(Reply.substr(etx + 1));
        std::string respCode, respMsg;
        if (Kind == "1100" || Kind == "1102") {
            if (f.size() != kCardReplyFields) return ReplyOutcome::Unreadable;
            CardRecvRecord& d = CardRecvData;
            d.TermId = FixedField(f[0], 15);
            std::string* fields[] = {&d.RespCode,      &d.Aux1,          &d.IssuerName,    &d.MerchantNo,
                                     &d.AcquirerName,  &d.TxDate,        &d.TxCode,        &d.AuthNo,
                                     &d.Aux2,          &d.Aux3,          &d.RespMsg,       &d.Aux4,
                                     &d.RespMsgPrint1, &d.RespMsgPrint2, &d.RespMsgPrint3, &d.Aux5};
            for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = f[i + 1];
            respCode = d.RespCode;
            respMsg = d.RespMsg;
        } else if (Kind == "7100" || Kind == "7102") {
            if (f.size() != kCashReplyFields) return ReplyOutcome::Unreadable;
            CashRecvRecord& d = CashRecvData;
            d.TermId = FixedField(f[0], 15);
            std::string* fields[] = {&d.RespCode,      &d.TxDate,        &d.TxCode,        &d.AuthNo,
                                     &d.Aux2,          &d.ReceiptKind,   &d.RespMsg,       &d.Aux4,
                                     &d.RespMsgPrint1, &d.RespMsgPrint2, &d.RespMsgPrint3, &d.Aux5};
            for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = f[i + 1];
            respCode = d.RespCode;
            respMsg = d.RespMsg;
        } else {
            return ReplyOutcome::Unreadable;
        }
        TxtMsg.SetText(respMsg);
        return respCode == "0000" ? ReplyOutcome::Granted : ReplyOutcome::Refused;
    } catch (const std::exception&) {
        return ReplyOutcome::Unreadable;
    }
}

}  // namespace card
