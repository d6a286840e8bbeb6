#pragma once
// The stored data of one slip for every reprint: its card or cash-receipt
// approval and its sale lines, read back from the company database into three
// process-wide records that the reprint layouts read.
//
//   if (!ReceptDataLoad("ReCard", "OT202612120001")) return;   // told the user already
//   const ReceptLine& first = G_ReceptLines.at(0);             // store, totals, member
//   std::string code = G_CardAuth.msg_cd;                      // "1100" or "1102"
//
// Fixed-width fields hold their value left-aligned, padded with blanks (and cut)
// to their width; the amounts are padded to 8 but never cut.
#include <string>
#include <vector>

struct CardAuthRecord {
    std::string term_id;         // 15, the terminal id stored with the approval
    std::string StrRespMsgCode;
    std::string CardCompName;    // card company
    std::string gCompCode;       // merchant number
    std::string maeipCompName;   // acquirer
    std::string tx_Date;         // yymmddhhmmss
    std::string Re_AuthNo;       // approval number
    std::string msg_cd;          // 4, "1100" approval, "1102" cancel
    std::string Ms_Data;         // 40, card data
    std::string ins_mon;         // 2, instalment months "00"
    std::string amount;          // 8 at least; negative for a stored cancel
    std::string co_amount;       // 8 at least; negative for a stored cancel
};

struct CashAuthRecord {
    std::string term_id;         // 15
    std::string StrRespMsgCode;
    std::string tx_Date;
    std::string tx_Code;         // transaction unique number
    std::string Re_AuthNo;
    std::string ReceiptKind;     // "0" for every stored cash receipt
    std::string RespMsg_Print1, RespMsg_Print2, RespMsg_Print3;
    std::string msg_cd;          // 4, "7100" approval, "7102" cancel
    std::string Ms_Data;         // 40
    std::string amount;          // 8 at least
    std::string co_amount;       // 8 at least
};

struct ReceptLine {
    std::string Sl_No, Sale_Place, Sale_Place_Name, G_Code, G_Name, G_Price, G_Qty, Amt;
    // The member's key, name, card number and points as the books hold them
    // now (Deposit is the balance, today's earned and spent already in it).
    std::string User_id, MName, Off_ID, Deposit, Use_Deposit, Deposit_Today;
    std::string TxtMeachul_Dis, TxtPointAmt, meachul_amt;
};

inline CardAuthRecord G_CardAuth;
inline CashAuthRecord G_CashAuth;
inline std::vector<ReceptLine> G_ReceptLines;

// Loads the slip `SlNo`: the card family of approvals when `Kind` contains
// "card" in any case, else the cash-receipt family. Both records and the lines
// are cleared first, so nothing of an earlier slip is left behind. Answers true
// when the slip's lines were read. False after a message box: the database
// error's description (the company connection closed), or, when the slip has no
// lines, that there is nothing to reprint.
bool ReceptDataLoad(const std::string& Kind, const std::string& SlNo);

// Empties the three records (both approvals blank, no lines).
void ClearReprintRecords();

// The two statements of a load, as they are sent. The lines come in their sale
// order (the order of their line numbers).
std::string ReprintApprovalSql(const std::string& Kind, const std::string& SlNo);
std::string ReprintLinesSql(const std::string& SlNo);
