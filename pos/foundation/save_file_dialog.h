#pragma once
// The save-file dialog of the report exports.
#include <string>

namespace forms {
class Form;
}

// Dialog flags the callers pass.
constexpr long OFN_OVERWRITEPROMPT = 0x2;
constexpr long OFN_HIDEREADONLY = 0x4;
constexpr long OFN_ENABLEHOOK = 0x20;
constexpr long OFN_ENABLETEMPLATE = 0x40;
constexpr long OFN_LONGNAMES = 0x200000;
constexpr long OFN_EXPLORER = 0x80000;

// Size of the file-name and file-title buffers, in code-page bytes.
constexpr long kSaveFileBufferBytes = 1024;

// Shows the save-file dialog. Filter is "description|pattern|..." where ':'
// separates like '|' ("Excel Format (*.xls)| *.xls"). FileName and FileTitle
// propose a name (up to their first NUL) and receive the chosen path and the
// file name without its folder, each followed by NUL characters so that it
// fills the 1024-byte buffer of the dialog (the callers find the end at the
// first NUL). True when the user chose a file; on cancel (or a path too long
// for the buffer) both become "" and the result is false. Owner may be null.
bool SaveFileDialog(std::string& FileName, std::string& FileTitle, bool OverwritePrompt, const std::string& Filter,
                    long FilterIndex, const std::string& InitDir, const std::string& DialogTitle,
                    const std::string& DefExt, forms::Form* Owner, long Flags);
