#pragma once
// The posting of a sale into the company database.
//
//   // in the payment dialog's completion, after the card host approved:
//   if (!posting::DisCountGoodsInsert("90001", "매출할인", "매출할인 적용바코드", "1500", G_UserChangGoCode))
//       return;                                   // already told; never post without the line
//   posting::SaleAmtSum();
//   bool saved = posting::SaleSave(posting::SaleOnScreen(dialog.Result(), dialog.Captions()), [&] {
//       return SaveApprovalRecord();              // runs inside the sale's transaction;
//   });                                           // false (error pending in vb::Err): all rolls back
//
// SaleSave and SaleCancel run every database step of one posting inside one
// transaction on G_AdoMain: the first failing step rolls the whole posting
// back, the sale screen's rows go back to "I", its slip caption is emptied, and
// only then are the error's description and the step's message shown
// ("...저장에 실패하였습니다..."). No message box or host call happens while
// the transaction is open. The caller's own records join the same transaction
// through the hook (PostingHook), run after the last step and before the
// commit. The online points deduction, which cannot be rolled back, runs
// after the commit with a time limit; its failure is reported but the sale
// stays posted (SaleSave still answers true).
//
// The steps (MeaChulMInsert ... BoRyuOffSet) answer a success flag and leave
// the failure's number and description pending in vb::Err without showing
// anything; the drivers show them after the rollback.
#include <functional>
#include <string>
#include <vector>

#include "platform/vb/date.h"
#include "pos/card/payment_result.h"
#include "pos/posting/posting_messages.h"
#include "pos/sale/sale_line.h"

namespace posting {

// The sale screen's values around its lines, as its labels hold them.
struct SaleHeader {
    std::string slNo;        // the slip caption: "" for a new sale, a loaded slip with "(과)" or "(비)"
    std::string loadedSlNo;  // the slip label's tag: the finished sale loaded back ("" for none)
    std::string total;       // the sale's total (TxtAmt)
    std::string memberId;    // the member's id ("" for none)
    std::string memberCard;  // the member caption: card number, maybe with " (...)"
    std::string memberName;
    std::string memberPoints;  // the member's points before the sale
    std::string pointsGivenFor;  // the member the points lines were given for ("" when none says)
    std::string heldOrder;     // the held order the sale came from ("" for none)
};

// What one posting is handed: the sale's lines and values and what the
// payment dialog settled, with the captions where the numbers it draws are
// shown. What the posting changes on the sale screen (the slip caption, the
// rows it wrote marked "UU", the held order closed) it writes back there.
struct SaleToPost {
    std::vector<SaleLine> lines;
    SaleHeader sale;
    card::PaymentResult payment;
    card::PaymentCaptions captions;
};

// The sale on the sale screen (lines and header) with the payment `payment`.
SaleToPost SaleOnScreen(const card::PaymentResult& payment, card::PaymentCaptions captions = {});

// Runs inside the posting's transaction before the commit. Answers false, or
// throws vb::Error, to roll the posting back; on false the description of
// vb::Err (when set) is shown.
using PostingHook = std::function<bool()>;

// ---- slip and voucher numbers (slip_numbers.cpp) ----
// Now plus G_CloseTime minutes, through the clock seam.
vb::Date BusinessDate();
// The next slip ("OT" + yyyymmdd + 0000) and voucher ("AC" ...) numbers.
// Database errors are thrown (vb::Error). The company connection is closed
// afterwards unless a transaction holds it.
std::string MakeSlNo();
std::string MakeAcNo();

// ---- drivers (sale_save.cpp) ----
bool SaleSave(const SaleToPost& sale, const PostingHook& beforeCommit = {});
bool SaleCancel(const SaleToPost& sale, const PostingHook& beforeCommit = {});
// The checks before a sale is posted (slip caption, total text, lines);
// false after telling the cashier.
bool SaveDataCheck(const std::string& slNo, const std::string& total, const std::vector<SaleLine>& lines);

// ---- steps (run inside the drivers' transaction, on the sale they were handed) ----
bool MeaChulMInsert();     // sale_header.cpp
bool MeaChulTInsert();     // sale_header.cpp
bool IpjiInfoInsert();     // payment_entries.cpp
bool MemberDepositSave();  // member_points.cpp: the points row only
bool BoRyuOffSet();        // sale_save.cpp

// The online deduction of points beyond the local balance (sale mode, points
// at the online shop). Answers true when none is due or it succeeded; on
// failure the error is pending in vb::Err. Time limit: kOnlineDeductSeconds.
bool MemberPointsOnlineDeduct();
inline constexpr int kOnlineDeductSeconds = 10;

// ---- discount pseudo-goods lines (pseudo_goods.cpp) ----
// The next 13-digit goods code of the company's own range (its prefix, five
// digits, the check digit). Anything else has been told already: Failed
// after a statement's error (asking again may work), Lasting when no code
// can be made of the prefix and the range (used up, or a prefix that is not
// 7 digits): the message says whom to ask.
enum class NewCode { Made, Failed, Lasting };
NewCode NewGoodsCode(std::string& code);
// Registers the pseudo-goods and sets or updates its line. False, after
// showing the description and the posting's message, when no goods code
// could be made or registered; the grid is then unchanged.
bool DisCountGoodsInsert(const std::string& PCode, const std::string& PName, const std::string& PBarcode,
                         const std::string& PAmt, const std::string& ChangGoCode);
// The sale total into TxtAmt; false for an empty grid (TxtAmt kept) and
// after a total beyond the whole-won range (told, TxtAmt kept).
bool SaleAmtSum();

}  // namespace posting
