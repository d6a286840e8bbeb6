/*
 * Adjusts the stock list as it prints: a lblChangGo caption of "0" shows the heading rule and
 * hides the row rules, and goods codes are cut to six characters.
 */
#include "pos/reports/ar_jego_state.h"

#include "platform/vb/strings.h"

AR_JeGo_State::AR_JeGo_State() : Report("AR_JeGo_State") { SetSectionHeights(405, 540, 300, 0, 45); }

void AR_JeGo_State::PageHeader_Format() { LineH.SetVisible(vb::Trim(lblChangGo.Caption()) == "0"); }

void AR_JeGo_State::Detail_Format() {
    const std::string code = vb::Trim(txtG_Code.Text());
    txtG_Code.SetText(vb::Right(code, 6));
    if (vb::Trim(lblChangGo.Caption()) == "0") Line_GB.SetVisible(false);
}
