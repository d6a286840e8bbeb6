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

}  // namespace
