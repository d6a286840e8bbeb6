// One card-host exchange: the request built for an approval or a cancel goes
// to the host through the payment library's DataProcess, and the reply is
// checked and split into the dialog's reply records.
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/text/cp949.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/card/ztbdll_binding.h"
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

}  // namespace

bool Frm_Card::TellLibraryUnavailable(const std::string& description) {
    TxtMsg.SetText(description);
    forms::MsgBox(description, forms::vbExclamation, card_text::kApprovalFailedTitle);
    return false;
}

bool Frm_Card::VanApprovalSend(const std::string& Kind) {
    TxtMsg.SetText(card_text::kSending);
    bool approved = false;
    try {
        approved = Exchange(VanApprovalDataMake(Kind), Kind == "1" ? "1100" : "7100");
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
    } catch (const forms::UnexpectedUi&) {
        throw;
    } catch (const ztb::LibraryUnavailable&) {
        throw;
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description);
        return false;
    } catch (const std::exception& e) {
        forms::MsgBox(e.what());
        return false;
    }
    if (result == 0 || vb::Len(reply) < kShortestReply) {
        TxtMsg.SetText(reply);
        return false;
    }
    return VanResultParse(parseKind, reply);
}

bool Frm_Card::VanResultParse(const std::string& Kind, const std::string& Reply) {
    try {
        if (vb::InStr(Reply, std::string(1, kStx)) == 0 || vb::InStr(Reply, std::string(1, kEtx)) == 0) {
            forms::MsgBox(card_text::kBadReply);
            return false;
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
            if (f.size() != kCardReplyFields) return false;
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
            if (f.size() != kCashReplyFields) return false;
            CashRecvRecord& d = CashRecvData;
            d.TermId = FixedField(f[0], 15);
            std::string* fields[] = {&d.RespCode,      &d.TxDate,        &d.TxCode,        &d.AuthNo,
                                     &d.Aux2,          &d.ReceiptKind,   &d.RespMsg,       &d.Aux4,
                                     &d.RespMsgPrint1, &d.RespMsgPrint2, &d.RespMsgPrint3, &d.Aux5};
            for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = f[i + 1];
            respCode = d.RespCode;
            respMsg = d.RespMsg;
        } else {
            return false;
        }
        TxtMsg.SetText(respMsg);
        return respCode == "0000";
    } catch (const forms::UnexpectedUi&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace card
