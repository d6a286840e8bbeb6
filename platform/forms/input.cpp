/*
 * Carries out simulated user actions by firing the matching form and control events and then the
 * controls' built-in behaviour. Apart from painting, an action first checks that the user could
 * reach its target, then moves the focus where needed and hands over to a control method or to
 * DispatchKey. Act wraps the actions and counts their nesting in the runtime, so that posted keys
 * run only after the outermost one. Handlers can unload a form, disable a control or zero a key,
 * so the dispatchers test the state again between events. The mouse functions share the runtime's
 * capture pointer.
 */
#include "platform/forms/input.h"

#include <algorithm>

#include "platform/forms/box_keys.h"
#include "platform/forms/internal.h"
#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"

namespace forms::user {

namespace {

Runtime& Rt() { return Runtime::Get(); }

// One user action: keys posted by its handlers run once the outermost action
// is over.
template <class F>
void Act(F&& f) {
    // The counter lives in the runtime, so an action started inside a handler nests: it goes from
    // 1 to 2 and back to 1, and only the outer action, reaching 0, drains the posted keys.
    int& depth = Rt().InputDepth();
    ++depth;
    try {
        f();
    } catch (...) {
        // Without this step a failed action would leave the depth above 0, and later actions would
        // no longer drain the queue. Keys posted before the exception stay queued.
        --depth;
        throw;
    }
    --depth;
    if (depth == 0) DrainPosted();
}

void CheckForm(Form& f, const std::string& what) {
    if (!f.IsLoaded()) FailUnexpected(what + ": form " + f.Name() + " is not loaded");
    if (!f.Visible()) FailUnexpected(what + ": form " + f.Name() + " is not shown");
    // Only the topmost modal form accepts input; with no modal form open, any loaded, visible and
    // enabled form passes.
    Form* top = Rt().TopModal();
    if (top && top != &f) FailUnexpected(what + ": form " + f.Name() + " is behind the modal form " + top->Name());
    if (!f.Enabled()) FailUnexpected(what + ": form " + f.Name() + " is disabled");
}

void CheckControl(Control& c, const std::string& what) {
    // Builds a label such as "click Frm_Child.BtnOK" that starts the failure text of the form
    // checks as well as the control checks.
    std::string w = what + " " + c.Parent().Name() + "." + c.Name();
    CheckForm(c.Parent(), w);
    if (!c.IsShown()) FailUnexpected(w + ": the control is not visible");
    if (!c.IsUsable()) FailUnexpected(w + ": the control is disabled");
}

// The form that receives keys: the topmost modal form, otherwise the active one. It still has to
// pass CheckForm, so a hidden or disabled form fails here instead of swallowing the key.
Form& WorkingForm(const std::string& what) {
    Form* f = Rt().TopModal();
    if (!f) f = Rt().ActiveForm();
    if (!f) FailUnexpected(what + ": no form is active");
    CheckForm(*f, what);
    return *f;
}

// Asked after each handler before the next event goes out. It reads the form and control objects
// themselves, so they must outlive an unload.
bool Alive(Form& f, Control* c) { return f.IsLoaded() && c && c->IsUsable(); }

// A control that cannot take the focus leaves it where it is. The result of FocusTo is dropped,
// and focus handlers may run, so callers that go on to act test the control again.
void FocusForInput(Control& c) {
    if (c.CanTakeFocus()) detail::FormHooks::FocusTo(c.Parent(), &c);
}

// Alt+key handling. Letter and digit key codes equal the upper-case ASCII codes, so Alt+S arrives
// as 83 and matches an AccessKey of 'S'. The first usable match in Controls() order that is a
// button, check box, option, label or frame wins; other kinds are passed over.
void PressAccessKey(Form& f, int keyCode) {
    if (!((keyCode >= vbKeyA && keyCode <= vbKeyZ) || (keyCode >= vbKey0 && keyCode <= vbKey9))) return;
    const auto& all = f.Controls();
    for (size_t i = 0; i < all.size(); ++i) {
        Control* c = all[i];
        if (c->AccessKey() != static_cast<char32_t>(keyCode) || !c->IsUsable()) continue;
        switch (c->Kind()) {
            case ControlKind::CommandButton:
            case ControlKind::CheckBox:
            case ControlKind::OptionButton:
                detail::FormHooks::FocusTo(f, c);
                // Moving the focus can run handlers that unload the form or disable the control,
                // in which case the click is dropped.
                if (f.IsLoaded() && c->IsUsable()) c->UserClick();
                return;
            case ControlKind::Label:
            case ControlKind::Frame: {
                // The focus goes to the next control in the tab order.
                auto order = f.TabOrder();
                // The search does not wrap round: when no usable tab stop has a higher TabIndex
                // than the label or frame, the focus stays put.
                for (Control* o : order)
                    if (o->TabIndex() > c->TabIndex() && o->TabStop() && o->IsUsable()) {
                        detail::FormHooks::FocusTo(f, o);
                        return;
                    }
                return;
            }
            default: break;
        }
    }
}

// Whether the control moves through content of its own by Page Up/Down and
// Ctrl+Home/End.
bool PagesItself(const Control& c) {
    switch (c.Kind()) {
        case ControlKind::PageView:
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::Spread:
        case ControlKind::DTPicker: return true;
        default: return false;
    }
}

// A form that shows pages (a report viewer) pages through them by Page Up,
// Page Down, Ctrl+Home and Ctrl+End wherever its focus is (a button of its
// strip, say), unless the focused control pages itself or a handler took the
// key.
void PageKeyToViewer(Form& f, Control* target, int code, int shift) {
    // Page Up and Page Down count with any shift state, Home and End only with Ctrl, since plain
    // Home and End are not paging keys here.
    const bool paging = code == vbKeyPageUp || code == vbKeyPageDown ||
                        ((code == vbKeyHome || code == vbKeyEnd) && (shift & vbCtrlMask));
    if (!paging || !f.IsLoaded() || (target && PagesItself(*target))) return;
    for (Control* c : f.Controls())
        if (c->Kind() == ControlKind::PageView && c->IsUsable()) {
            c->DefaultKeyDown(code, shift);
            return;
        }
}

void DispatchChar(Form& f, Control* target, int ch) {
    // Handlers get this copy by reference. One that sets it to 0 swallows the character, and one
    // that changes it alters what the later stages receive.
    int ascii = ch;
    if (!target || f.KeyPreview()) detail::FormHooks::FireKeyPress(f, ascii);
    if (ascii != 0 && target && Alive(f, target)) {
        target->KeyPress(ascii);
        if (ascii != 0 && Alive(f, target)) target->DefaultKeyPress(ascii);
    }
}

void DispatchKeyUp(Form& f, Control* target, int key, int shift) {
    if (!f.IsLoaded()) return;
    // Starts again from the original key, so a KeyDown handler that zeroed its own copy does not
    // suppress KeyUp.
    int up = key;
    if (!target || f.KeyPreview()) detail::FormHooks::FireKeyUp(f, up, shift);
    if (up != 0 && target && Alive(f, target)) {
        target->KeyUp(up, shift);
        if (up != 0 && Alive(f, target)) target->DefaultKeyUp(up, shift);
    }
}

// A key stroke (down, press, up) to the focused control of `f`. The
// control that had the focus when the key went down receives all three,
// even when a handler moves the focus meanwhile.
void DispatchKey(Form& f, int key, int shift) {
    // A plain Tab is turned into Return when both the control and the program's key pace ask for
    // it, and then runs through the full down, press, up sequence. An empty text box is excepted,
    // so Tab still leaves it.
    if (key == vbKeyTab && shift == 0)
        if (Control* c = f.ActiveControl(); c && c->TabEndsCode() && KeyPaceOfProgram().EndsCode() &&
                                            !(c->As<TextBox>() && c->As<TextBox>()->Text().empty()))
            key = vbKeyReturn;
    // Tab and Shift+Tab only move the focus and fire no key events. With Ctrl or Alt held, Tab
    // goes on as an ordinary key.
    if (key == vbKeyTab && (shift & (vbCtrlMask | vbAltMask)) == 0) {
        detail::FormHooks::FocusNext(f, shift & vbShiftMask);
        return;
    }
    // Fixed once for the whole stroke. An unusable focused control counts as none, and the form
    // then receives the events even without KeyPreview.
    Control* target = f.ActiveControl();
    if (target && !target->IsUsable()) target = nullptr;
    int code = key;
    if (!target || f.KeyPreview()) detail::FormHooks::FireKeyDown(f, code, shift);
    if (code != 0 && target && Alive(f, target)) {
        target->KeyDown(code, shift);
        if (code != 0 && Alive(f, target)) target->DefaultKeyDown(code, shift);
    }
    // Uses the code the handlers left behind, so a key they zeroed does not page the viewer.
    if (code != 0) PageKeyToViewer(f, target, code, shift);
    if ((shift & vbAltMask) && code != 0 && f.IsLoaded()) PressAccessKey(f, key);
    // Derived from the original key, not from code: zeroing the key in KeyDown does not stop
    // KeyPress. Shift+A gives KeyDown 65, KeyPress 65, KeyUp 65; without Shift the KeyPress
    // carries 97.
    int ch = KeyCharOf(key, shift);
    if (ch != 0 && f.IsLoaded()) DispatchChar(f, target, ch);
    DispatchKeyUp(f, target, key, shift);
}

// A character from the input method: the keys carry vbKeyImeProcess.
void DispatchIme(Form& f, char32_t ch) {
    Control* target = f.ActiveControl();
    if (target && !target->IsUsable()) target = nullptr;
    // For U+AC00 the events are KeyDown 229, KeyPress 44032 and KeyUp 229.
    int code = vbKeyImeProcess;
    if (!target || f.KeyPreview()) detail::FormHooks::FireKeyDown(f, code, 0);
    if (code != 0 && target && Alive(f, target)) {
        target->KeyDown(code, 0);
        if (code != 0 && Alive(f, target)) target->DefaultKeyDown(code, 0);
    }
    if (f.IsLoaded()) DispatchChar(f, target, static_cast<int>(ch));
    DispatchKeyUp(f, target, vbKeyImeProcess, 0);
}

void TypeInto(const std::string& text) {
    for (char32_t ch : DecodeUtf8(text)) {
        // Looked up again for each character, because a handler may open or close a form halfway
        // through the text; the rest then goes to the form now in front. Keys posted by handlers
        // wait until Act ends, after the whole text.
        Form& f = WorkingForm("type");
        int key = 0, shift = 0;
        if (KeyStrokeOf(ch, key, shift))
            DispatchKey(f, key, shift);
        else
            DispatchIme(f, ch);
    }
}

}  // namespace

void Click(Control& c) {
    Act([&] {
        CheckControl(c, "click");
        FocusForInput(c);
        // The focus change may have unloaded the form or disabled the control; the click is then
        // silently dropped, not reported as a failure.
        if (c.Parent().IsLoaded() && c.IsUsable()) c.UserClick();
    });
}

void DblClick(Control& c) {
    Act([&] {
        CheckControl(c, "double-click");
        FocusForInput(c);
        if (!c.Parent().IsLoaded() || !c.IsUsable()) return;
        // A grid takes the double click at its active cell, without the separate single click that
        // other controls get first.
        if (auto* s = c.As<Spread>()) {
            s->UserDblClickCell(s->ActiveCol(), s->ActiveRow());
            return;
        }
        c.UserClick();
        if (c.Parent().IsLoaded() && c.IsUsable()) c.DblClick();
    });
}

void Focus(Control& c) {
    Act([&] {
        CheckControl(c, "focus");
        if (!c.CanTakeFocus()) FailUnexpected("focus " + c.Name() + ": the control cannot take the focus");
        detail::FormHooks::FocusTo(c.Parent(), &c);
    });
}

void Press(int keyCode, int shift) {
    Act([&] { DispatchKey(WorkingForm("key"), keyCode, shift); });
}

void Press(Control& c, int keyCode, int shift) {
    Act([&] {
        CheckControl(c, "key");
        FocusForInput(c);
        // The working form is determined after the focus move, since focus handlers can bring
        // another form to the front. If the control cannot take the focus, the key goes to
        // whichever control has it.
        DispatchKey(WorkingForm("key"), keyCode, shift);
    });
}

void Type(const std::string& text) {
    Act([&] { TypeInto(text); });
}

void Type(Control& c, const std::string& text) {
    Act([&] {
        CheckControl(c, "type");
        FocusForInput(c);
        TypeInto(text);
    });
}

void SetText(TextBox& t, const std::string& text) {
    Act([&] {
        CheckControl(t, "set text");
        FocusForInput(t);
        // Tested after the focus move, so a box that a focus handler has just locked is refused
        // too.
        if (t.Locked()) FailUnexpected("set text " + t.Name() + ": the text box is locked");
        t.UserSetText(text);
    });
}

void SelectItem(ComboBox& c, int index) {
    Act([&] {
        CheckControl(c, "select");
        // List entries count from 0: with 3 entries, 0 to 2 are valid.
        if (index < 0 || index >= c.ListCount())
            FailUnexpected("select " + c.Name() + ": no entry " + std::to_string(index));
        FocusForInput(c);
        c.UserSelect(index);
    });
}

void SelectTab(TabStrip& t, int index) {
    Act([&] {
        CheckControl(t, "select tab");
        // Tabs count from 1, unlike list entries: with 3 tabs, 1 to 3 are valid.
        if (index < 1 || index > t.TabCount())
            FailUnexpected("select tab " + t.Name() + ": no tab " + std::to_string(index));
        FocusForInput(t);
        t.UserSelect(index);
    });
}

void SetDate(DTPicker& p, const vb::Date& d) {
    Act([&] {
        CheckControl(p, "set date");
        FocusForInput(p);
        p.UserSetValue(d);
    });
}

void ClickCell(Spread& s, int col, int row, int shift) {
    Act([&] {
        CheckControl(s, "click cell");
        FocusForInput(s);
        if (s.IsUsable()) s.UserClickCell(col, row, shift);
    });
}

void DblClickCell(Spread& s, int col, int row) {
    Act([&] {
        CheckControl(s, "double-click cell");
        FocusForInput(s);
        if (s.IsUsable()) s.UserDblClickCell(col, row);
    });
}

void EditCell(Spread& s, int col, int row, const std::string& text) {
    Act([&] {
        CheckControl(s, "edit cell");
        // Checked before the focus moves, so a refused edit fires no focus events.
        if (!s.CanEdit(col, row))
            FailUnexpected("edit cell " + s.Name() + "(" + std::to_string(col) + "," + std::to_string(row) +
                           "): the cell cannot be edited");
        FocusForInput(s);
        s.UserEditCell(col, row, text);
    });
}

void CloseForm(Form& f) {
    Act([&] {
        CheckForm(f, "close");
        if (!f.ControlBox()) FailUnexpected("close: form " + f.Name() + " has no close button");
        f.Unload(vbFormControlMenu);
    });
}

void ResizeForm(Form& f, double width, double height) {
    Act([&] {
        CheckForm(f, "resize");
        // The position stays and the size is held at the form's minimum: asking for a width of 200
        // where LeastWidth is 300 gives 300.
        f.Move(f.Left(), f.Top(), std::max(width, f.LeastWidth()), std::max(height, f.LeastHeight()));
    });
}

void ClickForm(Form& f) {
    Act([&] {
        CheckForm(f, "click");
        detail::FormHooks::FireClick(f);
    });
}

void MouseDown(Control& c, int button, int shift, double x, double y) {
    Act([&] {
        CheckControl(c, "mouse down");
        FocusForInput(c);
        // Set before the event, so a move made from inside the handler already reaches this
        // control. The pointer stays until MouseUp, and the control must live that long.
        Rt().Capture() = &c;
        c.MouseDown(button, shift, x, y);
    });
}

namespace {

// Where (x, y) of control `from` lies in the coordinates of control `to`.
void Translate(const Control& from, const Control& to, double& x, double& y) {
    // Goes through form coordinates: with x = 10, a source at 100 without inset and a target at 40
    // with inset 5, the result is 10 + 100 - 45 = 65.
    x += from.FormX() + from.InsetX() - (to.FormX() + to.InsetX());
    y += from.FormY() + from.InsetY() - (to.FormY() + to.InsetY());
}

}  // namespace

void MouseMove(Control& c, int button, int shift, double x, double y) {
    Act([&] {
        // Only the form is checked, not the control, so a drag may pass over disabled controls.
        CheckForm(c.Parent(), "mouse move");
        Control* target = Rt().Capture() ? Rt().Capture() : &c;
        if (target != &c) Translate(c, *target, x, y);
        target->MouseMove(button, shift, x, y);
    });
}

void MouseUp(Control& c, int button, int shift, double x, double y) {
    Act([&] {
        CheckForm(c.Parent(), "mouse up");
        Control* target = Rt().Capture() ? Rt().Capture() : &c;
        if (target != &c) Translate(c, *target, x, y);
        // Released before the event, so a handler that throws leaves no capture behind and one
        // that starts a new press keeps its own.
        Rt().Capture() = nullptr;
        target->MouseUp(button, shift, x, y);
    });
}

void Paint(Control& c) {
    Act([&] {
        // Other kinds of control ignore the request. Neither Paint checks reachability, so a form
        // behind a modal one can be repainted.
        if (auto* pic = c.As<PictureBox>()) pic->Paint();
    });
}

void Paint(Form& f) {
    Act([&] { detail::FormHooks::FirePaint(f); });
}

void DrainPosted() {
    auto& rt = Rt();
    // An Activate held back while a handler ran comes before the keys the
    // handler posted.
    rt.FirePendingActivate();
    auto& q = rt.Posted();
    // Keys posted while one is being handled join the same queue, so the loop ends only once
    // handlers stop posting.
    while (!q.empty()) {
        auto k = q.front();
        // Removed before dispatch, so a key whose handler throws is not run again by the next
        // drain.
        q.pop_front();
        Form* f = rt.TopModal() ? rt.TopModal() : rt.ActiveForm();
        // With no loaded, visible form to receive it, a posted key is discarded without a failure,
        // unlike in WorkingForm.
        if (!f || !f->IsLoaded() || !f->Visible()) continue;
        int& depth = rt.InputDepth();
        // Keeps the depth above 0, so that an action started by a handler does not begin a second
        // drain inside this one.
        ++depth;
        try {
            DispatchKey(*f, k.keyCode, k.shift);
        } catch (...) {
            --depth;
            throw;
        }
        --depth;
        // Runs between keys, so that the next key meets a form whose Activate has already fired.
        rt.FirePendingActivate();
    }
}

}  // namespace forms::user
