/*
 * A backend without windows, for tests: the test queues drivers and answers in advance, and each
 * modal form, message box or dialog consumes the next one. Anything shown without a fitting entry
 * is recorded and thrown as UnexpectedUi. Install comes first, and Verify at the end reports the
 * failures and whatever was left unused.
 */
#include "platform/forms/headless.h"

#include "platform/forms/input.h"
#include "platform/forms/msgbox.h"

namespace forms {

void FailUnexpected(const std::string& text) {
    // With the headless backend Fail throws by itself after recording the text; the throw below
    // serves other backends.
    if (auto* h = dynamic_cast<headless::Headless*>(&Runtime::Get().backend())) h->Fail(text);
    throw UnexpectedUi(text);
}

namespace headless {

void Headless::Fail(const std::string& text) {
    // Recorded before the throw, so Verify still reports it when the program under test catches
    // the exception.
    failures_.push_back(text);
    throw UnexpectedUi(text);
}

void Headless::OnModal(const std::string& formName, std::function<void(Form&)> driver) {
    drivers_[formName].push_back(std::move(driver));
}

void Headless::Answer(int answer, const std::string& expectText) { answers_.push_back({answer, expectText}); }

void Headless::AnswerSaveFile(const std::string& path) { saveAnswers_.push_back(path); }

// A queued nullopt means that the user cancelled; an empty queue is a failure instead.
void Headless::CancelSaveFile() { saveAnswers_.push_back(std::nullopt); }

void Headless::AnswerPrintDialog(int printer, int copies) { printAnswers_.push_back(PrintDialogAnswer{printer, copies}); }

void Headless::CancelPrintDialog() { printAnswers_.push_back(std::nullopt); }

int Headless::PendingDrivers() const {
    int n = 0;
    for (const auto& [name, q] : drivers_) n += static_cast<int>(q.size());
    return n;
}

void Headless::Verify() const {
    std::string problems;
    for (const auto& f : failures_) problems += f + "\n";
    if (!answers_.empty()) problems += std::to_string(answers_.size()) + " message-box answer(s) were not used\n";
    for (const auto& [name, q] : drivers_)
        if (!q.empty()) problems += "the driver for " + name + " was not used\n";
    if (!saveAnswers_.empty()) problems += "a save-file answer was not used\n";
    if (!printAnswers_.empty()) problems += "a print-dialog answer was not used\n";
    if (!problems.empty()) throw UnexpectedUi(problems);
}

void Headless::RunModal(Form& f) {
    log_.push_back("modal " + f.Name());
    auto it = drivers_.find(f.Name());
    if (it == drivers_.end() || it->second.empty())
        Fail("modal form " + f.Name() + " \"" + f.Caption() + "\" was shown without a driver");
    // Taken off the queue before it runs, so that showing the same form again from inside the
    // driver uses the next one.
    auto driver = std::move(it->second.front());
    it->second.pop_front();
    // The modal loop is a new top level: actions of the driver handle their
    // posted keys as they finish.
    int& depth = Runtime::Get().InputDepth();
    int saved = depth;
    depth = 0;
    try {
        user::DrainPosted();
        // The posted keys may already have closed the form; its driver then counts as used without
        // running.
        if (f.IsLoaded() && f.Visible()) driver(f);
        user::DrainPosted();
    } catch (...) {
        depth = saved;
        throw;
    }
    depth = saved;
    // A modal Show returns only for a closed form, so the driver has to hide or unload it.
    if (f.IsLoaded() && f.Visible())
        Fail("the driver of " + f.Name() + " \"" + f.Caption() + "\" returned while the form is still open");
}

int Headless::ShowMsgBox(const MsgBoxRequest& r) {
    BoxRecord rec{r.prompt, r.buttons, r.icon, r.defaultButton, r.title, 0};
    log_.push_back("box " + r.prompt);
    // Comes before the queue is looked at, so automatic OKs use up no queued answer.
    if (autoOk_ && r.buttons == vbOKOnly) {
        rec.answer = vbOK;
        boxes_.push_back(rec);
        return vbOK;
    }
    if (answers_.empty()) {
        // Fail throws, so the box is recorded first, with 0 as the answer because none was given.
        boxes_.push_back(rec);
        Fail("unexpected message box \"" + r.prompt + "\" (title \"" + r.title + "\")");
    }
    QueuedAnswer q = answers_.front();
    answers_.pop_front();
    // The expected text may stand anywhere in the prompt; without one, any box is accepted.
    if (!q.expect.empty() && r.prompt.find(q.expect) == std::string::npos) {
        boxes_.push_back(rec);
        Fail("message box \"" + r.prompt + "\" came where a box with \"" + q.expect + "\" was expected");
    }
    if (!IsAnswerOf(r.buttons, q.answer)) {
        boxes_.push_back(rec);
        Fail("the answer " + std::to_string(q.answer) + " is not a button of the message box \"" + r.prompt + "\"");
    }
    rec.answer = q.answer;
    boxes_.push_back(rec);
    return q.answer;
}

std::optional<std::string> Headless::ShowSaveFile(const SaveFileRequest& r) {
    saveRequests_.push_back(r);
    log_.push_back("save-file " + r.title);
    if (saveAnswers_.empty()) Fail("save-file dialog \"" + r.title + "\" was shown without an answer");
    auto a = saveAnswers_.front();
    saveAnswers_.pop_front();
    return a;
}

std::optional<PrintDialogAnswer> Headless::ShowPrintDialog(const PrintDialogRequest& r) {
    printRequests_.push_back(r);
    log_.push_back((r.setup ? "printer-setup " : "print ") + r.title);
    if (printAnswers_.empty()) Fail("print dialog \"" + r.title + "\" was shown without an answer");
    auto a = printAnswers_.front();
    printAnswers_.pop_front();
    return a;
}

void Headless::FormShown(Form& f, bool modal) { log_.push_back((modal ? "show modal " : "show ") + f.Name()); }

void Headless::FormUnloaded(Form& f) { log_.push_back("unload " + f.Name()); }

// Failures and queued answers stay, so clearing the records hides nothing from Verify.
void Headless::ClearRecords() {
    boxes_.clear();
    log_.clear();
    saveRequests_.clear();
    printRequests_.clear();
}

Headless& Install() {
    auto& rt = Runtime::Get();
    rt.ResetForTests();
    auto backend = std::make_unique<Headless>();
    // Moving the unique_ptr does not move the object, so the reference stays good while the
    // runtime keeps this backend.
    Headless& h = *backend;
    rt.SetBackend(std::move(backend));
    return h;
}

}  // namespace headless
}  // namespace forms
