/*
 * Keeps the state that all forms share (the active form, the modal stack, the activation history,
 * posted keys, event sources) and decides which form becomes active next. The free functions and
 * the clipboard and screen objects at the end work on the one Runtime, which passes changes on to
 * the backend. Activation either runs straight through Activate or, while inputDepth_ is not zero,
 * goes through Reactivate, which holds the Activate event in pendingActivate_ until
 * FirePendingActivate is called. A form that goes away is taken out of the shared lists, and
 * ActivateNext looks for a successor.
 */
#include "platform/forms/runtime.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/internal.h"

namespace forms {

Runtime& Runtime::Get() {
    static Runtime rt;
    return rt;
}

// Falls back to a headless backend on first use, so callers need no null check. Code that must not
// bring one into being tests backend_ itself.
Backend& Runtime::backend() {
    if (!backend_) backend_ = std::make_unique<headless::Headless>();
    return *backend_;
}

void Runtime::SetBackend(std::unique_ptr<Backend> b) { backend_ = std::move(b); }

std::vector<Form*> Runtime::LoadedForms() const {
    std::vector<Form*> out;
    for (Form* f : forms_)
        if (f->IsLoaded()) out.push_back(f);
    return out;
}

Form* Runtime::FindForm(const std::string& name) const {
    for (Form* f : forms_)
        if (f->Name() == name) return f;
    return nullptr;
}

bool Runtime::InModalStack(const Form* f) const { return std::find(modal_.begin(), modal_.end(), f) != modal_.end(); }

void Runtime::Register(Form* f) { forms_.push_back(f); }

void Runtime::Unregister(Form* f) {
    // No backend made for this: at the program's end the backend may be gone.
    if (backend_) backend_->FormDestroyed(*f);
    std::erase(forms_, f);
    std::erase(modal_, f);
    std::erase(history_, f);
    if (active_ == f) active_ = nullptr;
    if (pendingActivate_ == f) pendingActivate_ = nullptr;
    if (capture_ && &capture_->Parent() == f) capture_ = nullptr;
}

// Keeps each form once, the latest at the end: with A, B, C in the history, touching A gives B, C,
// A.
void Runtime::Touch(Form* f) {
    std::erase(history_, f);
    history_.push_back(f);
}

void Runtime::Activate(Form* f) {
    if (active_ == f) return;
    Form* old = active_;
    active_ = f;
    if (f) Touch(f);
    // A form whose Activate was still held back never heard it: it hears
    // no Deactivate either.
    bool oldHeard = old != pendingActivate_;
    // Cleared only after oldHeard was read from it, and before any event handler runs.
    if (old == pendingActivate_) pendingActivate_ = nullptr;
    if (old && old->IsLoaded() && oldHeard) detail::FormHooks::FireDeactivate(*old);
    // The Deactivate handler may have activated another form or unloaded this one, so both are
    // checked again.
    if (f && active_ == f && f->IsLoaded()) {
        backend().FormActivated(*f);
        detail::FormHooks::FireActivate(*f);
    }
}

// Holds back only the Activate event; Deactivate and the backend's notice go out at once. If A is
// active and B, then C, are reactivated during one input, A hears Deactivate, B hears nothing, and
// C alone hears Activate later.
void Runtime::Reactivate(Form* f) {
    if (inputDepth_ == 0 || !f) {
        Activate(f);
        return;
    }
    if (active_ == f) return;
    Form* old = active_;
    active_ = f;
    Touch(f);
    bool oldHeard = old != pendingActivate_;
    pendingActivate_ = f;
    if (old && old->IsLoaded() && oldHeard) detail::FormHooks::FireDeactivate(*old);
    if (active_ == f && f->IsLoaded()) backend().FormActivated(*f);
}

void Runtime::FirePendingActivate() {
    Form* f = pendingActivate_;
    // Emptied before the event fires, so that a handler can hold back another form's Activate
    // without it being lost.
    pendingActivate_ = nullptr;
    if (f && f == active_ && f->IsLoaded()) detail::FormHooks::FireActivate(*f);
}

// The top modal form comes first if it is loaded and visible; otherwise the most recently active
// form that is, searching the history from its end.
void Runtime::ActivateNext(Form* except) {
    Form* next = nullptr;
    if (Form* top = TopModal(); top && top != except && top->IsLoaded() && top->Visible()) {
        next = top;
    } else {
        for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
            Form* f = *it;
            if (f != except && f->IsLoaded() && f->Visible()) {
                next = f;
                break;
            }
        }
    }
    if (next) {
        Reactivate(next);
    } else if (active_ == except) {
        active_ = nullptr;
    }
}

void Runtime::PopModal(Form* f) {
    auto it = std::find(modal_.rbegin(), modal_.rend(), f);
    // A reverse iterator's base is one element further on, hence the next. With A, B, A on the
    // stack, popping A removes the last entry and leaves A, B.
    if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

void Runtime::FormGone(Form* f) {
    if (capture_ && &capture_->Parent() == f) capture_ = nullptr;
    std::erase(history_, f);
    if (active_ == f) {
        // Cleared before a successor is sought, so that the form going away is not sent a
        // Deactivate.
        active_ = nullptr;
        // A modal form's Show hands the activation back to its owner.
        if (!InModalStack(f)) ActivateNext(f);
    }
}

void Runtime::DropAllForms() {
    for (Form* f : forms_) f->DropSilently();
    active_ = nullptr;
    pendingActivate_ = nullptr;
    modal_.clear();
    history_.clear();
    posted_.clear();
    capture_ = nullptr;
}

// The backend and the lastSource_ counter stay as they are, so an id from before the reset matches
// no source added later.
void Runtime::ResetForTests() {
    DropAllForms();
    inputDepth_ = 0;
    clipboard.clear();
    screenPointer = vbDefault;
    appTitle = "Moriq_POS";
    frame = FrameMetrics{};
    sources_.clear();
}

int Runtime::AddEventSource(std::function<void()> poll, int fd) {
    sources_.push_back({++lastSource_, std::move(poll), fd});
    if (backend_) backend_->EventSourcesChanged();
    return lastSource_;
}

void Runtime::RemoveEventSource(int id) {
    std::erase_if(sources_, [id](const Source& s) { return s.id == id; });
    if (backend_) backend_->EventSourcesChanged();
}

void Runtime::PollEventSources() {
    // A poll function may add or remove sources, which would upset a loop over sources_ itself.
    // Such changes count from the next pass.
    auto copy = sources_;
    for (auto& s : copy) s.poll();
}

// ---------------------------------------------------------------------------

void SetBackend(std::unique_ptr<Backend> backend) { Runtime::Get().SetBackend(std::move(backend)); }

int DoEvents() {
    auto& rt = Runtime::Get();
    rt.PollEventSources();
    rt.backend().ProcessEvents();
    user::DrainPosted();
    return static_cast<int>(rt.LoadedForms().size());
}

// Handles what is already waiting before it blocks, then drains the keys posted meanwhile. With
// zero or negative seconds it does the same as DoEvents.
int WaitEvents(double seconds) {
    auto& rt = Runtime::Get();
    rt.PollEventSources();
    rt.backend().ProcessEvents();
    user::DrainPosted();
    if (seconds > 0) {
        rt.backend().WaitForEvents(seconds);
        user::DrainPosted();
    }
    return static_cast<int>(rt.LoadedForms().size());
}

void PostKey(int keyCode, int shift) {
    auto& rt = Runtime::Get();
    rt.Posted().push_back({keyCode, shift});
    rt.backend().InputPosted();
}

int AddEventSource(std::function<void()> poll, int fd) { return Runtime::Get().AddEventSource(std::move(poll), fd); }
void RemoveEventSource(int id) { Runtime::Get().RemoveEventSource(id); }

// Does not return: the exception unwinds the callers. The backend is told first, while the forms
// are still in place.
void End(int code) {
    auto& rt = Runtime::Get();
    rt.backend().ProgramEnding(code);
    rt.DropAllForms();
    throw ProgramEnded{code};
}

const std::string& AppTitle() { return Runtime::Get().appTitle; }
void SetAppTitle(std::string title) { Runtime::Get().appTitle = std::move(title); }

std::vector<Form*> Forms() { return Runtime::Get().LoadedForms(); }

void ClipboardObject::Clear() {
    auto& rt = Runtime::Get();
    rt.clipboard.clear();
    rt.backend().ClipboardChanged(rt.clipboard);
}

void ClipboardObject::SetText(const std::string& text) {
    auto& rt = Runtime::Get();
    rt.clipboard = text;
    rt.backend().ClipboardChanged(rt.clipboard);
}

std::string ClipboardObject::GetText() const { return Runtime::Get().clipboard; }

double ScreenObject::Width() const {
    return static_cast<double>(Runtime::Get().backend().Screen().widthPixels) * kTwipsPerPixel;
}

double ScreenObject::Height() const {
    return static_cast<double>(Runtime::Get().backend().Screen().heightPixels) * kTwipsPerPixel;
}

int ScreenObject::MousePointer() const { return Runtime::Get().screenPointer; }

void ScreenObject::SetMousePointer(int pointer) {
    auto& rt = Runtime::Get();
    // Setting the same pointer again does not reach the backend.
    if (rt.screenPointer == pointer) return;
    rt.screenPointer = pointer;
    rt.backend().ScreenPointerChanged(pointer);
}

Form* ScreenObject::ActiveForm() const { return Runtime::Get().ActiveForm(); }

Control* ScreenObject::ActiveControl() const {
    Form* f = Runtime::Get().ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

}  // namespace forms
