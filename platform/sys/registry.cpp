/*
 * Stores registry keys and values as a flat list of text lines in one file. Registry itself holds
 * only the path: its calls check the key, load a RegDocument, find the key's header line and work
 * on the lines below it, and a change then saves the whole list. ParseLine sorts the lines read
 * from disk as well as those built here, so a new value is understood by the same rules as a
 * loaded one. Line indices pass from FindKey or AddKey to the value methods, and adding or erasing
 * a line shifts those behind it.
 */
#include "platform/sys/registry.h"

#include "platform/sys/config.h"
#include "platform/sys/files.h"

#include <cstdio>
#include <vector>

namespace sys {

using detail::EqualsNoCase;
using detail::TrimBlanks;

namespace {

// Save compares the first line with this exact text; with other wording here, files written before
// would get a second heading above the old one.
constexpr const char* kHeader = "; Registry of the current user (HKEY_CURRENT_USER) for Moriq_POS. UTF-8.";

// Writes the form Unquote reads back, on one line: a line feed becomes \x0A. Bytes are taken as
// unsigned, since as negative chars the UTF-8 bytes from 0x80 up would pass the < 0x20 test and be
// escaped.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses a quoted text starting at s[pos] == '"'; leaves pos after the closing quote.
std::optional<std::string> Unquote(std::string_view s, size_t& pos) {
    if (pos >= s.size() || s[pos] != '"') return std::nullopt;
    std::string out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            // pos moves only on success, so the caller can tell from it whether text follows the
            // closing quote.
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the escaped character; a backslash at the very end has none, and the text is
        // refused.
        if (++i >= s.size()) return std::nullopt;
        if (s[i] == 'x') {
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // For \x1F, hi is 1 and lo is 15, giving 31. The loop then skips both digits.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return std::nullopt;
}

// Only raw is written back to disk; the other fields are what ParseLine read out of it. A line is
// therefore changed by parsing a new raw text, not by setting fields.
struct RegLine {
    enum Kind { Other, KeyHeader, Value } kind = Other;
    std::string raw;
    std::string key;   // KeyHeader: the key path
    std::string name;  // Value: the value name ("" = default value)
    RegValue value;    // Value
};

RegLine ParseLine(std::string raw) {
    RegLine line;
    // The move comes first because t is a view into line.raw.
    line.raw = std::move(raw);
    std::string_view t = TrimBlanks(line.raw);
    // The closing bracket must be the line's last character, so a path may itself hold one:
    // "[a]b]" names the key "a]b".
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        line.kind = RegLine::KeyHeader;
        line.key = TrimBlanks(t.substr(1, t.size() - 2));
        return line;
    }
    size_t pos = 0;
    std::string name;
    if (!t.empty() && t[0] == '@') {
        pos = 1;
    } else {
        // Blank lines and comments do not start with a quote, so they fail here and stay Other.
        auto n = Unquote(t, pos);
        if (!n) return line;
        name = std::move(*n);
    }
    while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) ++pos;
    if (pos >= t.size() || t[pos] != '=') return line;
    std::string_view data = TrimBlanks(t.substr(pos + 1));

    line.kind = RegLine::Value;
    line.name = std::move(name);
    size_t dpos = 0;
    // The closing quote must end the data. Text after it, as in "a" x, makes the value
    // RegType::Other instead.
    if (auto text = Unquote(data, dpos); text && dpos == data.size()) {
        line.value = RegValue{RegType::String, std::move(*text), 0};
        return line;
    }
    // 14 is the 6 characters of "dword:" plus exactly 8 hex digits, which fill 32 bits without
    // overflow: dword:0000001f gives 1 * 16 + 15 = 31. Other lengths fall through to
    // RegType::Other.
    if (data.size() == 14 && EqualsNoCase(data.substr(0, 6), "dword:")) {
        std::uint32_t v = 0;
        bool ok = true;
        for (char c : data.substr(6)) {
            int d = HexDigit(c);
            if (d < 0) ok = false;
            v = v * 16 + static_cast<std::uint32_t>(d < 0 ? 0 : d);
        }
        if (ok) {
            line.value = RegValue{RegType::Dword, {}, v};
            return line;
        }
    }
    // The line keeps kind Value although its data is not understood, so it can still be found by
    // name, replaced or deleted.
    line.value = RegValue{RegType::Other, std::string(data), 0};
    return line;
}

// A line break in the path would split the header line in the file. Bytes from 0x80 up pass, so
// UTF-8 paths are allowed.
bool ValidKey(std::string_view key) {
    if (TrimBlanks(key).empty()) return false;
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// ParseLine turns '@' back into the empty name, so default values are found by searching for "".
std::string NameText(std::string_view name) { return name.empty() ? "@" : Quote(name); }

class RegDocument {
public:
    // Missing file: an empty document. Unreadable: nullopt.
    static std::optional<RegDocument> Load(const std::filesystem::path& file) {
        std::string bytes;
        if (detail::ReadWholeFile(file, bytes) == detail::ReadResult::Failed) return std::nullopt;
        RegDocument doc;
        for (std::string& raw : detail::SplitLines(bytes)) doc.lines_.push_back(ParseLine(std::move(raw)));
        return doc;
    }

    bool Save(const std::filesystem::path& file) const {
        std::string out;
        // The heading goes only into the output, not into lines_; after the next load it is the
        // first line and is not added again.
        if (lines_.empty() || lines_.front().raw != kHeader) out += std::string(kHeader) + "\n";
        for (const RegLine& l : lines_) out += l.raw + "\n";
        return detail::WriteFileAtomically(file, out, /*createFolders=*/true);
    }

    // Index of the key's header line (the first one), or npos.
    size_t FindKey(std::string_view key) const {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].kind == RegLine::KeyHeader && EqualsNoCase(lines_[i].key, key)) return i;
        return npos;
    }

    bool KeyOrBelowExists(std::string_view key) const {
        for (const RegLine& l : lines_) {
            if (l.kind != RegLine::KeyHeader) continue;
            if (EqualsNoCase(l.key, key)) return true;
            // For key "Software" (8 characters) the character at index 8 must be a backslash:
            // "Software\App" counts, "SoftwareX" does not. The length test comes first to keep
            // that index in range. Parents need this test because AddKey writes no header lines
            // for them.
            if (l.key.size() > key.size() && l.key[key.size()] == '\\' &&
                EqualsNoCase(std::string_view(l.key).substr(0, key.size()), key))
                return true;
        }
        return false;
    }

    // Index of the value line in the key starting at header, or npos.
    size_t FindValue(size_t header, std::string_view name) const {
        // The search ends at the next header line, so a value of the same name under another key
        // is not taken.
        for (size_t i = header + 1; i < lines_.size() && lines_[i].kind != RegLine::KeyHeader; ++i)
            if (lines_[i].kind == RegLine::Value && EqualsNoCase(lines_[i].name, name)) return i;
        return npos;
    }

    size_t AddKey(std::string_view key) {
        if (size_t at = FindKey(key); at != npos) return at;
        // Sets a blank line between the new key and what stands above it, unless the file is empty
        // or already ends with one.
        if (!lines_.empty() && !TrimBlanks(lines_.back().raw).empty()) lines_.push_back(ParseLine(""));
        lines_.push_back(ParseLine("[" + std::string(key) + "]"));
        return lines_.size() - 1;
    }

    void SetValue(size_t header, std::string_view name, const std::string& data) {
        std::string raw = NameText(name) + "=" + data;
        if (size_t at = FindValue(header, name); at != npos) {
            // Keep the name as it was first written.
            raw = NameText(lines_[at].name) + "=" + data;
            // Parsing the new text keeps raw and the parsed fields in step.
            lines_[at] = ParseLine(std::move(raw));
            return;
        }
        // After the key's last line that is not blank.
        size_t insertAt = header + 1;
        // With the header at 4, values at 5 and 6 and a blank at 7, insertAt ends as 7, so the
        // blank still parts this key from the next.
        for (size_t i = header + 1; i < lines_.size() && lines_[i].kind != RegLine::KeyHeader; ++i)
            if (!TrimBlanks(lines_[i].raw).empty()) insertAt = i + 1;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), ParseLine(std::move(raw)));
    }

    const RegLine& At(size_t i) const { return lines_[i]; }
    void Erase(size_t i) { lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i)); }

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    std::vector<RegLine> lines_;
};

}  // namespace

Registry::Registry(std::filesystem::path file) : file_(std::move(file)) {}

Registry Registry::CurrentUser() { return Registry(RegistryFile()); }

bool Registry::KeyExists(std::string_view key) const {
    if (!ValidKey(key)) return false;
    auto doc = RegDocument::Load(file_);
    // An unreadable file answers false, just as a missing key does. Unlike Read, this also accepts
    // a key that exists only as part of a deeper path.
    return doc && doc->KeyOrBelowExists(key);
}

std::optional<RegValue> Registry::Read(std::string_view key, std::string_view name) const {
    if (!ValidKey(key)) return std::nullopt;
    auto doc = RegDocument::Load(file_);
    if (!doc) return std::nullopt;
    size_t header = doc->FindKey(key);
    if (header == RegDocument::npos) return std::nullopt;
    size_t at = doc->FindValue(header, name);
    if (at == RegDocument::npos) return std::nullopt;
    return doc->At(at).value;
}

bool Registry::CreateKey(std::string_view key) {
    if (!ValidKey(key)) return false;
    auto doc = RegDocument::Load(file_);
    if (!doc) return false;
    // An existing key is a success without rewriting the file.
    if (doc->FindKey(key) != RegDocument::npos) return true;
    doc->AddKey(key);
    return doc->Save(file_);
}

// data must already be in file form, quoted or as dword text, because it is put behind the '='
// unchanged.
bool Registry::Write(std::string_view key, std::string_view name, const std::string& data) {
    if (!ValidKey(key)) return false;
    auto doc = RegDocument::Load(file_);
    if (!doc) return false;
    // AddKey supplies the header index for new and existing keys alike, and SetValue inserts only
    // below it, so the index stays right.
    size_t header = doc->AddKey(key);
    doc->SetValue(header, name, data);
    return doc->Save(file_);
}

bool Registry::WriteString(std::string_view key, std::string_view name, std::string_view text) {
    return Write(key, name, Quote(text));
}

bool Registry::WriteDword(std::string_view key, std::string_view name, std::uint32_t value) {
    char buf[16];
    // Eight padded digits are what ParseLine asks for: 3 becomes dword:00000003. That is 14
    // characters plus the NUL, which fits buf.
    std::snprintf(buf, sizeof buf, "dword:%08x", value);
    return Write(key, name, buf);
}

bool Registry::DeleteValue(std::string_view key, std::string_view name) {
    if (!ValidKey(key)) return false;
    auto doc = RegDocument::Load(file_);
    if (!doc) return false;
    size_t header = doc->FindKey(key);
    if (header == RegDocument::npos) return false;
    size_t at = doc->FindValue(header, name);
    if (at == RegDocument::npos) return false;
    // Only the value's line goes; the key's header stays even when no value is left under it.
    doc->Erase(at);
    return doc->Save(file_);
}

}  // namespace sys
