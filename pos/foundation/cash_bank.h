#pragma once
#include <string>

// Looks up the cash account of a store (procedure sp_POS_CASH_BANK_Check on
// the company database) into G_CashBankCode and G_CashBankName; both "" when
// the store has none. True when the lookup ran to its end. On any failure
// (connection, query, a NULL column) it answers false without a message and
// both values keep their previous texts. The company connection is closed
// afterwards on every path.
bool CashBankCheck(const std::string& SalePlaceCode);
