#pragma once
// Message boxes. Every box goes through the backend: the headless backend
// records it and answers from the test's queue; a window backend shows it.
#include <string>

namespace forms {

// Buttons.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons.
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button.
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;
// Answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Shows a box and answers the button pressed. A box without a title of its
// own (title empty) shows the program's title, AppTitle().
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = "");

// Whether `answer` is one of the buttons of a box with these flags.
bool IsAnswerOf(int buttons, int answer);

}  // namespace forms
