#pragma once
// One unit of work on the company connection: every statement runs once (no
// reconnect and retry inside the unit, which would run it outside the
// transaction), and any failure rolls the whole unit back.
//
//   bool ok = orders::InTransaction([&] {
//       db::Recordset rs = orders::TxQuery("EXEC ...");
//       orders::TxExecute("delete ...");
//       return true;                      // false: rolled back, no message
//   });
//
// A database or run-time error is shown (driver description, OK, no title)
// after the rollback and the connection is closed; the answer is false.
#include <functional>
#include <string>

#include "platform/db/recordset.h"

namespace orders {

bool InTransaction(const std::function<bool()>& body);
db::Recordset TxQuery(const std::string& sql);
void TxExecute(const std::string& sql);

}  // namespace orders
