#include "platform/forms/qt/qt_backend.h"

#include <cstdint>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include "platform/forms/keys.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/form_rec.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/views.h"

namespace formsqt {

using forms::Control;
using forms::ControlKind;
using forms::Form;
using forms::Prop;
using forms::Runtime;

namespace {

// Makes a form the active one when the user turns to its window.
void ActivateIfNeeded(Form& f) {
    auto& rt = Runtime::Get();
    if (rt.ActiveForm() == &f || !f.IsLoaded() || !f.Visible() || !f.Enabled()) return;
    if (rt.TopModal() && rt.TopModal() != &f) return;
    f.SetFocus();
}

int ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return forms::vbLeftButton;
        case Qt::RightButton: return forms::vbRightButton;
        case Qt::MiddleButton: return forms::vbMiddleButton;
        default: return 0;
    }
}

int ButtonsOf(Qt::MouseButtons b) {
    int mask = 0;
    if (b & Qt::LeftButton) mask |= forms::vbLeftButton;
    if (b & Qt::RightButton) mask |= forms::vbRightButton;
    if (b & Qt::MiddleButton) mask |= forms::vbMiddleButton;
    return mask;
}

// Controls whose click the window itself reports (no clicked signal).
bool ClickedOnRelease(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::Frame || k == ControlKind::PictureBox ||
           k == ControlKind::TextBox;
}

// Keys a date picker handles itself after the runtime saw them.
bool PickerEditingKey(int code, int shift) {
    if (shift & (forms::vbCtrlMask | forms::vbAltMask)) return false;
    return (code >= forms::vbKey0 && code <= forms::vbKey9) ||
           (code >= forms::vbKeyNumpad0 && code <= forms::vbKeyNumpad9) ||
           (code >= forms::vbKeyPageUp && code <= forms::vbKeyDown) || code == forms::vbKeyBack ||
           code == forms::vbKeyDelete;
}

// Keys that act rather than type or move.
bool ActingKey(int key, Qt::KeyboardModifiers mods) {
    if (mods & (Qt::AltModifier | Qt::ControlModifier)) return true;
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           (key >= Qt::Key_F1 && key <= Qt::Key_F35);
}

}  // namespace

// ---------------------------------------------------------------------------
// Input from the windows

void QtBackend::ClickedByMouse(Control& c) {
    if (dblClicked_ == &c) {
        dblClicked_ = nullptr;
        return;
    }
    Route([&] { forms::user::Click(c); });
    if (View* v = ViewOf(c)) v->Apply(Prop::Value);
}

void QtBackend::WindowCloseRequested(Form& f) {
    if (!f.ControlBox()) return;  // a window without close button stays
    Route([&] { forms::user::CloseForm(f); });
}

void QtBackend::WindowResized(Form& f, int width, int height) {
    if (Px(f.ScaleWidth()) == width && Px(f.ScaleHeight()) == height) return;
    const int bs = std::clamp(f.BorderStyle(), 0, 5);
    const auto& fm = Runtime::Get().frame;
    const bool titleBar = bs != forms::vbBSNone && (!f.Caption().empty() || f.ControlBox());
    const double w = width * forms::kTwipsPerPixel + 2 * fm.side[bs];
    const double h = height * forms::kTwipsPerPixel + 2 * fm.side[bs] + (titleBar ? fm.caption[bs] : 0);
    Route([&] { forms::user::ResizeForm(f, w, h); });
}

void QtBackend::WindowMoved(Form& f, int x, int y) {
    if (Px(f.Left()) == x && Px(f.Top()) == y) return;
    // The user moved the window: Left and Top follow (no event fires for it).
    Route([&] { f.Move(x * forms::kTwipsPerPixel, y * forms::kTwipsPerPixel); });
}

void QtBackend::WindowActivated(FormWindow& w) {
    // Not at once: the window may be in the middle of the event that made
    // it active, and a later activation may already wait behind it.
    QPointer<FormWindow> window(&w);
    QMetaObject::invokeMethod(
        this,
        [this, window] {
            if (!window || QApplication::activeWindow() != window) return;
            Form* f = window->FormOf();
            if (f && Runtime::Get().ActiveForm() != f) Route([f] { ActivateIfNeeded(*f); });
        },
        Qt::QueuedConnection);
}

View* QtBackend::ViewAt(QObject* o, FormWindow** window) const {
    *window = nullptr;
    auto* w = static_cast<QWidget*>(o);
    auto* fw = dynamic_cast<FormWindow*>(w->window());
    if (!fw) return nullptr;
    *window = fw;
    for (QWidget* p = w; p && p != fw; p = p->parentWidget())
        if (auto* v = dynamic_cast<View*>(p)) return v;
    return nullptr;
}

bool QtBackend::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu: break;
        default: return false;
    }
    if (!o->isWidgetType() || replaying_) return false;
    const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
                     e->type() == QEvent::ShortcutOverride || e->type() == QEvent::InputMethod;
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        keyPace_.Press(static_cast<std::uint32_t>(ke->timestamp()), ke->key(), ke->isAutoRepeat());
        if (box_ && (meanwhile_ || static_cast<QWidget*>(o)->window() == box_)) return !TakeBoxKey(o, *ke);
    }
    // Input that waited while the program worked, before a box comes, is
    // the box's (TakeKeysTypedMeanwhile); a click waited on a window the box
    // is about to block.
    if (meanwhile_) {
        if (e->type() == QEvent::ShortcutOverride) e->accept();  // no mnemonic takes it either
        return true;
    }
    FormWindow* w = nullptr;
    View* v = ViewAt(o, &w);
    if (!w) return false;  // a message box, a drop-down list, a dialog
    // Keys typed into a window on its way out (its form unloaded: the
    // payment dialog that posts the sale before it closes), or while the
    // loop of a closing dialog ends, wait for the window that takes the
    // keyboard next. A scan typed as a payment is confirmed arrives whole.
    if (key && (!w->FormOf() || ModalLoopEnding())) return KeepStrayKey(e);
    if (!w->FormOf()) return true;  // a click on an unloaded form's window
    switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Keys are the runtime's: no widget shortcut (mnemonics) takes them.
            e->accept();
            return true;
        case QEvent::KeyPress: return HandleKey(*w, v, e);
        case QEvent::KeyRelease: {
            // A date picker handles its editing keys itself.
            auto* ke = static_cast<QKeyEvent*>(e);
            KeyStroke k = TranslateKey(ke->key(), ke->modifiers(), ke->text());
            return !(v && v->Ctl().Kind() == ControlKind::DTPicker && PickerEditingKey(k.code, k.shift));
        }
        case QEvent::InputMethod: return HandleInputMethod(*w, v, e);
        case QEvent::Wheel:
            // The wheel scrolls grids and lists; it does not pick combo entries.
            return v && v->Ctl().Kind() == ControlKind::ComboBox;
        case QEvent::ContextMenu: return true;
        default: return HandleMouse(*w, v, o, e);
    }
}

bool QtBackend::ModalLoopEnding() const {
    for (const auto& [f, loop] : modalLoops_)
        if (!f->IsLoaded() || !f->Visible() || !Rec(*f)) return true;
    return false;
}

bool QtBackend::KeepStrayKey(QEvent* e) {
    // Keys are the runtime's: no widget shortcut (mnemonics) takes them.
    if (e->type() == QEvent::ShortcutOverride) e->accept();
    if (e->type() != QEvent::KeyPress) return true;
    auto* ke = static_cast<QKeyEvent*>(e);
    const KeyStroke k = TranslateKey(ke->key(), ke->modifiers(), ke->text());
    if (!k.text.isEmpty()) {
        for (char32_t ch : forms::DecodeUtf8(S(k.text))) {
            int code = 0, shift = 0;
            if (forms::KeyStrokeOf(ch, code, shift)) strayKeys_.emplace_back(code, shift);
        }
    } else if (k.code != 0) {
        strayKeys_.emplace_back(k.code, k.shift);
    }
    // While the loop of the window that closed ends, the action that opened
    // it has yet to go on: the keys are posted once it went on (RunModal).
    if (!ModalLoopEnding()) PostStrayKeys();
    return true;
}

void QtBackend::PostStrayKeys() {
    if (strayKeys_.empty()) return;
    auto& posted = Runtime::Get().Posted();
    for (const auto& [code, shift] : strayKeys_) posted.push_back({code, shift});
    strayKeys_.clear();
    InputPosted();
}

bool QtBackend::HandleKey(FormWindow& w, View* v, QEvent* e) {
    auto* ke = static_cast<QKeyEvent*>(e);
    Form* f = w.FormOf();
    const KeyStroke k = TranslateKey(ke->key(), ke->modifiers(), ke->text());
    if (k.code == 0 && k.text.isEmpty()) return true;
    // A key held down that does something (Enter, a function key, Esc, an
    // Alt or Ctrl key) does it once, as at a box; characters, Backspace,
    // Delete and the arrows repeat as in any text box.
    if (ke->isAutoRepeat() && ActingKey(ke->key(), ke->modifiers())) return true;
    // Keys kept from a window that closed were typed before this one.
    if (Runtime::Get().InputDepth() == 0 && !Runtime::Get().Posted().empty()) {
        Route([] { forms::user::DrainPosted(); });
        if (ended_) return true;
        if (!Rec(*f)) return KeepStrayKey(e);
    }
    Control* target = f->ActiveControl();
    // Copy, cut and paste of a text box happen where the edit control of the
    // system does them: on the character the key types (KeyPress 3, 24,
    // 22), unless a handler took it.
    forms::TextBox* box = target ? target->As<forms::TextBox>() : nullptr;
    int clipChar = 0;
    forms::Subscription watch;
    if (box && (k.shift & forms::vbCtrlMask) && !(k.shift & forms::vbAltMask) &&
        (k.code == forms::vbKeyC || k.code == forms::vbKeyX || k.code == forms::vbKeyV))
        watch = box->KeyPress.Add([&clipChar](int& a) { clipChar = a; });
    Route([&] {
        ActivateIfNeeded(*f);
        if (!k.text.isEmpty())
            forms::user::Type(S(k.text));
        else
            forms::user::Press(k.code, k.shift);
    });
    if (watch) {
        watch.Reset();
        if (clipChar == 3 || clipChar == 24 || clipChar == 22) {
            Route([&] {
                if (!box->IsUsable()) return;
                auto text = forms::DecodeUtf8(box->Text());
                const int start = box->SelStart(), len = box->SelLength();
                if (clipChar != 22) {
                    if (len > 0 && box->PasswordChar().empty()) forms::Clipboard.SetText(box->SelText());
                    if (clipChar == 3 || len == 0 || box->Locked() || !box->PasswordChar().empty()) return;
                    text.erase(static_cast<size_t>(start), static_cast<size_t>(len));
                    forms::user::SetText(*box, forms::EncodeUtf8(text));
                    box->SetSelStart(start);
                    return;
                }
                if (box->Locked()) return;
                std::string clip = forms::Clipboard.GetText();
                if (!box->MultiLine()) clip = clip.substr(0, clip.find_first_of("\r\n"));
                auto ins = forms::DecodeUtf8(clip);
                if (box->MaxLength() > 0) {
                    // As much of the clipboard as the box still takes.
                    int room = box->MaxLength() - (static_cast<int>(text.size()) - len);
                    ins.resize(static_cast<size_t>(std::clamp(room, 0, static_cast<int>(ins.size()))));
                }
                text.replace(static_cast<size_t>(start), static_cast<size_t>(len), ins);
                forms::user::SetText(*box, forms::EncodeUtf8(text));
                box->SetSelStart(start + static_cast<int>(ins.size()));
            });
        }
    }
    if (ended_ || !Rec(*f) || !target || f->ActiveControl() != target) return true;
    if (auto* combo = target->As<forms::ComboBox>()) {
        // F4 and Alt+Down open the list.
        bool open = (k.code == forms::vbKeyF4 && k.shift == 0) ||
                    ((k.code == forms::vbKeyDown || k.code == forms::vbKeyUp) && k.shift == forms::vbAltMask);
        if (open && combo->IsUsable())
            if (auto* cv = dynamic_cast<ComboView*>(ViewOf(*combo))) cv->showPopup();
        return true;
    }
    if (target->Kind() == ControlKind::DTPicker && v && &v->Ctl() == target && PickerEditingKey(k.code, k.shift))
        return false;  // the picker moves between its fields and changes the date itself
    return true;
}

bool QtBackend::HandleInputMethod(FormWindow& w, View* v, QEvent* e) {
    auto* ime = static_cast<QInputMethodEvent*>(e);
    Form* f = w.FormOf();
    const QString commit = ime->commitString();
    const QString pre = ime->preeditString();
    const bool wasComposing = composing_;
    composing_ = !pre.isEmpty();
    if (!commit.isEmpty() && v) {
        QInputMethodEvent clear;
        v->ShowPreedit(&clear);
    }
    // Every stroke while the input method composes is key 229; a committed
    // syllable comes as 229 with the character as KeyPress.
    Route([&] {
        ActivateIfNeeded(*f);
        if (!commit.isEmpty())
            forms::user::Type(S(commit));
        else if (!pre.isEmpty() || wasComposing)
            forms::user::Press(forms::vbKeyImeProcess, 0);
    });
    if (v && Rec(*f)) v->ShowPreedit(ime);
    return true;
}

bool QtBackend::HandleMouse(FormWindow& w, View* v, QObject* target, QEvent* e) {
    auto* me = static_cast<QMouseEvent*>(e);
    Form* f = w.FormOf();
    if (!v) {
        // The form's own area.
        if (e->type() == QEvent::MouseButtonPress) {
            pressedForm_ = f;
            Route([&] { ActivateIfNeeded(*f); });
        } else if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            bool clicked = pressedForm_ == f && w.rect().contains(me->position().toPoint());
            pressedForm_ = nullptr;
            if (clicked) Route([&] { forms::user::ClickForm(*f); });
        }
        return false;
    }
    Control& c = v->Ctl();
    QWidget* cw = v->Widget();
    auto* from = static_cast<QWidget*>(target);  // the control's widget or one inside it
    const QPoint pos = from == cw ? me->position().toPoint() : from->mapTo(cw, me->position().toPoint());
    const double x = pos.x() * forms::kTwipsPerPixel, y = pos.y() * forms::kTwipsPerPixel;
    const int shift = ShiftMask(me->modifiers());
    auto& rt = Runtime::Get();
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            pressed_ = &c;
            const int button = ButtonOf(me->button());
            Route([&] {
                ActivateIfNeeded(*f);
                if (c.CanTakeFocus() && c.IsUsable() && !c.HasFocus()) forms::user::Focus(c);
                if (!c.MouseDown.Empty() && c.IsUsable()) forms::user::MouseDown(c, button, shift, x, y);
            });
            // No X11 middle-button paste into a text box.
            return me->button() == Qt::MiddleButton && c.Kind() == ControlKind::TextBox;
        }
        case QEvent::MouseButtonRelease: {
            const int button = ButtonOf(me->button());
            const bool wasPressed = pressed_ == &c;
            pressed_ = nullptr;
            if (rt.Capture() || !c.MouseUp.Empty()) Route([&] { forms::user::MouseUp(c, button, shift, x, y); });
            if (ClickedOnRelease(c.Kind()) && me->button() == Qt::LeftButton) {
                if (dblClicked_ == &c) {
                    dblClicked_ = nullptr;
                } else if (wasPressed && cw->rect().contains(pos) && Rec(*f)) {
                    Route([&] {
                        if (c.IsUsable()) forms::user::Click(c);
                    });
                }
            }
            return me->button() == Qt::MiddleButton && c.Kind() == ControlKind::TextBox;
        }
        case QEvent::MouseButtonDblClick: {
            if (me->button() != Qt::LeftButton || c.Kind() == ControlKind::Spread) return false;
            // A button or check box takes the second click as a click; the
            // other controls get DblClick instead.
            if (c.Kind() != ControlKind::CommandButton && c.Kind() != ControlKind::CheckBox) {
                dblClicked_ = &c;
                pressed_ = &c;
                Route([&] {
                    if (c.IsUsable()) c.DblClick();
                });
            }
            return false;
        }
        case QEvent::MouseMove: {
            const int buttons = ButtonsOf(me->buttons());
            if (rt.Capture() || !c.MouseMove.Empty()) Route([&] { forms::user::MouseMove(c, buttons, shift, x, y); });
            return false;
        }
        default: return false;
    }
}

}  // namespace formsqt
