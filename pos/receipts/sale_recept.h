#pragma once
// The plain sale receipt on the driver printer "SAMSUNG STP-131": one page
// filled from the payment dialog at the sale or from the stored sale at a
// reprint, printed through the printer object with the printer's device fonts.
//
//   SaleReceptPrint(values);                                   // at the sale, guarded
//   Module_Printer::SaleReceptPrint("", "OT202612120001");      // a reprint
//
// The page alone, for a caller that fills it:
//
//   SaleRecept r;  r.rows = ...;  r.kindLine = SaleKindLine(SlipPayKind::Cash, false, false);
//   PrintSaleRecept(r, SlipSettingsSource());                   // vb::Error from the printer
#include <optional>
#include <string>
#include <vector>

#include "pos/slip_values/slip_values.h"

// Device name of the receipt printer.
inline constexpr const char* kSaleReceptPrinterName = "SAMSUNG STP-131";

struct SaleReceptMember {
    std::string name, number;
    long long balance = 0;
};

struct SaleRecept {
    std::string storeName;
    std::vector<SlipGridRow> rows;
    std::string total, discount, points;  // "합계" (and "총합계"), "합계 할인 금액", "포인트사용"
    std::string kindLine;                 // "거래구분 ...", "" = none
    std::optional<SaleReceptMember> member;
    std::string slipNumber;  // the barcode's slip number
};

// The payment-kind line, 33 bytes: "거래구분", blanks, and the kind word at the
// right end ("카드", "현금취소", "카드+현금 취소(재발행)", ...).
std::string SaleKindLine(SlipPayKind kind, bool cancel, bool reprint);

// Prints the page as one document on the current printer and ends it. A
// printer failure leaves the document unfinished and goes to the caller.
void PrintSaleRecept(const SaleRecept& r, const SlipSettings& settings);

// At the sale: nothing while "영수증출력" is not ticked; else the printer is
// chosen and the page printed. A printer fault or a member value that is not a
// number discards the page and is told once; the answer is then false. Never
// throws, so the payment completes.
bool SaleReceptPrint(const SlipValues& v);
// The page of the sale from the dialog's values; vb::Error 13 when a point
// value is not a whole number.
SaleRecept SaleReceptAtSale(const SlipValues& v);

namespace Module_Printer {

// A reprint: the printer is chosen, then nothing more when the slip number is
// empty or the load fails (the load told the user). The payment kind comes from
// the slip's payment entries and the sign of its total, the member from the
// stored sale. Faults are told once and never reach the caller.
void SaleReceptPrint(const std::string& Kind, const std::string& SlNo);

// The statement that reads the slip's payment entries.
std::string SalePaymentEntriesSql(const std::string& SlNo);

}  // namespace Module_Printer
