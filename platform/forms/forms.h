#pragma once
// The form runtime in one include.
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/error.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/page_view.h"
#include "platform/forms/runtime.h"
#include "platform/forms/spread.h"
#include "platform/forms/types.h"
