/*
 * Skins a window through the shared Frm_Sale instance, so its Skin_Main decides the look of forms
 * opened here.
 */
#include "pos/sale/form_opening.h"

#include "platform/forms/form.h"
#include "pos/sale/frm_sale.h"

void SkinLikeSaleScreen(forms::Form& form) { forms::Instance<Frm_Sale>().Skin_Main.ApplySkin(form); }

void OpenLikeSaleScreen(forms::Form& form, KeyPreview keys) {
    SkinLikeSaleScreen(form);
    form.CenterOnScreen();
    if (keys == KeyPreview::On) form.SetKeyPreview(true);
}
