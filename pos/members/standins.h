#pragma once
// The members area once kept stand-ins of its later screens here; the member
// register is real now (frm_member.h), so this header only forwards to it.
#include "pos/members/frm_member.h"
