/*
 * Passes the progress of long work to one display shared by the whole program, made on first use.
 */
#include "platform/forms/progress.h"

#include <utility>

#include "platform/forms/runtime.h"

namespace forms {
namespace {
ProgressDisplay& Display() {
    static ProgressDisplay display;
    return display;
}
}  // namespace

ProgressDisplay SetProgressDisplay(ProgressDisplay display) { return std::exchange(Display(), std::move(display)); }

Progress::Progress(const std::string& label, int total) {
    if (!Display().begin) return;
    Display().begin(label, total);
    shown_ = true;
}

Progress::~Progress() {
    // A Progress that began without a display never ends one, even if one was installed meanwhile.
    if (shown_ && Display().end) Display().end();
}

void Progress::Step(int done) {
    if (!shown_) return;
    if (Display().step) Display().step(done);
    DoEvents();
}

}  // namespace forms
