// What the settings screen uses of the sale screen.
#include <exception>

#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "pos/sale/frm_sale.h"
#include "pos/settings/posinfo_steps.h"

namespace posinfo_steps {

void SkinLikeSaleScreen(forms::Form& form) { forms::Instance<Frm_Sale>().Skin_Main.ApplySkin(form); }

std::string SaleWarehouseLabel() { return forms::Instance<Frm_Sale>().LblChangGoMain.Caption(); }

bool SaleScreenApply(std::string SalePlaceCode) {
    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    try {
        if (!sale.PosinfoApply()) return false;
        return sale.DataSelectPOSinfo(SalePlaceCode);
    } catch (const std::exception& e) {
        forms::MsgBox(e.what(), forms::vbOKOnly);
        return false;
    }
}

}  // namespace posinfo_steps
