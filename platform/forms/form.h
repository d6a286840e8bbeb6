#pragma once
// A form: one window of the program. A screen is a class deriving from Form,
// created once per run, whose controls are members declared in one table at
// the top of the class:
//
//   class Frm_Cal : public forms::Form {
//   public:
//       Frm_Cal();
//       forms::PictureBox PicCal{this, "PicCal", {45, 45, 3615, 5490}};
//       forms::TextBox TxtCal{this, "TxtCal", {135, 135, 3345, 480}, D().In(PicCal).Align(forms::vbRightJustify)};
//       forms::CommandButton BtnCalOK{this, "BtnCalOK", {135, 4440, 1590, 870}, D().In(PicCal).Caption("확 인")};
//       ...
//       void Form_Load() override;
//       void BtnCalOK_Click();
//   };
//   Frm_Cal::Frm_Cal() : Form("Frm_Cal", D().Caption("숫자패드").Size(3690, 5565)) {
//       Handle(BtnCalOK.Click, &Frm_Cal::BtnCalOK_Click);
//   }
//
// The controls' state when the form is first loaded is their design state;
// Unload puts every control (and the form's own properties) back to it, so
// each showing starts from the design. Members of the class that are not
// controls keep their values, as the system's form-level variables do.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

namespace detail {
struct FormHooks;
}

class Form : public Surface, public Placed<Form> {
public:
    explicit Form(std::string name, const Design& d = {});
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    using D = forms::Design;

    const std::string& Name() const { return name_; }

    // ---- properties ----
    const std::string& Caption() const { return s_.caption; }
    void SetCaption(std::string caption);
    const std::string& Tag() const { return s_.tag; }
    void SetTag(std::string tag) { s_.tag = std::move(tag); }
    // Left, Top, Width, Height, their setters and Move(left, top) come from Placed.
    using Placed<Form>::Move;
    void Move(double left, double top, double width, double height);
    // The inner area (window less border and title bar), in twips.
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    int BorderStyle() const { return s_.borderStyle; }
    void SetBorderStyle(int style);
    bool ControlBox() const { return s_.controlBox; }
    void SetControlBox(bool on);
    bool MinButton() const { return s_.minButton; }
    bool MaxButton() const { return s_.maxButton; }
    void SetMinButton(bool on);
    void SetMaxButton(bool on);
    // The smallest size (as Width and Height) the user can give the window.
    // One whose content follows its size (something listens to its Resize,
    // a splitter) has none (0); any other keeps its controls where the
    // design placed them, so it cannot be made smaller than its design, nor
    // than the program made it when that is smaller.
    double LeastWidth() const;
    double LeastHeight() const;
    // A size-locked window cannot be resized by the user, whatever its border.
    bool SizeLocked() const { return s_.sizeLocked; }
    void SetSizeLocked(bool on);
    bool KeyPreview() const { return s_.keyPreview; }
    void SetKeyPreview(bool on);
    // Kept above all windows that are not top-most.
    bool TopMost() const { return s_.topMost; }
    void SetTopMost(bool on);
    int WindowState() const { return s_.windowState; }
    void SetWindowState(int state);
    int StartUpPosition() const { return s_.startUpPosition; }
    void SetStartUpPosition(int p) { s_.startUpPosition = p; }
    // Places the window in the middle of the screen.
    void CenterOnScreen();
    Color BackColor() const { return s_.back; }
    void SetBackColor(Color c);
    Color ForeColor() const { return s_.fore; }
    void SetForeColor(Color c);
    const forms::Font& Font() const { return s_.font; }
    void SetFont(const forms::Font& f);
    int MousePointer() const { return s_.mousePointer; }
    void SetMousePointer(int p);
    bool Enabled() const { return s_.enabled; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);

    // ---- lifecycle ----
    bool IsLoaded() const { return loaded_; }
    // Loads the form without showing it (Form_Load runs once per loading).
    void Load();
    // Shows the form; vbModal returns only when the form was unloaded or hidden.
    void Show(int modal = vbModeless);
    void Hide();
    // Unloads the form: QueryUnload and Unload may cancel (answers false).
    bool Unload(int reason = vbFormCode);
    bool IsModal() const { return modal_; }

    void Refresh();
    void SetFocus();
    void ZOrder(int position = vbBringToFront);

    // ---- controls ----
    // Every control in the order the class declares them.
    const std::vector<Control*>& Controls() const { return controls_; }
    Control* FindControl(const std::string& name) const;
    Control* ActiveControl() const { return active_; }
    // Focusable controls in tab order.
    std::vector<Control*> TabOrder() const;

    // ---- event handlers, named as the system names them ----
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_GotFocus() {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}
    virtual void Form_Unload(int& /*Cancel*/) {}
    virtual void Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
    virtual void Form_KeyPress(int& /*KeyAscii*/) {}
    virtual void Form_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}
    virtual void Form_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
    virtual void Form_MouseMove(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
    virtual void Form_MouseUp(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}

    // The same events for other objects that listen to the form (a splitter
    // listens to its container's Resize and Paint). They run after the
    // Form_ handler.
    Event<> LoadEvent;
    Event<> Activate;
    Event<> Deactivate;
    Event<> GotFocus;
    Event<> Click;
    Event<> DblClick;
    Event<int&, int> QueryUnload;  // Cancel, UnloadMode
    Event<int&> UnloadEvent;       // Cancel
    Event<int&, int> KeyDown;
    Event<int&> KeyPress;
    Event<int&, int> KeyUp;
    Event<int, int, double, double> MouseDown;
    Event<int, int, double, double> MouseMove;
    Event<int, int, double, double> MouseUp;

    // Wires a control's event to a member function of the screen:
    //   Handle(BtnOK.Click, &Frm_Card::BtnOK_Click);
    //   Handle(TxtBarcode.KeyDown, &Frm_Sale::TxtBarcode_KeyDown);
    template <class F, class... A, class... P>
    void Handle(Event<A...>& event, void (F::*method)(P...)) {
        static_assert(std::is_base_of_v<Form, F>, "the handler must be a member of the form");
        F* self = static_cast<F*>(this);
        event += [self, method](A... a) { (self->*method)(a...); };
    }

    // Takes the present state of the form and its controls as their design
    // (once; the first Load does it when nobody did before).
    void EndDesign();

    // Unload without events (End, tests).
    void DropSilently();

protected:
    void SurfaceChanged(Prop p) override;
    Color SurfaceForeColor() const override { return s_.fore; }

private:
    friend class Placed<Form>;
    friend class Control;             // joins the form, moves in its tab and drawing order, takes the focus
    friend struct detail::FormHooks;  // the runtime and the input layer (platform/forms/internal.h)
    const Geometry& Geo() const { return s_.geo; }

    // ---- the runtime's hooks ----
    void AddControl(Control* c);
    void RemoveControl(Control* c);
    void MoveInTabOrder(Control* c, int index);
    int NextZ() { return ++lastZ_; }
    int FirstZ() { return --firstZ_; }
    // Gives the focus to a control (LostFocus/GotFocus); false when it cannot
    // take it.
    bool FocusTo(Control* c);
    // Moves the focus along the tab order (Tab key), or away from a control
    // that became hidden or disabled.
    void FocusNext(bool backwards);
    void FocusAwayFrom(Control* c);
    void EnsureFocus();
    void FireKeyDown(int& keyCode, int shift);
    void FireKeyPress(int& keyAscii);
    void FireKeyUp(int& keyCode, int shift);
    void FireResize();
    void FirePaint();
    void FireMouse(int which, int button, int shift, double x, double y);
    void FireClick();
    void FireDblClick();
    void FireActivate();
    void FireDeactivate();

    void Notify(Prop p);
    template <class T, class U>
    bool SetProp(T& field, U&& value, Prop p) {
        return AssignAndNotify(field, std::forward<U>(value), [this, p] { Notify(p); });
    }
    void RestoreDesign();

    struct State {
        std::string caption, tag;
        Geometry geo{0, 0, 4800, 3600};
        int borderStyle = vbSizable;
        bool controlBox = true, minButton = true, maxButton = true, sizeLocked = false;
        bool keyPreview = false, topMost = false, enabled = true;
        int windowState = vbNormal;
        int startUpPosition = vbStartUpManual;
        Color back = vbButtonFace, fore = vbButtonText;
        forms::Font font;
        int mousePointer = vbDefault;
        bool autoRedraw = false;
    };
    std::string name_;
    State s_, design_;
    bool designSaved_ = false;
    bool loaded_ = false, loading_ = false, unloading_ = false;
    bool visible_ = false, modal_ = false;
    std::vector<Control*> controls_;
    Control* active_ = nullptr;
    int lastZ_ = 0, firstZ_ = 0;
};

// The one instance of a screen for the whole run; its design is taken right
// after construction.
//   Frm_Cal& cal = forms::Instance<Frm_Cal>();
template <class F>
F& Instance() {
    static F form;
    static const bool designed = (form.EndDesign(), true);
    (void)designed;
    return form;
}

}  // namespace forms
