#include "pos/foundation/layout_file.h"

#include <limits>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/spread.h"
#include "platform/sys/config.h"
#include "platform/sys/private_files.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace {

// Longest value read for a width list, and for a single number.
constexpr int kWidthListChars = 1000;
constexpr int kValueChars = 10;

constexpr const char* kLayoutFileName = "Grid.ini";

// The layout file, ready to read: a missing one takes over the program
// folder's. Nothing is reported: without a file every value reads as empty.
std::filesystem::path LayoutFileToRead() {
    const std::filesystem::path file = GridIniFile();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return file;
    const std::filesystem::path earlier = sys::ProgramFolder() / kLayoutFileName;
    if (earlier == file || !std::filesystem::is_regular_file(earlier, ec)) return file;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::copy_file(earlier, file, std::filesystem::copy_options::skip_existing, ec);
    // A copy keeps the program folder's modes: the layouts are the user's alone.
    sys::KeepPrivate({file});
    return file;
}

// The layout file, ready to write: its folder exists.
std::filesystem::path LayoutFileToWrite() {
    const std::filesystem::path file = LayoutFileToRead();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return file;
}

// A value of the layout file with the NUL characters a fixed-size read may
// leave in it dropped; the profile reader cuts to maxChars - 1 bytes.
std::string ReadValue(const std::string& section, const std::string& key, int maxChars) {
    std::string value =
        sys::GetPrivateProfileString(vb::UCase(section), vb::UCase(key), "", maxChars + 1, LayoutFileToRead());
    std::erase(value, '\0');
    return value;
}

void WriteValue(const std::string& section, const std::string& key, const std::string& value) {
    // A failed write is not reported: the layout is only a convenience.
    sys::WritePrivateProfileString(vb::UCase(section), vb::UCase(key), value, LayoutFileToWrite());
}

// A stored width, when the part is a number.
bool ParseWidth(const std::string& part, double& width) {
    if (!vb::IsNumeric(part)) return false;
    try {
        width = vb::CDbl(part);
    } catch (const vb::Error&) {
        return false;  // too large for a number
    }
    return true;
}

}  // namespace

std::filesystem::path GridIniFile() { return sys::ConfigFolder() / kLayoutFileName; }

void GridColWidthLoad(const std::string& ScreenName, forms::Spread& Grid) {
    const std::vector<std::string> parts = vb::Split(ReadValue(ScreenName, Grid.Name(), kWidthListChars), ",");
    const int cols = Grid.MaxCols();
    std::vector<double> widths;
    if (static_cast<int>(parts.size()) == cols) {
        for (const std::string& part : parts) {
            double w = 0;
            if (!ParseWidth(part, w)) break;
            widths.push_back(w);
        }
    }
    if (static_cast<int>(widths.size()) != cols) {
        GridColWidthSave(ScreenName, Grid);
        return;
    }
    for (int k = 1; k <= cols; ++k) {
        const double w = widths[static_cast<size_t>(k - 1)];
        Grid.SetColWidth(k, w == 0 ? 10 : w);
    }
}

void GridColWidthSave(const std::string& ScreenName, forms::Spread& Grid) {
    if (Grid.MaxCols() < 1) return;  // nothing to keep
    std::vector<std::string> widths;
    for (int k = 1; k <= Grid.MaxCols(); ++k) widths.push_back(vb::CStr(Grid.ColWidth(k)));
    WriteValue(ScreenName, Grid.Name(), vb::Join(widths, ","));
}

void FormGridColWidthSave(forms::Form& Screen) {
    for (forms::Control* c : Screen.Controls())
        if (auto* grid = c->As<forms::Spread>()) GridColWidthSave(Screen.Name(), *grid);
}

std::int32_t GridIniValueGet(const std::string& Section, const std::string& Key, std::int32_t Default) {
    const std::string value = ReadValue(Section, Key, kValueChars);
    if (vb::Trim(value).empty()) {
        GridIniValueSet(Section, Key, Default);
        return Default;
    }
    double number = 0;
    try {
        number = vb::Val(value);
    } catch (const vb::Error&) {
        return Default;  // beyond any number
    }
    if (number == 0) return Default;
    // Whole number, a half to the even neighbour; a value outside 32 bits is
    // not a position any screen could use.
    const double whole = vb::Round(number);
    if (!(whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
        return Default;
    return static_cast<std::int32_t>(whole);
}

void GridIniValueSet(const std::string& Section, const std::string& Key, std::int32_t Value) {
    WriteValue(Section, Key, std::to_string(Value));
}

void FormSizeSave(const std::string& ScreenName, std::int32_t Width, std::int32_t Height) {
    WriteValue(ScreenName, "SIZE", std::to_string(Width) + "," + std::to_string(Height));
}
