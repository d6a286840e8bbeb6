// PosinfoApply: which sale-grid columns and which buttons the settings show,
// the shown buttons packed side by side from the left of their row.
#include <array>
#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {

// Grid column of each column flag (the flags do not follow the grid's order).
constexpr std::array<int, 14> kFlagColumn = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 14};

struct Row {
    double top;
    int first, last;  // flag positions
};
constexpr Row kTopRow{120, 0, 10};
constexpr Row kBottomRow{1725, 11, 16};
constexpr double kFirstLeft = 130;
constexpr double kGap = 40;
constexpr double kTirloLeft = 14030;
constexpr int kSettingsButton = 16;

// An entry shows its item only when it is exactly "1".
bool Shown(const std::vector<std::string>& flags, long position) { return vb::Item(flags, position) == "1"; }

}  // namespace

bool Frm_Sale::PosinfoApply() {
    try {
        const std::vector<std::string> columns = vb::Split(G_SpsColGuBun, ",");
        for (long i = 0; i < 12; ++i) sps.SetColHidden(kFlagColumn[i], !Shown(columns, i));
        for (long i = 12; i < 14 && static_cast<long>(columns.size()) > i; ++i)
            sps.SetColHidden(kFlagColumn[i], !Shown(columns, i));

        forms::CommandButton* const buttons[17] = {
            &BtnSuBul, &BtnChangGo, &BtnPriceChange, &BtnQtyChange, &BtnMemberFind, &BtnDiscount,
            &BtnCard,  &BtnCash,    &BtnDelete,      &BtnCancel,    &btnClose,      &BtnBoRyu,
            &BtnBefore, &BtnDay,    &BtnGoods,       &BtnSJea,      &BtnPOSinfo};
        const std::vector<std::string> flags = vb::Split(G_PosButtonGubun, ",");
        auto pack = [&](const Row& row) {
            double left = kFirstLeft;
            for (int i = row.first; i <= row.last; ++i) {
                forms::CommandButton& b = *buttons[i];
                bool show = Shown(flags, i);
                if (i == kSettingsButton) show = show && G_UserLevel == "1";
                if (!show) {
                    b.SetVisible(false);
                    continue;
                }
                b.SetVisible(true);
                b.Move(left, row.top, b.Width(), b.Height());
                left += b.Width() + kGap;
            }
        };
        pack(kTopRow);
        btnTirlo.Move(kTirloLeft, kTopRow.top, btnTirlo.Width(), btnTirlo.Height());
        pack(kBottomRow);
        return true;
    } catch (const std::exception& e) {
        forms::MsgBox(foundation::CashierText(e), forms::vbOKOnly);
        return false;
    }
}
