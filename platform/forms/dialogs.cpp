/*
 * Passes save and print requests to the runtime's backend and checks the answers, with an empty
 * optional meaning there is no usable one. It also splits filter text into the pairs from which a
 * missing file extension can be taken.
 */
#include "platform/forms/dialogs.h"

#include "platform/forms/runtime.h"

namespace forms {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "xls" from "*.xls", ".xls" or "xls"; empty for a pattern without a fixed
// extension ("*.*", "*").
std::string ExtensionOf(const std::string& pattern) {
    std::string p = Trim(pattern);
    // Only the first of several patterns counts: "*.xls;*.csv" gives "xls".
    size_t semi = p.find(';');
    if (semi != std::string::npos) p = p.substr(0, semi);
    size_t dot = p.rfind('.');
    std::string ext = dot == std::string::npos ? p : p.substr(dot + 1);
    // "*.*" leaves "*" after the dot, which names no fixed extension.
    if (ext.find_first_of("*?") != std::string::npos) return {};
    if (dot == std::string::npos && p.find('*') != std::string::npos) return {};
    return ext;
}

}  // namespace

std::vector<FileFilter> ParseFilters(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FileFilter> out;
    // Parts are taken in twos and a leftover last one is dropped, so "Excel|*.xls|All" gives one
    // filter and an empty text gives none.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({Trim(parts[i]), Trim(parts[i + 1])});
    return out;
}

std::optional<SaveFileResult> SaveFileDialog(const SaveFileRequest& request) {
    auto answer = Runtime::Get().backend().ShowSaveFile(request);
    if (!answer || answer->empty()) return std::nullopt;
    std::string path = *answer;
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return std::nullopt;
    // An empty defaultExt turns completion off, even when the filter has an extension. A name with
    // a dot anywhere stays as typed.
    if (!request.defaultExt.empty() && name.find('.') == std::string::npos) {
        std::string ext;
        // filterIndex counts from 1; 0 or a number past the list falls back to defaultExt.
        int i = request.filterIndex - 1;
        if (i >= 0 && i < static_cast<int>(request.filters.size()))
            ext = ExtensionOf(request.filters[static_cast<size_t>(i)].pattern);
        if (ext.empty()) ext = ExtensionOf(request.defaultExt);
        if (!ext.empty()) {
            // Both strings grow together, so the name stays the last part of the path.
            path += "." + ext;
            name += "." + ext;
        }
    }
    return SaveFileResult{path, name};
}

std::optional<PrintDialogAnswer> PrintDialog(const PrintDialogRequest& request) {
    if (request.printers.empty()) return std::nullopt;
    auto answer = Runtime::Get().backend().ShowPrintDialog(request);
    // The answer's printer is an index into request.printers, so one outside the list is treated
    // as no answer.
    if (!answer || answer->printer < 0 || answer->printer >= static_cast<int>(request.printers.size()))
        return std::nullopt;
    if (answer->copies < 1) answer->copies = 1;
    return answer;
}

}  // namespace forms
