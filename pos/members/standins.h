#pragma once
// Stand-in screens of the members area that are built later. Each keeps its
// form name, caption and hand-off and has a close button; the real screen
// replaces the class here (same name, same hand-off).
//
//   forms::Instance<Frm_Member>().Show(forms::vbModal);
//   // a member picked there: G_ReturnValue = its key, the register and the
//   // member search both unloaded; the stand-in picks none.
//
// REPLACE: every class in this file is a stand-in.
#include "pos/sale/standins.h"

// The member register.
class Frm_Member : public SaleStandInForm {
public:
    Frm_Member() : SaleStandInForm("Frm_Member", "회원정보 등록") {}
};
