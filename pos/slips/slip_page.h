#pragma once
// One renderer for every approval slip: a page of eight blocks (printer choice
// and page start, store header, approval block, item table, totals, member
// block, footer, end of page), and one table of the five copies that says where
// the copies differ. The slips at the sale and the reprints only fill a SlipPage
// from their sources:
//
//   SlipPage page;  ... filled from the payment dialog or the stored sale ...
//   PrintSlipPage(SlipCopyOf(SlipCopyId::Card_Pan), page);   // one document
#include <optional>
#include <string>
#include <vector>

#include "pos/slip_values/slip_values.h"

// The copies, named as the serial printer names them.
enum class SlipCopyId { Card, Card_Pan, Card_Recover, Cash, Cash_Pan };

struct SlipCopy {
    SlipCopyId id;
    bool cash;                  // cash-receipt block instead of the card block
    const char* approvalLabel;  // card: under "(신용구매전표)"; cash: purpose "0"
    const char* cancelLabel;    // card: under "(신용취소전표)"; cash: any other purpose
    bool memberBlock;           // customer and card-company copies
    bool verdanaFooter;         // footer text lines in "verdana" 9 (else "FontControl" 9)
    bool signature;             // "서 명:" (card-company copy)
    bool fontControlAtEnd;      // size 9.5 "FontControl" set before the document ends
};
const SlipCopy& SlipCopyOf(SlipCopyId id);

// The approval block's values, whichever family the copy prints. Each source
// (the payment dialog at the sale, the stored approval record at a reprint)
// names the fields it has; the others stay empty.
struct SlipApproval {
    std::string code{};          // card "1100" / "1102", cash "7100" / "7102"; else no block
    std::string amount{};        // approved: of the "승인금액" line
    std::string cancelAmount{};  // cancelled: of the "승인취소금액" line ("1102", "7102")
    std::string txDate{};        // digits
    std::string authNo{};
    // card
    std::string cardName{}, cardData{}, merchantNo{}, acquirer{}, instalment{};
    // cash receipt
    std::string receiptKind{}, txCode{};
    std::optional<std::string> cashMerchantNo{};  // the "가맹점No" line of the reprints
    std::string msg1{}, msg2{}, msg3{};
};

struct SlipMember {
    std::string name;    // printed with AlignRight(name, 20)
    std::string number;  // AlignRight(number, 10)
    long long balance = 0;
};

struct SlipPage {
    std::string storeName;  // trimmed when printed
    SlipApproval approval;
    std::vector<SlipGridRow> rows;
    std::string total;       // "합계"
    std::string discount;    // "합계 할인 금액"
    std::string points;      // "포인트사용"
    std::string grandTotal;  // "총합계"
    std::optional<SlipMember> member;
    std::string slipNumber;  // the barcode's data
    bool reprintMark = false;  // "(재발행)" behind remark lines 3 and 4
};

// Device name of the slip printer.
inline constexpr const char* kSlipPrinterName = "SEWOO WTP-150";

// Prints one page as one document on the slip printer (or the current printer
// when there is none of that name). Errors of the printer object go to the
// caller; the document is then left unfinished.
void PrintSlipPage(const SlipCopy& copy, const SlipPage& page);
