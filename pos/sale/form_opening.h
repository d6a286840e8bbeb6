#pragma once
// How the till's other windows open: in the sale screen's skin (the skin is
// the sale screen's), in the middle of the screen, and, unless a form turns it
// on later or never, seeing every key before its controls do.
//
//   void Frm_BoRyu::Form_Load() {
//       OpenLikeSaleScreen(*this);
//       ...
//   }
//   OpenLikeSaleScreen(*this, KeyPreview::Off);   // key preview on at activation
//   SkinLikeSaleScreen(*this);                    // the skin alone; the form places itself
namespace forms {
class Form;
}

enum class KeyPreview { On, Off };

// The sale screen's skin on `form`.
void SkinLikeSaleScreen(forms::Form& form);
// The skin, the form centred on the screen at its size, and key preview on
// (left as it is with KeyPreview::Off).
void OpenLikeSaleScreen(forms::Form& form, KeyPreview keys = KeyPreview::On);
