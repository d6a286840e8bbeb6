#pragma once
// While a modal window is open (a dialog shown modally, a message box), the
// X server may still give the keyboard to a window behind it: another program
// moved the focus there, and on a display without a window manager nothing
// keeps a dialog above the window it belongs to. Qt then drops every key
// typed there without a word, and the dialog may be hidden behind. The relay
// raises the modal window and hands the keyboard back to it.
//
//   InstallModalFocusRelay(backend);   // once; does nothing off X11
class QObject;

namespace formsqt {

void InstallModalFocusRelay(QObject* owner);

}  // namespace formsqt
