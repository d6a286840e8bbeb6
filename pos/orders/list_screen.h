#pragma once
// What the sale screen's list windows (earlier sales, held orders) share:
// Alt+X closes, Alt+C cancels, Alt+F searches; on unload the grid's column
// widths and the window's size are saved for the next opening.
//
//   void Frm_BoRyu::Form_KeyDown(int& KeyCode, int Shift) {
//       orders::ListScreenKeys(KeyCode, Shift, {[this] { BtnClose_Click(); },
//                                               [this] { BtnCancel_Click(); },
//                                               [this] { BtnSearch_Click(); }});
//   }
//   void Frm_BoRyu::Form_Unload(int&) { orders::SaveListLayout(*this); }
#include <functional>

#include "platform/forms/form.h"

namespace orders {

struct ListScreenActions {
    std::function<void()> close;   // Alt+X
    std::function<void()> cancel;  // Alt+C
    std::function<void()> search;  // Alt+F
};

// Runs the action of an Alt key and zeroes KeyCode; other keys are left alone.
void ListScreenKeys(int& KeyCode, int Shift, const ListScreenActions& actions);

// Saves the grid's column widths and the window's size.
void SaveListLayout(forms::Form& screen);

}  // namespace orders
