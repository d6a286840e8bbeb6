#include "pos/foundation/save_file_dialog.h"

#include "platform/forms/dialogs.h"
#include "platform/text/cp949.h"
#include "platform/vb/strings.h"

namespace {

// The text of a buffer up to its first NUL.
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

// The text followed by NULs up to the buffer's size in code-page bytes;
// nothing when it does not fit with its closing NUL.
bool FillBuffer(const std::string& text, std::string& buffer) {
    const size_t bytes = text::Cp949Length(text);
    if (bytes >= static_cast<size_t>(kSaveFileBufferBytes)) return false;
    buffer = text + std::string(kSaveFileBufferBytes - bytes, '\0');
    return true;
}

}  // namespace

bool SaveFileDialog(std::string& FileName, std::string& FileTitle, bool OverwritePrompt, const std::string& Filter,
                    long FilterIndex, const std::string& InitDir, const std::string& DialogTitle,
                    const std::string& DefExt, forms::Form* Owner, long Flags) {
    forms::SaveFileRequest request;
    // Every ':' and '|' separates: description, pattern, description, ...
    const std::vector<std::string> parts = vb::Split(vb::Replace(Filter, ":", "|"), "|");
    // A pattern is written with a blank after the separator (" *.xls"); the
    // dialog gets it without.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) request.filters.push_back({parts[i], vb::Trim(parts[i + 1])});
    request.filterIndex = static_cast<int>(FilterIndex);
    request.fileName = UpToNul(FileName);
    request.initialDir = InitDir;
    request.title = DialogTitle;
    request.defaultExt = DefExt;
    request.owner = Owner;
    long flags = (Flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) | OFN_HIDEREADONLY;
    if (OverwritePrompt) flags |= OFN_OVERWRITEPROMPT;
    request.overwritePrompt = (flags & OFN_OVERWRITEPROMPT) != 0;

    std::string path, title;
    const auto chosen = forms::SaveFileDialog(request);
    if (chosen && FillBuffer(chosen->path, path) && FillBuffer(chosen->title, title)) {
        FileName = path;
        FileTitle = title;
        return true;
    }
    FileName.clear();
    FileTitle.clear();
    return false;
}
