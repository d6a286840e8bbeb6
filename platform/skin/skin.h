#pragma once
// The window skin object. Every screen skins its window with the sale
// screen's skin object when it loads:
//
//   Frm_Sale& sale = forms::Instance<Frm_Sale>();
//   sale.Skin_Main.ApplySkin(*this);      // in Form_Load of any screen
//
// The till draws its windows with the platform's own look, so the skin is a
// theme that changes nothing: applying it leaves every property of the form
// and its controls as they were. It only remembers which windows asked last
// (the latest kRemembered), so a test can see that a screen skinned itself;
// a till that opens a dialog every sale keeps no more than that.
#include <cstddef>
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
    // How many of the latest names Skinned() keeps.
    static constexpr std::size_t kRemembered = 64;
    // Names of the forms skinned so far, the latest kRemembered, in order (a
    // form skinned again is listed again).
    const std::vector<std::string>& Skinned() const { return skinned_; }
    void Forget() { skinned_.clear(); }

private:
    std::string file_;
    std::vector<std::string> skinned_;
};

}  // namespace skin
