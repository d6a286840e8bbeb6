#pragma once
// Long work the user watches (an export or a print of many pages): a window
// backend shows how far it is once it has taken a second (Qt: a
// QProgressDialog), so the till is seen working; each step lets the screen
// catch up (DoEvents), which repaints and runs no user input.
//
//   forms::Progress progress("PDF 파일을 만들고 있습니다.", pages.size());
//   for (int page = 1; ...; ++page) { ...; progress.Step(page); }
//   // the display goes when `progress` goes
#include <functional>
#include <string>

namespace forms {

// What shows the progress: `begin` with the label and the number of steps,
// `step` with the steps done, `end` when the work is over. The window
// backend installs one; without one nothing shows (the headless forms).
struct ProgressDisplay {
    std::function<void(const std::string& label, int total)> begin;
    std::function<void(int done)> step;
    std::function<void()> end;
};
// Installs `display` (an empty one removes it); answers the one before.
ProgressDisplay SetProgressDisplay(ProgressDisplay display);

class Progress {
public:
    Progress(const std::string& label, int total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // `done` of the total steps are done.
    void Step(int done);

private:
    bool shown_ = false;
};

}  // namespace forms
