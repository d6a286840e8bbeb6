#pragma once
// The data layer: connections, commands and recordsets over ODBC (or a
// scripted fake in tests), and the quoting helper for SQL text values.
#include "platform/db/backend.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/db/value.h"
