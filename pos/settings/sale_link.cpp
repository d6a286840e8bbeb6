// What the settings screen uses of the sale screen.
#include "platform/forms/forms.h"
#include "pos/foundation/error_path.h"
#include "pos/sale/frm_sale.h"
#include "pos/settings/posinfo_steps.h"

namespace posinfo_steps {

std::string SaleWarehouseLabel() { return forms::Instance<Frm_Sale>().LblChangGoMain.Caption(); }

bool SaleScreenApply(std::string SalePlaceCode) {
    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    // The sale screen's steps close what they opened; a failure they let out
    // is told here.
    foundation::ErrorPathOptions options;
    options.close_main = false;
    return foundation::WithErrorPath(
        [&] {
            if (!sale.PosinfoApply()) return false;
            return sale.DataSelectPOSinfo(SalePlaceCode);
        },
        options);
}

}  // namespace posinfo_steps
