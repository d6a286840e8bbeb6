/*
 * Turns Alt key presses into calls on the callbacks a list window supplies, and stores that
 * window's layout through the layout-file routines.
 */
#include "pos/orders/list_screen.h"

#include <cstdint>

#include "platform/forms/keys.h"
#include "pos/foundation/layout_file.h"

namespace orders {

void ListScreenKeys(int& KeyCode, int Shift, const ListScreenActions& actions) {
    // Shift must equal the Alt mask exactly, so Ctrl+Alt+X or Shift+Alt+X is left alone.
    if (Shift != forms::vbAltMask) return;
    switch (KeyCode) {
        case forms::vbKeyX:
            KeyCode = 0;
            actions.close();
            break;
        case forms::vbKeyC:
            KeyCode = 0;
            actions.cancel();
            break;
        case forms::vbKeyF:
            KeyCode = 0;
            actions.search();
            break;
        default: break;
    }
}

void SaveListLayout(forms::Form& screen) {
    FormGridColWidthSave(screen);
    FormSizeSave(screen.Name(), static_cast<std::int32_t>(screen.Width()), static_cast<std::int32_t>(screen.Height()));
}

}  // namespace orders
