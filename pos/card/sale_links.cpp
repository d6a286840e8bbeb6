// What the payment dialog reads of the sale screen beyond its controls.
#include "pos/card/frm_card.h"

// The payment buttons start every payment with DirectM False; no other start
// sets it, so the receipt box keeps its tick.
bool SaleDirectM() { return false; }
