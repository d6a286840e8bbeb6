#pragma once
// The headless backend: the runtime without a display, for tests.
//
//   auto& ui = forms::headless::Install();          // fresh backend, forms reset
//   ui.OnModal<Frm_Child>("Frm_Child", [](Frm_Child& f) {
//       forms::user::Type(f.TxtName, "abc");
//       forms::user::Click(f.BtnOK);                 // must close the form
//   });
//   ui.Answer(forms::vbYes);                          // next message box
//   forms::user::Click(main.BtnOpen);
//   EXPECT_EQ(ui.Boxes().at(0).prompt, "...");
//
// A modal form without a driver, a message box without a queued answer, a
// driver that leaves its form open and a save-file dialog without an answer
// fail with UnexpectedUi carrying the text; every such failure is also kept
// in Failures() for a check at the end of the test.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace forms::headless {

struct BoxRecord {
    std::string prompt;
    int buttons = 0;
    int icon = 0;
    int defaultButton = 0;
    std::string title;
    int answer = 0;
};

class Headless : public Backend {
public:
    // ---- what the test sets up ----
    // Runs `driver` the next time the form named `formName` is shown
    // modally. Drivers of one form run in the order queued.
    void OnModal(const std::string& formName, std::function<void(Form&)> driver);
    template <class F>
    void OnModal(const std::string& formName, std::function<void(F&)> driver) {
        OnModal(formName, std::function<void(Form&)>([driver, formName](Form& f) {
                    auto* typed = dynamic_cast<F*>(&f);
                    if (!typed) throw UnexpectedUi("form " + formName + " is not of the driver's class");
                    driver(*typed);
                }));
    }
    // The next message box is answered with `answer`; when `expectText` is
    // not empty the box's text must contain it.
    void Answer(int answer, const std::string& expectText = "");
    // Answers every OK-only box with OK without a queued answer (they are
    // still recorded).
    void AutoAnswerOk(bool on) { autoOk_ = on; }
    // The next save-file dialog answers this path, or is cancelled.
    void AnswerSaveFile(const std::string& path);
    void CancelSaveFile();
    // The next print (or printer set-up) dialog answers this printer (index)
    // and number of copies, or is cancelled.
    void AnswerPrintDialog(int printer, int copies = 1);
    void CancelPrintDialog();
    void SetScreenPixels(int width, int height) { screen_ = {width, height}; }

    // ---- what the test reads back ----
    const std::vector<BoxRecord>& Boxes() const { return boxes_; }
    const std::vector<SaveFileRequest>& SaveFileRequests() const { return saveRequests_; }
    const std::vector<PrintDialogRequest>& PrintDialogRequests() const { return printRequests_; }
    const std::vector<std::string>& Failures() const { return failures_; }
    // Throws UnexpectedUi when a failure was recorded or a queued answer or
    // driver was left unused.
    void Verify() const;
    int PendingAnswers() const { return static_cast<int>(answers_.size()); }
    int PendingDrivers() const;
    // The program ended (End) with this code.
    std::optional<int> EndedWith() const { return ended_; }
    const std::vector<std::string>& Events() const { return log_; }
    // The lengths of the waits for window events (WaitEvents), in order.
    const std::vector<double>& Waits() const { return waits_; }
    // Forgets the boxes, events and dialog requests recorded so far (a long
    // run reads them per step); failures and queued answers stay.
    void ClearRecords();

    // ---- Backend ----
    void RunModal(Form& f) override;
    int ShowMsgBox(const MsgBoxRequest& r) override;
    std::optional<std::string> ShowSaveFile(const SaveFileRequest& r) override;
    std::optional<PrintDialogAnswer> ShowPrintDialog(const PrintDialogRequest& r) override;
    ScreenSize Screen() const override { return screen_; }
    void ProgramEnding(int code) override { ended_ = code; }
    void WaitForEvents(double seconds) override { waits_.push_back(seconds); }
    void FormShown(Form& f, bool modal) override;
    void FormUnloaded(Form& f) override;

    [[noreturn]] void Fail(const std::string& text);

private:
    struct QueuedAnswer {
        int answer;
        std::string expect;
    };
    std::map<std::string, std::deque<std::function<void(Form&)>>> drivers_;
    std::deque<QueuedAnswer> answers_;
    std::deque<std::optional<std::string>> saveAnswers_;
    std::vector<BoxRecord> boxes_;
    std::vector<SaveFileRequest> saveRequests_;
    std::deque<std::optional<PrintDialogAnswer>> printAnswers_;
    std::vector<PrintDialogRequest> printRequests_;
    std::vector<std::string> failures_;
    std::vector<std::string> log_;
    std::vector<double> waits_;
    ScreenSize screen_{1920, 1080};
    bool autoOk_ = false;
    std::optional<int> ended_;
};

// Installs a fresh headless backend and resets the runtime (every form
// unloaded without events and put back to its design). Answers the backend.
Headless& Install();

}  // namespace forms::headless
