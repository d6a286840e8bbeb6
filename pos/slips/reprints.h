#pragma once
// The slip reprints for the earlier-sales list: each loads the slip's stored
// approval and lines anew (ReceptDataLoad) and prints the at-sale page of its
// copy from them, marked "(재발행)" behind remark lines 3 and 4 when the kind
// begins with "Re".
//
//   Module_Printer::ReceptPrint("ReCard", "OT202612120001");           // card, customer copy
//   Module_Printer::CardReceptPrint_Pan("ReCard", "OT202612120001");
//   Module_Printer::CashReceptPrint("ReCash", "OT202612120002");
//
// An empty slip number prints nothing and loads nothing. A load that fails has
// told the user already. A printer fault discards the page and is told in one
// message; it never reaches the caller.
#include <string>

#include "pos/slips/slip_page.h"

namespace Module_Printer {

void ReceptPrint(const std::string& kind, const std::string& slNo);
void CardReceptPrint_Pan(const std::string& kind, const std::string& slNo);
void CardReceptPrint_Recover(const std::string& kind, const std::string& slNo);
void CashReceptPrint(const std::string& kind, const std::string& slNo);
void CashReceptPrint_Pan(const std::string& kind, const std::string& slNo);

// The page of one copy from the loaded records (G_CardAuth or G_CashAuth and
// G_ReceptLines). vb::Error 13 when a member value does not read as a number.
SlipPage ReprintPage(const SlipCopy& copy, const std::string& kind, const std::string& slNo);

}  // namespace Module_Printer
