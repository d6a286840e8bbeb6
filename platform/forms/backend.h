#pragma once
// The backend of the form runtime. The core holds every property and fires
// every event; a backend shows the forms somewhere (real windows, or nowhere
// for tests). The core tells it what changed; it reads the new state back
// from the core, and it feeds the user's input back through forms::user
// (input.h), which fires the same events a test driver fires.
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/types.h"

namespace forms {

class Spread;

// What changed on a form or control.
// clang-format off
enum class Prop {
    Caption, Text, Geometry, Visible, Enabled, Font, ForeColor, BackColor, Tag,
    Value, List, ListIndex, Locked, MaxLength, Alignment, PasswordChar, BorderStyle,
    Appearance, Style, ControlBox, TopMost, WindowState, KeyPreview, Tabs, SelectedTab,
    ZOrder, MousePointer, Drawing, Container, TabStop, TabIndex, Selection, Format,
    MultiLine, AutoRedraw,
};
// clang-format on

// What changed in a grid. Cell: (col,row); Row: row; Column: col; Sheet: the
// sheet-wide look; Size: MaxRows/MaxCols or rows moved; Active: the active
// cell; Selection: the selected rows.
enum class GridPart { Cell, Row, Column, Sheet, Size, Active, Selection };

// A message box as the code asked for it.
struct MsgBoxRequest {
    std::string prompt;
    int buttons = 0;        // vbOKOnly .. vbRetryCancel (low 4 bits of the flags)
    int icon = 0;           // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
    int defaultButton = 0;  // 0, vbDefaultButton2, vbDefaultButton3
    std::string title;      // the title shown: the program's title when the code gave none
    int flags = 0;          // the whole flags argument
};

struct FileFilter {
    std::string description;
    std::string pattern;  // e.g. "*.xls"; several patterns separated by ";"
};

struct SaveFileRequest {
    std::string fileName;  // proposed file name (may be empty)
    std::string initialDir;
    std::string title;       // dialog title
    std::string defaultExt;  // e.g. "xls" or "*.xls"
    std::vector<FileFilter> filters;
    int filterIndex = 1;  // 1-based
    bool overwritePrompt = false;
    Form* owner = nullptr;
};

// The print dialog (print: which printer and how many copies) and the printer
// set-up dialog (which printer is the current one).
struct PrintDialogRequest {
    std::string title;
    std::vector<std::string> printers;  // device names in their order
    int current = 0;                    // index of the printer proposed
    bool setup = false;                 // the set-up dialog: no copies
    Form* owner = nullptr;
};
struct PrintDialogAnswer {
    int printer = 0;  // index into the request's printers
    int copies = 1;
};

struct ScreenSize {
    int widthPixels = 1920;
    int heightPixels = 1080;
};

class Backend {
public:
    virtual ~Backend() = default;

    // ---- mirror: the core reports; the backend reads the state back ----
    virtual void FormLoaded(Form&) {}
    virtual void FormUnloaded(Form&) {}
    // The form object is being destroyed (its controls are already gone):
    // nothing kept for it may be used again.
    virtual void FormDestroyed(Form&) {}
    virtual void FormShown(Form&, bool /*modal*/) {}
    virtual void FormHidden(Form&) {}
    virtual void FormActivated(Form&) {}
    virtual void FormChanged(Form&, Prop) {}
    virtual void ControlChanged(Control&, Prop) {}
    virtual void GridChanged(Spread&, GridPart, int /*col*/, int /*row*/) {}
    virtual void FocusChanged(Form&, Control*) {}
    // Refresh: repaint now.
    virtual void Repaint(Form&, Control*) {}
    virtual void ScreenPointerChanged(int) {}
    virtual void ClipboardChanged(const std::string&) {}
    // An event source was added or removed (Runtime::EventSources).
    virtual void EventSourcesChanged() {}

    // ---- services ----
    // Runs a nested event loop (or, headless, the test's driver) for a form
    // shown modally; returns once the form is unloaded or hidden.
    virtual void RunModal(Form&) = 0;
    // Shows a message box and answers vbOK .. vbNo.
    virtual int ShowMsgBox(const MsgBoxRequest&) = 0;
    // Shows the save-file dialog; the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ShowSaveFile(const SaveFileRequest&) = 0;
    // Shows the print or printer set-up dialog; nothing when cancelled.
    virtual std::optional<PrintDialogAnswer> ShowPrintDialog(const PrintDialogRequest&) { return std::nullopt; }
    // Handles pending window events (DoEvents): paints, the window system's
    // notices, timers; never the user's keys and clicks, which wait, in
    // order, until the program is back in its event loop.
    virtual void ProcessEvents() {}
    // Waits, blocked, up to `seconds` for window events and handles the ones
    // that came, the user's input left waiting as above (WaitEvents); a
    // backend without windows returns at once.
    virtual void WaitForEvents(double /*seconds*/) {}
    // A key was queued with PostKey; the backend arranges for
    // forms::user::DrainPosted() to run once the current handler returned.
    virtual void InputPosted() {}
    virtual ScreenSize Screen() const { return {}; }
    // End of the program (the End statement).
    virtual void ProgramEnding(int /*code*/) {}
};

}  // namespace forms
