// How the till's other windows open: the sale screen's skin, centred on the
// screen at their own size, key preview on unless the form keeps it for later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/headless.h"
#include "platform/forms/runtime.h"
#include "pos/foundation/globals.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/frm_sale.h"

namespace {

// Sends a plain 6000 by 4000 form through the two opening helpers, then reads back its place,
// size, key preview and the names the skin has recorded. That record sits on the shared Frm_Sale
// instance, so it outlives a test; the fixture empties it before and after each one. The forms are
// moved to 100, 200 first, so a centred form and one left in place give different readings.
class Probe : public forms::Form {
public:
    Probe() : Form("Frm_Probe", D().Caption("probe").Size(6000, 4000)) {}
};

class FormOpening : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        forms::headless::Install();
        sale().Skin_Main.Forget();
    }
    void TearDown() override {
        sale().Skin_Main.Forget();
        ResetFoundationGlobals();
    }
    static Frm_Sale& sale() { return forms::Instance<Frm_Sale>(); }
};

TEST_F(FormOpening, ASkinnedFormIsCentredAndSeesKeysFirstUnlessItWaits) {
    struct Case {
        const char* name;
        KeyPreview keys;
        bool keyPreview;
    };
    const Case cases[] = {{"keys first", KeyPreview::On, true}, {"keys later", KeyPreview::Off, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds use the same skin, so it is emptied here too: the check below wants a list
        // of exactly one name.
        sale().Skin_Main.Forget();
        Probe f;
        f.Move(100, 200);
        OpenLikeSaleScreen(f, c.keys);
        EXPECT_EQ(sale().Skin_Main.Skinned(), std::vector<std::string>{"Frm_Probe"});
        EXPECT_EQ(f.Left(), (forms::Screen.Width() - 6000) / 2);
        EXPECT_EQ(f.Top(), (forms::Screen.Height() - 4000) / 2);
        EXPECT_EQ(f.Width(), 6000);
        EXPECT_EQ(f.Height(), 4000);
        EXPECT_EQ(f.KeyPreview(), c.keyPreview);
    }
}

TEST_F(FormOpening, TheSkinAloneLeavesPlaceAndKeysAsTheFormHasThem) {
    Probe f;
    f.Move(100, 200);
    SkinLikeSaleScreen(f);
    EXPECT_EQ(sale().Skin_Main.Skinned(), std::vector<std::string>{"Frm_Probe"});
    EXPECT_EQ(f.Left(), 100);
    EXPECT_EQ(f.Top(), 200);
    EXPECT_FALSE(f.KeyPreview());
}

}  // namespace
