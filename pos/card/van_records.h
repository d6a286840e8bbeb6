#pragma once
// The card host's request and reply records held by the payment dialog.
//
//   VanSendData send = VanSendData::Blank(VanRecordKind::Card);
//   send.Put(&VanSendData::Amount, "00015000");   // padded or cut to the field's width
//   std::string text = VanJoin(send, VanRecordKind::Card, /*withReAuthNo=*/false);
//
// A request record has fixed-width fields: a value is padded with blanks on
// the right or cut to the width. The request text takes every field trimmed,
// with STX, FS, SI and ETX between them. The reply records take the host's
// fields as they stand, except TermId, which is a 15-character field.
#include <string>

enum class VanRecordKind { Card, Cash };

inline constexpr char kStx = '\x02';
inline constexpr char kEtx = '\x03';
inline constexpr char kFs = '\x1c';
inline constexpr char kSi = '\x0f';

struct VanSendData {
    std::string Version, AuthGibun, TermId, TxType, MsData, Filler32, InsMon, Amount, SvcAmt, TaxAmt, OtxDt, ReAuthNo;
    std::string OrgFlag, OrgCode, OrgTermId, OrgTxType, OrgMsData, OrgFiller32, OrgInsMon, OrgAmount, OrgSvcAmt,
        OrgTaxAmt, OrgOtxDt, OrgReAuthNo, OrgFiller2;

    // Every field blanks of its width (the cash record has no Filler32 and a
    // one-character InsMon).
    static VanSendData Blank(VanRecordKind kind);
    VanRecordKind kind = VanRecordKind::Card;

    using Field = std::string VanSendData::*;
    // Stores `value` padded or cut to the field's width.
    void Put(Field field, const std::string& value);
    static int Width(VanRecordKind kind, Field field);
};

// STX, the main block (each trimmed field and FS; the cash record without
// Filler32; ReAuthNo only for a cancel), OrgFlag, FS, OrgCode, eleven fields
// each after an SI, ETX.
std::string VanJoin(const VanSendData& d, bool withReAuthNo);

// The reply to a card approval or cancel (1100, 1102): 17 fields.
struct CardRecvRecord {
    std::string TermId = std::string(15, ' ');
    std::string RespCode, Aux1, IssuerName, MerchantNo, AcquirerName, TxDate, TxCode, AuthNo, Aux2, Aux3, RespMsg, Aux4,
        RespMsgPrint1, RespMsgPrint2, RespMsgPrint3, Aux5;
};

// The reply to a cash-receipt approval or cancel (7100, 7102): 13 fields.
struct CashRecvRecord {
    std::string TermId = std::string(15, ' ');
    std::string RespCode, TxDate, TxCode, AuthNo, Aux2, ReceiptKind, RespMsg, Aux4, RespMsgPrint1, RespMsgPrint2,
        RespMsgPrint3, Aux5;
};

// A value in a fixed field of `width` characters (padded with blanks, or cut).
std::string FixedField(const std::string& value, int width);
