/*
 * Looks up and sets single values in an INI file held in code page 949. Each call loads the whole
 * file into a Document, whose lines pair the bytes from disk with their decoded text. Searching
 * works on the text and saving joins the bytes, so untouched lines go back without being
 * converted. The section has to be found first, because the key search starts from its header's
 * index. A write changes only the Document in memory until its last step replaces the file, so
 * giving up earlier leaves the disk alone.
 */
#include "platform/sys/profile.h"

#include "platform/sys/files.h"
#include "platform/text/cp949.h"

#include <optional>
#include <vector>

namespace sys {

using detail::EqualsNoCase;
using detail::TrimBlanks;

namespace {

// One line of the file: its bytes as they are on disk (without the line end) and,
// when they decode, the UTF-8 text used to recognise sections and keys. A line that
// does not decode is kept as it is and never matches.
struct Line {
    std::string raw;
    std::optional<std::string> text;
};

std::optional<std::string> Decode(std::string_view cp949) {
    try {
        return text::FromCp949(cp949);
    } catch (const text::EncodingError&) {
        return std::nullopt;
    }
}

std::optional<std::string> Encode(std::string_view utf8) {
    try {
        return text::ToCp949(utf8);
    } catch (const text::EncodingError&) {
        return std::nullopt;
    }
}

// Section name of a "[name]" line.
std::optional<std::string_view> SectionOf(const Line& line) {
    // A line that did not decode neither opens nor closes a section, so a section runs on past it.
    if (!line.text) return std::nullopt;
    std::string_view t = TrimBlanks(*line.text);
    if (t.empty() || t[0] != '[') return std::nullopt;
    size_t close = t.find(']');
    // The name ends at the first ']' and a missing one is tolerated: "[Grid] x" has close = 5 and
    // gives the 4 characters "Grid", and "[Grid" gives the same.
    std::string_view name = close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1);
    return TrimBlanks(name);
}

// Both are views into the Line's decoded text and hold only until that line is changed or moved.
struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Key and value of a "key=value" line (comments and other lines give nullopt).
std::optional<KeyLine> KeyOf(const Line& line) {
    if (!line.text) return std::nullopt;
    std::string_view t = TrimBlanks(*line.text);
    if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
    // The first '=' divides the line, so "a=b=c" gives key "a" and value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view key = TrimBlanks(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return KeyLine{key, TrimBlanks(t.substr(eq + 1))};
}

class Document {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    static std::optional<Document> Load(const std::filesystem::path& file) {
        std::string bytes;
        // A missing file is not Failed: it goes on as a Document without lines, which is what lets
        // a write create the file.
        if (detail::ReadWholeFile(file, bytes) == detail::ReadResult::Failed) return std::nullopt;
        Document doc;
        for (std::string& raw : detail::SplitLines(bytes)) {
            Line line;
            // Decoding comes before the move, which takes the bytes out of raw.
            line.text = Decode(raw);
            line.raw = std::move(raw);
            doc.lines.push_back(std::move(line));
        }
        return doc;
    }

    size_t FindSection(std::string_view section) const {
        for (size_t i = 0; i < lines.size(); ++i) {
            auto name = SectionOf(lines[i]);
            if (name && EqualsNoCase(*name, section)) return i;
        }
        return npos;
    }

    // End of the section starting at header: the index of the next section's line.
    size_t SectionEnd(size_t header) const {
        size_t i = header + 1;
        while (i < lines.size() && !SectionOf(lines[i])) ++i;
        return i;
    }

    // header must be a real index. With npos, header + 1 wraps to 0 and the search would run over
    // the lines above the first section.
    size_t FindKey(size_t header, std::string_view key) const {
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
            auto kv = KeyOf(lines[i]);
            if (kv && EqualsNoCase(kv->key, key)) return i;
        }
        return npos;
    }

    std::string Bytes() const {
        std::string out;
        for (const Line& l : lines) {
            out += l.raw;
            out += "\r\n";
        }
        return out;
    }

    std::vector<Line> lines;
};

// Cuts CP949 bytes to at most limit bytes without splitting a double-byte character
// (a lead byte is 0x81 or above).
std::string_view CutCp949(std::string_view bytes, size_t limit) {
    // With limit 5 and three double-byte characters, i goes 0, 2, 4 and stops, since 4 + 2 is over
    // 5; 4 bytes remain. A lead byte without its second byte at the end is dropped too.
    size_t i = 0;
    while (i < bytes.size()) {
        size_t width = static_cast<unsigned char>(bytes[i]) >= 0x81 ? 2 : 1;
        if (i + width > limit || i + width > bytes.size()) break;
        i += width;
    }
    return bytes.substr(0, i);
}

// The limit counts code page 949 bytes, so the text is converted, cut there and converted back.
// For maxLength 6 the limit is 5: three Hangul syllables (9 bytes in UTF-8, 6 in CP949) are cut to
// two.
std::string CutToLength(std::string_view utf8, int maxLength) {
    if (maxLength < 1) return {};
    size_t limit = static_cast<size_t>(maxLength) - 1;
    if (utf8.size() <= limit) return std::string(utf8);  // CP949 is never longer than UTF-8
    auto cp949 = Encode(utf8);
    if (!cp949) {
        // A character without a CP949 form: count characters instead.
        size_t i = 0, count = 0;
        while (i < utf8.size() && count < limit) {
            unsigned char c = static_cast<unsigned char>(utf8[i]);
            size_t width = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            i += width;
            ++count;
        }
        // The width comes from the lead byte alone, so i can pass the end when the last character
        // is incomplete; min keeps it inside the text.
        return std::string(utf8.substr(0, std::min(i, utf8.size())));
    }
    auto back = Decode(CutCp949(*cp949, limit));
    return back ? *back : std::string();
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    int maxLength, const std::filesystem::path& file) {
    // The default passes through the same cut as a found value, but loses only its trailing
    // spaces: leading ones and quotes stay.
    auto fallback = [&] {
        std::string_view d = defaultValue;
        while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
        return CutToLength(d, maxLength);
    };
    auto doc = Document::Load(file);
    if (!doc) return fallback();
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    size_t header = doc->FindSection(section);
    if (header == Document::npos) return fallback();
    size_t at = doc->FindKey(header, key);
    if (at == Document::npos) return fallback();
    // FindKey returned this line because KeyOf accepted it, so the result is there to dereference.
    // The view stays good until the return, as doc is not changed.
    std::string_view value = KeyOf(doc->lines[at])->value;
    // The length test keeps a lone quote from counting as both ends. Only one matching pair goes:
    // "'ab'" becomes ab, while a text with two different quotes stays whole.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return CutToLength(value, maxLength);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    // Each refused text would read back as something else: ']' ends the section name early, '='
    // ends the key early, a leading '[' or ';' turns the key line into a header or a comment, and
    // a line break starts another line.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos || key[0] == '[' ||
        key[0] == ';')
        return false;
    auto doc = Document::Load(file);
    // Going on after a failed load would replace the file's contents with the new lines alone.
    if (!doc) return false;

    // Fills both halves of a Line so that the new line can be searched like a loaded one; text
    // that code page 949 cannot hold gives nullopt and ends the write.
    auto makeLine = [](std::string_view utf8) -> std::optional<Line> {
        auto raw = Encode(utf8);
        if (!raw) return std::nullopt;
        return Line{std::move(*raw), std::string(utf8)};
    };

    size_t header = doc->FindSection(section);
    if (header == Document::npos) {
        auto sectionLine = makeLine("[" + std::string(section) + "]");
        auto keyLine = makeLine(std::string(key) + "=" + std::string(value));
        if (!sectionLine || !keyLine) return false;
        doc->lines.push_back(std::move(*sectionLine));
        doc->lines.push_back(std::move(*keyLine));
    } else if (size_t at = doc->FindKey(header, key); at != Document::npos) {
        // Keep the key as it is spelled in the file.
        auto keyLine = makeLine(std::string(KeyOf(doc->lines[at])->key) + "=" + std::string(value));
        if (!keyLine) return false;
        doc->lines[at] = std::move(*keyLine);
    } else {
        auto keyLine = makeLine(std::string(key) + "=" + std::string(value));
        if (!keyLine) return false;
        // Blank lines that part this section from the next stay below the new key. With the header
        // at 0, a key at 1, a blank at 2 and the next header at 3, insertAt becomes 2. A section
        // without lines gets the key right under its header.
        size_t insertAt = header + 1;
        // The test looks at raw, so a line that did not decode still counts as filled.
        for (size_t i = header + 1, end = doc->SectionEnd(header); i < end; ++i)
            if (!TrimBlanks(doc->lines[i].raw).empty()) insertAt = i + 1;
        doc->lines.insert(doc->lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(*keyLine));
    }
    return detail::WriteFileAtomically(file, doc->Bytes(), /*createFolders=*/false);
}

}  // namespace sys
