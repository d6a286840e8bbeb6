#pragma once
// The base of every control, and the drawing surface that forms and picture
// boxes share.
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/forms/placed.h"
#include "platform/forms/types.h"

namespace forms {

// clang-format off
enum class ControlKind {
    CommandButton, TextBox, Label, CheckBox, OptionButton, ComboBox, Frame,
    PictureBox, Line, Spread, DTPicker, TabStrip, PageView,
};
// clang-format on

// A line drawn on a form or picture box (Line method), in its scale units.
struct DrawnLine {
    double x1, y1, x2, y2;
    Color color;
    bool operator==(const DrawnLine&) const = default;
};

// What forms and picture boxes have in common: an inner area that can be
// drawn on, Resize and Paint events.
class Surface {
public:
    virtual ~Surface() = default;

    Event<> Resize;
    Event<> Paint;

    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on);
    // Clears what was drawn.
    void Cls();
    // Draws a line from (x1,y1) to (x2,y2) in the given colour, or in the
    // surface's ForeColor.
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> color = {});
    const std::vector<DrawnLine>& Drawing() const { return drawing_; }

protected:
    virtual void SurfaceChanged(Prop p) = 0;
    virtual Color SurfaceForeColor() const = 0;
    bool autoRedraw_ = false;
    std::vector<DrawnLine> drawing_;
};

class Control : public Placed<Control> {
public:
    Control(Form* owner, ControlKind kind, std::string name, Geometry g, const Design& d);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& Parent() const { return *form_; }
    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }
    // The class name as the system's TypeName answers it ("TextBox", "vaSpread"...).
    std::string TypeName() const;
    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }

    const std::string& Tag() const { return s_.tag; }
    void SetTag(std::string tag);
    bool Enabled() const { return s_.enabled; }
    void SetEnabled(bool on);
    bool Visible() const { return s_.visible; }
    void SetVisible(bool on);

    // Left, Top, Width, Height, their setters and Move(left, top) come from Placed.
    using Placed<Control>::Move;
    virtual void Move(double left, double top, double width, double height);

    const forms::Font& Font() const { return s_.font; }
    void SetFont(const forms::Font& f);
    void SetFontName(const std::string& name);
    void SetFontSize(double size);
    void SetFontBold(bool on);
    void SetFontItalic(bool on);
    void SetFontUnderline(bool on);
    Color ForeColor() const { return s_.fore; }
    void SetForeColor(Color c);
    Color BackColor() const { return s_.back; }
    void SetBackColor(Color c);

    bool TabStop() const { return s_.tabStop; }
    void SetTabStop(bool on);
    // A control a barcode reader types into (a code box, a grid whose keys
    // are collected for one): a Tab that ends a code typed at a reader's pace
    // ends it as Enter does (readers set to end codes with Tab).
    void SetTabEndsCode(bool on) { tabEndsCode_ = on; }
    bool TabEndsCode() const { return tabEndsCode_; }
    // Position in the form's tab order (form-wide, from 0); -1 for controls
    // without one (Line). Setting it moves the others as the runtime does.
    int TabIndex() const { return s_.tabIndex; }
    void SetTabIndex(int index);
    int MousePointer() const { return s_.mousePointer; }
    void SetMousePointer(int pointer);

    // The frame or picture box the control sits in; nullptr = the form.
    Control* Container() const { return s_.container; }
    void SetContainer(Control* container);
    bool IsContainer() const { return kind_ == ControlKind::Frame || kind_ == ControlKind::PictureBox; }

    // Drawing order among the controls of the form (higher = in front).
    int ZIndex() const { return s_.z; }
    void ZOrder(int position = vbBringToFront);

    void SetFocus();
    void Refresh();
    bool HasFocus() const;

    // Whether a control of this kind can take the focus at all.
    bool CanTakeFocus() const;
    // Visible itself, in visible containers, on a loaded and visible form.
    bool IsShown() const;
    // Shown and enabled, with enabled containers and form: the user can use it.
    bool IsUsable() const;
    // Position of the control's own left-top corner in the form's inner area.
    double FormX() const;
    double FormY() const;
    // Offset of the control's inner area from its left-top corner (borders).
    virtual double InsetX() const { return 0; }
    virtual double InsetY() const { return 0; }

    Event<> Click;
    Event<> DblClick;
    Event<> GotFocus;
    Event<> LostFocus;
    Event<int&, int> KeyDown;                   // KeyCode, Shift
    Event<int&> KeyPress;                       // KeyAscii
    Event<int&, int> KeyUp;                     // KeyCode, Shift
    Event<int, int, double, double> MouseDown;  // Button, Shift, X, Y
    Event<int, int, double, double> MouseMove;
    Event<int, int, double, double> MouseUp;

    // ---- used by the runtime ----
    // The design state is taken when the form is first loaded; Unload puts it back.
    virtual void SaveDesign();
    virtual void RestoreDesign();
    // What the control does with a key after its handlers (text editing,
    // moving in a grid, pressing a button).
    virtual void DefaultKeyDown(int keyCode, int shift);
    virtual void DefaultKeyPress(int keyAscii);
    virtual void DefaultKeyUp(int keyCode, int shift);
    // What a user's click does (a check box toggles...); fires Click.
    virtual void UserClick();
    // The focus is leaving (a grid ends its cell edit).
    virtual void FocusLeaving() {}
    // The access key of the caption ("&Save" -> 'S'), 0 when none.
    virtual char32_t AccessKey() const { return 0; }

protected:
    void Changed(Prop p);
    // Compare, assign, notify the backend; answers whether the value changed.
    template <class T, class U>
    bool SetProp(T& field, U&& value, Prop p) {
        return AssignAndNotify(field, std::forward<U>(value), [this, p] { Changed(p); });
    }
    virtual void Resized() {}

private:
    bool tabEndsCode_ = false;
    friend class Placed<Control>;
    friend class Form;  // numbers the tab order and drawing order
    const Geometry& Geo() const { return s_.geo; }
    void SetTabIndexRaw(int i) { s_.tabIndex = i; }
    void SetZRaw(int z) { s_.z = z; }
    template <class T>
    void SetFontPart(T forms::Font::*part, const T& value) {
        forms::Font f = s_.font;
        f.*part = value;
        SetFont(f);
    }
    struct State {
        std::string tag;
        bool enabled = true;
        bool visible = true;
        Geometry geo;
        forms::Font font;
        Color fore = vbButtonText;
        Color back = vbButtonFace;
        bool tabStop = true;
        int tabIndex = -1;
        int mousePointer = vbDefault;
        Control* container = nullptr;
        int z = 0;
    };
    Form* form_;
    ControlKind kind_;
    std::string name_;
    State s_, design_;
};

}  // namespace forms
