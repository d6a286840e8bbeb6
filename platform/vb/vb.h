#pragma once
// The language runtime the business code relies on, in one include.
#include "platform/vb/date.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
