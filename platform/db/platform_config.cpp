/*
 * Passes the configured ODBC driver and its attributes on as a driver alias.
 */
#include "platform/db/platform_config.h"

#include "platform/db/connection_string.h"
#include "platform/sys/config.h"

namespace db {

void ApplyPlatformConfig() { SetDriverAlias("SQL Server", sys::OdbcSqlServerDriver(), sys::OdbcExtraAttributes()); }

}  // namespace db
