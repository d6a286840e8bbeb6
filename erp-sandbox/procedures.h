#pragma once
// The ERP's stored procedures, written in C++ against the sandbox's tables.
// A statement "exec Name args" (or a bare "Name args") runs the procedure
// registered under Name (any letter case). Adding one: its tables in
// schema.sql, a function here, and one line in RegisterBuiltInProcedures.
//
//   RegisterProcedure("sp_POS_CASH_BANK_Check", [](ProcContext& ctx, const ProcArgs& a) {
//       return ctx.db.Query("select Bank_Code, Bank_Name from Comm_Cash_Bank where Admin_Code = ? and "
//                           "Sale_Place_Code = ?", {a.Text(0), a.Text(1)});
//   });
//
// Sp_POS_Select dispatches on its @mode; each mode is registered on its own:
//   RegisterPosSelectMode("사용매장", [](ProcContext& ctx, const ProcArgs& a) { ... a.Named("Admin_Code") ... });
// Throwing db::Error from a procedure fails the statement with that error.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "erp-sandbox/sqlite.h"
#include "platform/db/recordset.h"
#include "platform/text/personal_numbers.h"

namespace erp_sandbox {

struct ProcArgs {
    std::vector<db::Value> positional;
    std::vector<std::pair<std::string, db::Value>> named;  // names without "@"

    // Positional argument i as text ("" when missing or NULL).
    std::string Text(size_t i) const;
    // Named argument as text ("" when missing or NULL); name without "@", any case.
    std::string Named(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Raises the argument-count failure naming `procedure` unless exactly
    // `count` positional arguments came.
    void Expect(const std::string& procedure, size_t count) const;
};

struct ProcContext {
    SqliteDb& db;
    std::string database;  // the DATABASE of the connection
};

using Procedure = std::function<db::ResultSet(ProcContext&, const ProcArgs&)>;

void RegisterProcedure(const std::string& name, Procedure procedure);
void RegisterPosSelectMode(const std::string& mode, Procedure procedure);
// nullptr when none is registered under that name.
const Procedure* FindProcedure(std::string_view name);

struct ProcCall {
    std::string name;
    ProcArgs args;
};
// A procedure call: "exec[ute] Name args" or a bare "Name args". nullopt when
// the statement is not a call (select, insert, set, declare ...). Throws
// db::Error for a call whose arguments cannot be read.
std::optional<ProcCall> ParseProcedureCall(std::string_view statement);

// The clock's now (sys::Now) as the procedures store it: "yyyy-mm-dd hh:mm:ss".
std::string NowText();

// A sale line's quantity or amount (`value`, a column of the line whose kind
// is `kind`) as money and goods leaving the shop: a return (kinds 21x, stored
// with the quantity and amount it took back) counts against the sales.
std::string SignedByKind(const std::string& value, const std::string& kind);

// The arguments of the procedures that carry card data (the card box's text,
// the original card data of a cancel): what the statement log and error texts
// mask as card fields, whatever their shape.
std::span<const text::CardField> CardDataArguments();
// A statement or its failure as the log and error texts show it: card numbers
// masked where they stand (those card fields, track data), personal numbers
// masked, goods codes and barcodes as they are (text::BareCardNumbers::Keep).
std::string MaskedStatement(std::string_view text);

// Registers every procedure of the sandbox (once; later calls do nothing).
void RegisterBuiltInProcedures();

// The procedures of each area, registered by RegisterBuiltInProcedures.
void RegisterSaleScreenProcedures();
void RegisterPostingProcedures();
void RegisterOrderProcedures();
void RegisterMemberProcedures();
void RegisterCardProcedures();
void RegisterTillProcedures();
void RegisterStockProcedures();

}  // namespace erp_sandbox
