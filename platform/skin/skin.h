#pragma once
// The window skin object. Every screen skins its window with the sale
// screen's skin object when it loads:
//
//   Frm_Sale& sale = forms::Instance<Frm_Sale>();
//   sale.Skin_Main.ApplySkin(*this);      // in Form_Load of any screen
//
// The till draws its windows with the platform's own look, so the skin is a
// theme that changes nothing: applying it leaves every property of the form
// and its controls as they were. It only remembers which windows asked, so a
// test can see that a screen skinned itself.
#include <string>
#include <vector>

namespace forms {
class Form;
}

namespace skin {

class Skin {
public:
    // Takes a skin file; nothing is read. Answers true.
    bool LoadSkin(const std::string& path);
    const std::string& SkinFile() const { return file_; }
    // Skins one window: no change to the form.
    void ApplySkin(forms::Form& form);
    // Names of the forms skinned so far, in order (a form skinned again is
    // listed again).
    const std::vector<std::string>& Skinned() const { return skinned_; }
    void Forget() { skinned_.clear(); }

private:
    std::string file_;
    std::vector<std::string> skinned_;
};

}  // namespace skin
