#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/skin/skin.h"

namespace {

class Frm_Plain : public forms::Form {
public:
    Frm_Plain() : Form("Frm_Plain", D().Caption("창").Size(3000, 2000).Back(forms::RGB(1, 2, 3))) {}
    forms::Label LblA{this, "LblA", {10, 20, 300, 200}, D().Caption("가").Font({"돋움", 11, true})};
};

TEST(Skin, ApplyingTheSkinChangesNothingButIsRemembered) {
    forms::headless::Install();
    Frm_Plain& f = forms::Instance<Frm_Plain>();
    f.Load();
    skin::Skin s;
    EXPECT_TRUE(s.LoadSkin("skins/blue.skn"));
    s.ApplySkin(f);
    s.ApplySkin(f);
    EXPECT_EQ(f.Caption(), "창");
    EXPECT_EQ(f.Width(), 3000);
    EXPECT_EQ(f.BackColor(), forms::RGB(1, 2, 3));
    EXPECT_EQ(f.LblA.Caption(), "가");
    EXPECT_EQ(f.LblA.Font(), (forms::Font{"돋움", 11, true}));
    EXPECT_EQ(s.Skinned(), (std::vector<std::string>{"Frm_Plain", "Frm_Plain"}));
    EXPECT_EQ(s.SkinFile(), "skins/blue.skn");
    f.DropSilently();
}

// A till skins a dialog each time it opens (the payment dialog every sale):
// over a day of thousands of sales the record of the windows skinned keeps
// the latest ones only, and does not grow with the sales.
TEST(Skin, TheRecordOfSkinnedWindowsStaysSmallOverADayOfDialogs) {
    forms::headless::Install();
    Frm_Plain& f = forms::Instance<Frm_Plain>();
    f.Load();
    skin::Skin s;
    for (int i = 0; i < 20000; ++i) s.ApplySkin(f);
    EXPECT_LE(s.Skinned().size(), 64u);
    EXPECT_EQ(s.Skinned().back(), "Frm_Plain");
    s.Forget();
    EXPECT_TRUE(s.Skinned().empty());
    f.DropSilently();
}

}  // namespace
