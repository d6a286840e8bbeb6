#pragma once
// The save-file dialog.
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"

namespace forms {

struct SaveFileResult {
    std::string path;   // the chosen file, with its folder
    std::string title;  // the file name without its folder
};

// Shows the save-file dialog; nothing when the user cancelled. When the
// chosen name has no extension, the selected filter's extension (or the
// default extension) is added, as the system's dialog does.
std::optional<SaveFileResult> SaveFileDialog(const SaveFileRequest& request);

// Shows the print dialog (or, with request.setup, the printer set-up
// dialog); nothing when the user cancelled or there is no printer.
std::optional<PrintDialogAnswer> PrintDialog(const PrintDialogRequest& request);

// Splits a filter text "Description|pattern|Description|pattern".
std::vector<FileFilter> ParseFilters(const std::string& text);

}  // namespace forms
