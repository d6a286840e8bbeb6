#pragma once
// The foundation of the program in one include.
#include "pos/foundation/cash_bank.h"
#include "pos/foundation/check_digit.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/login.h"
#include "pos/foundation/lookups.h"
#include "pos/foundation/mac_address.h"
#include "pos/foundation/save_file_dialog.h"
