#pragma once
// The process-wide state of the form runtime: the backend, the forms, the
// active form and the stack of modal forms, keys posted for later, the
// clipboard, the screen and the program title.
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/forms/types.h"

namespace forms {

// The text of the latest UnexpectedUi raised in this process, empty when none
// (a test harness prints it when the signal ends a test it was not caught in).
inline std::string& LastUnexpectedUiText() {
    static std::string text;
    return text;
}

// A message box, modal form or dialog that nobody expected (headless), or a
// test driver acting on a form that cannot take the action. Carries the text.
// Deliberately no std::exception: the program's handlers for failed
// operations (catch std::exception) let it pass on to the test unchanged.
class UnexpectedUi {
public:
    explicit UnexpectedUi(std::string text) : text_(std::move(text)) { LastUnexpectedUiText() = text_; }
    const char* what() const noexcept { return text_.c_str(); }
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

// Thrown by End(): unwinds every handler up to the program's main loop.
struct ProgramEnded {
    int code = 0;
};

// The part of a form's Width and Height that its border and title bar take,
// in twips, by BorderStyle 0..5. The screens were designed with Width and
// Height as the room their controls have (a pad of 3690 x 5565 twips holds a
// panel of 45 + 3615 x 45 + 5490), so a form keeps its designed size in
// pixels at 15 twips a pixel as its inner area and the window system draws
// the frame outside it: none of the size goes to the frame.
struct FrameMetrics {
    double side[6] = {0, 0, 0, 0, 0, 0};
    double caption[6] = {0, 0, 0, 0, 0, 0};
};

class Runtime {
public:
    static Runtime& Get();

    Backend& backend();
    void SetBackend(std::unique_ptr<Backend> b);

    // All forms that exist (loaded or not), in the order they were created.
    const std::vector<Form*>& AllForms() const { return forms_; }
    std::vector<Form*> LoadedForms() const;
    Form* FindForm(const std::string& name) const;

    Form* ActiveForm() const { return active_; }
    Form* TopModal() const { return modal_.empty() ? nullptr : modal_.back(); }
    bool InModalStack(const Form* f) const;

    // Posted input (PostKey), handled after the current handler returned.
    struct PostedKey {
        int keyCode;
        int shift;
    };
    std::deque<PostedKey>& Posted() { return posted_; }

    std::string clipboard;
    int screenPointer = 0;
    std::string appTitle = "Moriq_POS";
    FrameMetrics frame;

    // Unloads every form without events, resets them to their design,
    // empties the queues and the clipboard. For tests.
    void ResetForTests();
    // Unloads every form without events (End).
    void DropAllForms();

    // ---- used by Form and the input layer ----
    void Register(Form* f);
    void Unregister(Form* f);
    void Activate(Form* f);
    // Makes `f` the active form because the active one went away (a modal
    // form closed, the active form was hidden or unloaded). The window is
    // active at once; its Activate event, inside an event handler, waits
    // until the handler has returned (the end of the outermost user action,
    // or DoEvents), as the system's runtime delivers it through the message
    // loop: the code after Show vbModal runs before the owner's
    // Form_Activate. Outside any handler the event fires at once.
    void Reactivate(Form* f);
    // Fires the Activate event that Reactivate held back, if its form is
    // still the active one.
    void FirePendingActivate();
    void ActivateNext(Form* except);
    void PushModal(Form* f) { modal_.push_back(f); }
    void PopModal(Form* f);
    void Touch(Form* f);
    void FormGone(Form* f);
    Control*& Capture() { return capture_; }
    int& InputDepth() { return inputDepth_; }
    int AddEventSource(std::function<void()> poll, int fd = -1);
    void RemoveEventSource(int id);
    void PollEventSources();
    // A device's poll, and the file descriptor that turns readable when it
    // has something (-1: none, the poll is called now and then).
    struct Source {
        int id;
        std::function<void()> poll;
        int fd = -1;
    };
    const std::vector<Source>& EventSources() const { return sources_; }

private:
    Runtime() = default;
    std::unique_ptr<Backend> backend_;
    std::vector<Form*> forms_;
    Form* active_ = nullptr;
    std::vector<Form*> modal_;
    std::vector<Form*> history_;       // activation order, most recent last
    Form* pendingActivate_ = nullptr;  // active, its Activate event not yet fired
    std::deque<PostedKey> posted_;
    Control* capture_ = nullptr;
    int inputDepth_ = 0;
    std::vector<Source> sources_;
    int lastSource_ = 0;
};

// Installs a backend (the runtime owns it). Without one the runtime uses a
// strict headless backend.
void SetBackend(std::unique_ptr<Backend> backend);

// Handles pending events: posted keys, event sources (serial ports...) and
// the backend's own window events, the user's keys and clicks excepted: they
// wait their turn until the handler at work has returned. Answers the number
// of loaded forms.
int DoEvents();
// DoEvents for a program that waits: handles pending events, then sleeps
// until the next window event (painting, a key) or for `seconds` at most,
// handling what came. A wait of a given length calls it in short slices
// instead of spinning on DoEvents.
int WaitEvents(double seconds);

// Queues a key stroke for the focused control of the active form (as the
// system's SendKeys does); it is handled after the current handler returns,
// or at the next DoEvents.
void PostKey(int keyCode, int shift = 0);

// A function that DoEvents calls to let a device raise its events (the
// serial-port control's receive event). Answers an id for removal. With
// `fd`, a file descriptor that turns readable when the device has something,
// the windows' loops call it when that happens instead of now and then.
int AddEventSource(std::function<void()> poll, int fd = -1);
void RemoveEventSource(int id);

// Reports an action the runtime or a test cannot carry out (an unexpected
// box, a click on a disabled control): recorded by the headless backend,
// thrown as UnexpectedUi.
[[noreturn]] void FailUnexpected(const std::string& text);

// Ends the program at once: no form gets its unload events.
[[noreturn]] void End(int code = 0);

// The program's title (App.Title), shown by message boxes without a title.
const std::string& AppTitle();
void SetAppTitle(std::string title);

// The Forms collection: every loaded form.
std::vector<Form*> Forms();

class ClipboardObject {
public:
    void Clear();
    void SetText(const std::string& text);
    std::string GetText() const;
};
inline ClipboardObject Clipboard;

class ScreenObject {
public:
    double Width() const;   // twips
    double Height() const;  // twips
    int TwipsPerPixelX() const { return kTwipsPerPixel; }
    int TwipsPerPixelY() const { return kTwipsPerPixel; }
    int MousePointer() const;
    void SetMousePointer(int pointer);
    Form* ActiveForm() const;
    Control* ActiveControl() const;
};
inline ScreenObject Screen;

}  // namespace forms
