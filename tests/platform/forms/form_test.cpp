// Forms: lifecycle, modal and modeless showing, unloading, design reset,
// properties, the controls collection and what a backend is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/vb/error.h"

using namespace forms;

namespace {

// A form that records its events and lets a test hook into them.
class Probe : public Form {
public:
    explicit Probe(std::string name, const Design& d = D().Caption("probe")) : Form(std::move(name), d) {
        Handle(BtnGo.Click, &Probe::BtnGo_Click);
    }
    CommandButton BtnGo{this, "BtnGo", {100, 100, 1000, 400}, D().Caption("Go")};
    TextBox TxtA{this, "TxtA", {100, 600, 2000, 300}, D().Text("design")};
    Label LblA{this, "LblA", {100, 1000, 2000, 300}, D().Caption("label")};

    void Form_Load() override {
        Rec("Load");
        if (onLoad) onLoad();
    }
    void Form_Activate() override {
        Rec("Activate");
        if (onActivate) onActivate();
    }
    void Form_Deactivate() override { Rec("Deactivate"); }
    void Form_Resize() override { Rec("Resize"); }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        Rec("QueryUnload " + std::to_string(UnloadMode));
        Cancel = cancelQuery;
    }
    void Form_Unload(int& Cancel) override {
        Rec("Unload");
        Cancel = cancelUnload;
    }
    void BtnGo_Click() {
        Rec("Go");
        if (onGo) onGo();
    }
    void Rec(const std::string& e) { log->push_back(Name() + ":" + e); }

    std::vector<std::string>* log = &ownLog;
    std::vector<std::string> ownLog;
    std::function<void()> onLoad, onActivate, onGo;
    int cancelQuery = 0, cancelUnload = 0;
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { ui = &headless::Install(); }
    headless::Headless* ui = nullptr;
    std::vector<std::string> log;
};

TEST_F(FormTest, ShowLoadsResizesActivatesAndFocusesTheFirstControl) {
    Probe a("A");
    a.log = &log;
    a.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"A:Load", "A:Resize", "A:Activate"}));
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(a.ActiveControl(), &a.BtnGo);
    // Showing it again does not load or activate it again.
    a.Show();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(FormTest, ModalChildReactivatesItsOwnerWhenItCloses) {
    Probe owner("Owner"), child("Child");
    owner.log = child.log = &log;
    owner.onGo = [&] {
        child.Show(vbModal);
        log.push_back("Show returned");
    };
    owner.Show();
    ui->OnModal("Child", [&](Form& f) {
        EXPECT_EQ(Runtime::Get().TopModal(), &f);
        // The owner is behind the modal form: the user cannot reach it.
        EXPECT_THROW(user::Click(owner.BtnGo), UnexpectedUi);
        f.Unload();
    });
    log.clear();
    user::Click(owner.BtnGo);
    // The owner's Activate comes once the handler that showed the child
    // has returned.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Owner:Go", "Child:Load", "Child:Resize", "Owner:Deactivate", "Child:Activate",
                                        "Child:QueryUnload 1", "Child:Unload", "Show returned", "Owner:Activate"}));
    EXPECT_EQ(Screen.ActiveForm(), &owner);
}

TEST_F(FormTest, TheOwnersActivateRunsAfterTheHandlerThatShowedTheModalForm) {
    // A lookup: the finder leaves its answer in a shared value; the code
    // after Show takes it, and the owner's Activate, which empties the value
    // and moves the focus by it, comes after that code.
    Probe owner("Owner"), finder("Finder");
    owner.log = finder.log = &log;
    std::string answer, taken;
    owner.onGo = [&] {
        finder.Show(vbModal);
        EXPECT_EQ(Screen.ActiveForm(), &owner);  // the window is active already
        taken = answer;
        log.push_back("answer taken");
        PostKey(vbKeyA);  // posted keys come after the Activate
    };
    owner.onActivate = [&] {
        if (!answer.empty()) owner.TxtA.SetFocus();
        answer.clear();
    };
    owner.Show();
    ui->OnModal("Finder", [&](Form& f) {
        answer = "06236;서울;강남구";
        f.Unload();
    });
    log.clear();
    user::Click(owner.BtnGo);
    EXPECT_EQ(taken, "06236;서울;강남구");
    EXPECT_EQ(answer, "");
    EXPECT_EQ(owner.ActiveControl(), &owner.TxtA);
    EXPECT_EQ(owner.TxtA.Text(), "designa");
    auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(at("answer taken"), at("Owner:Activate"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Owner:Activate"), 1);

    // DoEvents inside the handler lets the Activate through there; a second
    // modal form shown before it came takes the activation over.
    owner.onGo = [&] {
        finder.Show(vbModal);
        DoEvents();
        log.push_back("after DoEvents");
    };
    ui->OnModal("Finder", [&](Form& f) { f.Unload(); });
    log.clear();
    user::Click(owner.BtnGo);
    EXPECT_LT(at("Owner:Activate"), at("after DoEvents"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Owner:Activate"), 1);

    Probe second("Second");
    second.log = &log;
    owner.onGo = [&] {
        finder.Show(vbModal);
        second.Show(vbModal);
    };
    ui->OnModal("Finder", [&](Form& f) { f.Unload(); });
    ui->OnModal("Second", [&](Form& f) { f.Unload(); });
    log.clear();
    user::Click(owner.BtnGo);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Owner:Deactivate"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Owner:Activate"), 1);
    EXPECT_EQ(log.back(), "Owner:Activate");
    ui->Verify();
}

TEST_F(FormTest, QueryUnloadAndUnloadCanCancel) {
    Probe a("A");
    a.log = &log;
    a.Show();
    a.cancelQuery = 1;
    EXPECT_FALSE(a.Unload());
    EXPECT_TRUE(a.IsLoaded());
    a.cancelQuery = 0;
    a.cancelUnload = 1;
    user::CloseForm(a);
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_EQ(log.back(), "A:Unload");
    EXPECT_EQ(log[log.size() - 2], "A:QueryUnload 0");  // the user closed it
    a.cancelUnload = 0;
    EXPECT_TRUE(a.Unload());
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_FALSE(a.Visible());
}

TEST_F(FormTest, AFormThatUnloadsItselfInLoadIsNeverShown) {
    Probe a("A");
    a.log = &log;
    a.onLoad = [&] { a.Unload(); };
    a.Show(vbModal);  // no driver needed: it never reaches the modal loop
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_EQ(log, (std::vector<std::string>{"A:Load", "A:QueryUnload 1", "A:Unload"}));
    EXPECT_EQ(Runtime::Get().TopModal(), nullptr);
    ui->Verify();
}

TEST_F(FormTest, AnUnloadRefusedInsideLoadLetsTheLoadGoOn) {
    // The main window unloads itself from its Load; its Unload asks, and a
    // No keeps it: the rest of the Load runs and the window shows.
    Probe a("A");
    a.log = &log;
    a.onLoad = [&] {
        a.cancelUnload = 1;
        EXPECT_FALSE(a.Unload());
        a.cancelUnload = 0;
        a.Rec("Load goes on");
    };
    a.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"A:Load", "A:QueryUnload 1", "A:Unload", "A:Load goes on", "A:Resize",
                                             "A:Activate"}));
    EXPECT_TRUE(a.Visible());
    // A Yes ends the program from inside the Load.
    Probe b("B");
    b.onLoad = [&] { b.Unload(); };
    b.UnloadEvent += [](int&) { End(); };
    EXPECT_THROW(b.Show(), ProgramEnded);
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_EQ(ui->EndedWith(), 0);
}

TEST_F(FormTest, AModalFormThatUnloadsItselfInActivateReturnsAtOnce) {
    Probe owner("Owner"), child("Child");
    owner.Show();
    child.onActivate = [&] { child.Unload(); };
    owner.onGo = [&] { child.Show(vbModal); };
    user::Click(owner.BtnGo);
    EXPECT_FALSE(child.IsLoaded());
    EXPECT_EQ(Screen.ActiveForm(), &owner);
    ui->Verify();
}

TEST_F(FormTest, AFormUnloadsItsOwnerFromItsModalChild) {
    // Main -> Finder (modal) -> Register (modal); a pick in the register
    // unloads the register and the finder; both Show calls return.
    Probe mainForm("Main"), finder("Finder"), reg("Register");
    mainForm.Show();
    mainForm.onGo = [&] {
        finder.Show(vbModal);
        log.push_back("finder closed");
    };
    finder.onGo = [&] {
        reg.Show(vbModal);
        log.push_back("register closed");
    };
    reg.onGo = [&] {
        reg.Unload();
        finder.Unload();
    };
    ui->OnModal("Finder", [&](Form&) { user::Click(finder.BtnGo); });
    ui->OnModal("Register", [&](Form&) { user::Click(reg.BtnGo); });
    user::Click(mainForm.BtnGo);
    EXPECT_EQ(log, (std::vector<std::string>{"register closed", "finder closed"}));
    EXPECT_FALSE(finder.IsLoaded());
    EXPECT_FALSE(reg.IsLoaded());
    EXPECT_EQ(Screen.ActiveForm(), &mainForm);
    ui->Verify();
}

TEST_F(FormTest, HideEndsAModalShowAndKeepsTheFormLoaded) {
    Probe owner("Owner"), child("Child");
    owner.Show();
    owner.onGo = [&] { child.Show(vbModal); };
    ui->OnModal("Child", [&](Form& f) { f.Hide(); });
    user::Click(owner.BtnGo);
    EXPECT_TRUE(child.IsLoaded());
    EXPECT_FALSE(child.Visible());
    EXPECT_EQ(Screen.ActiveForm(), &owner);
}

TEST_F(FormTest, ShowingRulesOfTheRuntime) {
    Probe a("A"), b("B");
    a.Show();
    // A visible form cannot be shown modally.
    try {
        a.Show(vbModal);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 400);
    }
    // No modeless form while a modal one is up.
    Probe c("C");
    ui->OnModal("B", [&](Form& f) {
        try {
            c.Show();
            ADD_FAILURE();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, 401);
        }
        f.Unload();
    });
    b.Show(vbModal);
    EXPECT_FALSE(c.IsLoaded());
}

TEST_F(FormTest, FocusCannotBeSetBeforeTheFormIsShown) {
    Probe a("A");
    long error = 0;
    a.onLoad = [&] {
        try {
            a.TxtA.SetFocus();
        } catch (const vb::Error& e) {
            error = e.number;
        }
    };
    a.onActivate = [&] { a.TxtA.SetFocus(); };  // shown by now
    a.Show();
    EXPECT_EQ(error, 5);
    EXPECT_EQ(a.ActiveControl(), &a.TxtA);
}

TEST_F(FormTest, ADriverThatLeavesItsFormOpenFails) {
    Probe a("A");
    ui->OnModal("A", [](Form&) {});
    EXPECT_THROW(a.Show(vbModal), UnexpectedUi);
    ASSERT_EQ(ui->Failures().size(), 1u);
    EXPECT_NE(ui->Failures()[0].find("still open"), std::string::npos);
}

TEST_F(FormTest, UnloadPutsControlsBackToTheirDesignAndKeepsPropertiesSetBeforeLoad) {
    Probe a("A", Form::D().Caption("design caption").Size(6000, 4000));
    a.EndDesign();
    a.SetCaption("set before load");  // like the code finder's title
    std::string seenInLoad;
    a.onLoad = [&] { seenInLoad = a.Caption(); };
    a.Show();
    EXPECT_EQ(seenInLoad, "set before load");
    a.TxtA.SetText("typed");
    a.LblA.SetCaption("changed");
    a.BtnGo.SetEnabled(false);
    a.SetTag("S");
    a.Line(0, 0, 100, 100);
    a.Unload();
    EXPECT_EQ(a.TxtA.Text(), "design");
    EXPECT_EQ(a.LblA.Caption(), "label");
    EXPECT_TRUE(a.BtnGo.Enabled());
    EXPECT_EQ(a.Caption(), "design caption");
    EXPECT_EQ(a.Tag(), "");
    EXPECT_TRUE(a.Drawing().empty());
}

TEST_F(FormTest, ControlsAreWalkedInDeclarationOrderWithTheirKinds) {
    Probe a("A");
    ASSERT_EQ(a.Controls().size(), 3u);
    EXPECT_EQ(a.Controls()[0]->Name(), "BtnGo");
    EXPECT_EQ(a.Controls()[0]->Kind(), ControlKind::CommandButton);
    EXPECT_EQ(a.Controls()[1]->TypeName(), "TextBox");
    EXPECT_EQ(a.Controls()[2]->Kind(), ControlKind::Label);
    EXPECT_EQ(a.FindControl("TxtA"), &a.TxtA);
    EXPECT_EQ(a.FindControl("nothing"), nullptr);
    EXPECT_NE(a.Controls()[0]->As<CommandButton>(), nullptr);
    EXPECT_EQ(a.Controls()[0]->As<TextBox>(), nullptr);
    EXPECT_EQ(&a.TxtA.Parent(), &a);
}

TEST_F(FormTest, FormPropertiesReadBack) {
    ui->SetScreenPixels(1024, 768);
    Probe a("A", Form::D()
                     .Caption("카드결제")
                     .Size(9120, 6240)
                     .Border(vbFixedDialog)
                     .NoControlBox()
                     .NoMaxButton()
                     .KeyPreview()
                     .Tag("SDP")
                     .StartUp(vbStartUpScreen));
    a.Show();
    EXPECT_EQ(a.Caption(), "카드결제");
    EXPECT_EQ(a.Tag(), "SDP");
    EXPECT_EQ(a.BorderStyle(), vbFixedDialog);
    EXPECT_FALSE(a.ControlBox());
    EXPECT_FALSE(a.MaxButton());
    EXPECT_TRUE(a.MinButton());
    EXPECT_TRUE(a.KeyPreview());
    EXPECT_FALSE(a.TopMost());
    a.SetTopMost(true);
    EXPECT_TRUE(a.TopMost());
    // Centred on a 1024 x 768 screen of 15 twips per pixel.
    EXPECT_EQ(Screen.Width(), 15360);
    EXPECT_EQ(Screen.Height(), 11520);
    EXPECT_EQ(a.Left(), (15360 - 9120) / 2);
    EXPECT_EQ(a.Top(), (11520 - 6240) / 2);
    // The inner area is the designed size: the frame lies outside it.
    EXPECT_EQ(a.ScaleWidth(), 9120);
    EXPECT_EQ(a.ScaleHeight(), 6240);
    // With a frame counted in the size, the inner area leaves out the border
    // and the title bar.
    Runtime::Get().frame.side[vbFixedSingle] = 45;
    Runtime::Get().frame.caption[vbFixedSingle] = 345;
    a.SetBorderStyle(vbFixedSingle);
    EXPECT_EQ(a.ScaleWidth(), 9120 - 2 * 45);
    EXPECT_EQ(a.ScaleHeight(), 6240 - 2 * 45 - 345);
    a.SetBorderStyle(vbBSNone);
    EXPECT_EQ(a.ScaleWidth(), 9120);
    EXPECT_EQ(a.ScaleHeight(), 6240);
    a.SetWindowState(vbMinimized);
    EXPECT_EQ(a.WindowState(), vbMinimized);
    EXPECT_THROW(a.SetWindowState(7), vb::Error);
}

TEST_F(FormTest, ResizeFiresWhenTheSizeChangesWhileShown) {
    Probe a("A");
    a.log = &log;
    a.Move(0, 0, 5000, 5000);  // not loaded: no event
    EXPECT_TRUE(log.empty());
    a.Show();
    log.clear();
    a.Move(100, 100);  // position only
    EXPECT_TRUE(log.empty());
    user::ResizeForm(a, 6000, 5000);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Resize"}));
    EXPECT_EQ(a.Width(), 6000);
}

// A backend that records what the core tells it.
class Recorder : public headless::Headless {
public:
    std::vector<std::string> notes;
    void ControlChanged(Control& c, Prop p) override {
        notes.push_back(c.Name() + " " + std::to_string(static_cast<int>(p)));
    }
    void FormChanged(Form& f, Prop p) override {
        notes.push_back(f.Name() + " " + std::to_string(static_cast<int>(p)));
    }
    void FormLoaded(Form& f) override { notes.push_back("loaded " + f.Name()); }
    void FocusChanged(Form&, Control* c) override { notes.push_back("focus " + (c ? c->Name() : std::string("-"))); }
};

TEST_F(FormTest, TheBackendIsToldWhatChangesWhileTheFormIsLoaded) {
    auto rec = std::make_unique<Recorder>();
    Recorder& r = *rec;
    SetBackend(std::move(rec));
    Probe a("A");
    a.TxtA.SetText("not loaded yet");  // nothing to mirror
    EXPECT_TRUE(r.notes.empty());
    a.Show();
    r.notes.clear();
    a.TxtA.SetText("x");
    a.TxtA.SetText("x");  // unchanged: no note
    a.LblA.SetVisible(false);
    a.SetCaption("new");
    a.TxtA.SetFocus();
    EXPECT_EQ(r.notes,
              (std::vector<std::string>{"TxtA " + std::to_string(static_cast<int>(Prop::Text)),
                                        "LblA " + std::to_string(static_cast<int>(Prop::Visible)),
                                        "A " + std::to_string(static_cast<int>(Prop::Caption)), "focus TxtA"}));
}

TEST_F(FormTest, InstanceGivesOneFormPerRun) {
    struct Single : Form {
        Single() : Form("Single") {}
        TextBox Txt{this, "Txt", {0, 0, 100, 100}, D().Text("d")};
    };
    Single& s1 = Instance<Single>();
    Single& s2 = Instance<Single>();
    EXPECT_EQ(&s1, &s2);
    s1.Txt.SetText("changed before the first load");
    s1.Show();
    s1.Unload();
    EXPECT_EQ(s1.Txt.Text(), "d");  // its design was taken at construction
}

}  // namespace
