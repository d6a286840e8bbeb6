#pragma once
// The reprint of a finished sale from the earlier-sales list: which copies are
// printed, and on which routine, by printer kind, card use, copy choice and the
// sale's payment entries.
//
//   orders::ReprintKind kind = orders::KindOfPayments("723721");      // All
//   for (const orders::ReprintCall& c : orders::ReprintPlan("KM-1000", "Y", "C", kind))
//       orders::RunReprintCall(c, slip);                              // ReCard, then ReCash
//
// Every routine loads the slip's stored data itself and tells its own faults.
#include <string>
#include <vector>

namespace orders {

enum class ReprintKind { None, Card, Cash, All };

// The routines a reprint can call.
enum class ReprintRoutine {
    SaleReceptPrint,          // plain sale receipt (Windows receipt printer)
    ReceptPrintCom,           // one serial copy
    ReceptPrint,              // driver slip: card, customer copy
    CardReceptPrint_Pan,      // driver slip: card, merchant copy
    CardReceptPrint_Recover,  // driver slip: card, card-company copy
    CashReceptPrint,          // driver slip: cash receipt, customer copy
    CashReceptPrint_Pan,      // driver slip: cash receipt, merchant copy
};

struct ReprintCall {
    ReprintRoutine routine;
    std::string kind;  // "", "ReCard", "ReCard_Pan", ...
    bool operator==(const ReprintCall&) const = default;
};

// The payment entries' account kinds, trimmed and joined in order: two or more
// entries (6 characters or more) are All; "721"/"722" cash; "723" card; any
// other, also none, nothing to reprint.
ReprintKind KindOfPayments(const std::string& joinedKinds);

// The calls, in order, for printer kind (trimmed), card use, copy choice ("C"
// customer copies only, "A" all copies) and reprint kind.
std::vector<ReprintCall> ReprintPlan(const std::string& printerKind, const std::string& cardUseYN,
                                     const std::string& copy, ReprintKind kind);

// Runs one call for slip `slNo`.
void RunReprintCall(const ReprintCall& call, const std::string& slNo);

// The statement that reads the slip's payment entries' account kinds.
std::string PaymentKindsSql(const std::string& slNo);

}  // namespace orders
