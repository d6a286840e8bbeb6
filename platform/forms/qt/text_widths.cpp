/*
 * Keeps the pixel widths of texts in two layers. MeasuredRows takes one walk down a column: Begin,
 * then a Next or SkipEmpty per row, then End. Next compares the text with the same row of the walk
 * before and asks TextWidths::Of only when text or font differs. Of probes the font's hash table
 * and, on a miss, measures the text and adds it. One count runs over all fonts; passing its limit
 * empties the tables but keeps the InFont objects, so references and the font pointers in rows
 * stay valid.
 */
#include "platform/forms/qt/text_widths.h"

#include <algorithm>
#include <functional>

#include <QString>

#include "platform/forms/qt/convert.h"

namespace formsqt {

TextWidths::InFont::InFont(const forms::Font& font) : font_(font), metrics_(ToQFont(font)) {}

// Linear probing ends at a match or at a free slot, which exists because Add keeps at least half
// the table free. Entries are not removed singly, so a free slot proves the text is absent.
const TextWidths::InFont::Slot* TextWidths::InFont::Find(std::string_view text, std::uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.length == kFree) return nullptr;
        if (s.hash == hash && s.length == text.size() && std::string_view(texts_).substr(s.at, s.length) == text)
            return &s;
    }
}

void TextWidths::InFont::Add(std::string_view text, std::uint64_t hash, int width) {
    // At most half the slots in use: probes stay short.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].length != kFree) i = (i + 1) & mask;
    slots_[i] = {hash, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size()), width};
    texts_.append(text);
    ++count_;
}

void TextWidths::InFont::Grow() {
    // The first growth gives 1024 slots. They hold 512 texts; for the 513th, 513 * 2 exceeds 1024
    // and the table doubles. The size must stay a power of two for the mask to work.
    std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.length == kFree) continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].length != kFree) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void TextWidths::InFont::Clear() {
    slots_.clear();
    texts_.clear();
    count_ = 0;
}

TextWidths::InFont& TextWidths::In(const forms::Font& font) {
    if (last_ && last_->Font() == font) return *last_;
    for (const auto& f : fonts_)
        if (f->Font() == font) return *(last_ = f.get());
    fonts_.push_back(std::make_unique<InFont>(font));
    return *(last_ = fonts_.back().get());
}

int TextWidths::Of(InFont& in, std::string_view text) {
    ++lookedUp_;
    const std::uint64_t hash = std::hash<std::string_view>{}(text);
    if (const InFont::Slot* s = in.Find(text, hash)) return s->width;
    if (++count_ > kMaxTexts) {
        for (const auto& f : fonts_) f->Clear();
        // Counts the text about to be added below.
        count_ = 1;
    }
    const int width = in.metrics_.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    in.Add(text, hash, width);
    return width;
}

void MeasuredRows::Begin() {
    nextTexts_.clear();
    nextRows_.clear();
    row_ = at_ = 0;
}

void MeasuredRows::Advance(const Row* last) {
    if (last) at_ += last->length;
    ++row_;
}

int MeasuredRows::Next(TextWidths& widths, TextWidths::InFont& in, std::string_view text) {
    const Row* last = Last();
    // Fonts compare by address, as In gives one InFont per font. A skipped row has a null font and
    // so matches no text.
    const bool same = last && last->font == &in && last->length == text.size() &&
                      std::string_view(texts_).substr(at_, last->length) == text;
    const int width = same ? last->width : widths.Of(in, text);
    Advance(last);
    nextTexts_.append(text);
    nextRows_.push_back({static_cast<std::uint32_t>(text.size()), &in, width});
    return width;
}

void MeasuredRows::SkipEmpty() {
    Advance(Last());
    nextRows_.push_back({});
}

void MeasuredRows::End() {
    // Rows past the walk's end keep what the walk before found there: a
    // column measured while its list is empty (its form loaded again) still
    // reads the rows the next search shows again from here.
    if (row_ < rows_.size()) {
        nextTexts_.append(texts_, at_);
        nextRows_.insert(nextRows_.end(), rows_.begin() + static_cast<std::ptrdiff_t>(row_), rows_.end());
    }
    texts_.swap(nextTexts_);
    rows_.swap(nextRows_);
}

TextWidths& Widths() {
    static auto* widths = new TextWidths;
    return *widths;
}

}  // namespace formsqt
