#include "platform/vb/error.h"
