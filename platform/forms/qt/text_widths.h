#pragma once
// Widths of texts, each measured once per font. The lists show the same
// goods, names and dates search after search, and shaping a text is what
// measuring costs: a text measured before costs one look-up. A walk down a
// column finds its font once and asks it text after text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QFontMetrics>

#include "platform/forms/types.h"

namespace formsqt {

class TextWidths {
public:
    // The widths of texts in one font.
    class InFont {
    public:
        explicit InFont(const forms::Font& font);
        const forms::Font& Font() const { return font_; }

    private:
        friend class TextWidths;
        // One text measured: where its bytes lie in `texts_`, its hash and
        // its width. Kept in an open table of a power-of-two size, probed
        // from the hash on: a look-up reads one slot and the text, which
        // lie in the order they were measured (the rows' order).
        struct Slot {
            std::uint64_t hash = 0;
            std::uint32_t at = 0, length = kFree;
            int width = 0;
        };
        static constexpr std::uint32_t kFree = UINT32_MAX;
        const Slot* Find(std::string_view text, std::uint64_t hash) const;
        void Add(std::string_view text, std::uint64_t hash, int width);
        void Clear();
        void Grow();

        forms::Font font_;
        QFontMetrics metrics_;
        std::vector<Slot> slots_;
        std::string texts_;
        std::size_t count_ = 0;
    };

    // The widths in `font`; the reference stays valid to the program's end.
    InFont& In(const forms::Font& font);
    // The width of `text` in pixels, shown in `in`'s font.
    int Of(InFont& in, std::string_view text);
    // Texts asked of Of so far (for the tests: a walk that reads its rows
    // from the last one asks none).
    long LookedUp() const { return lookedUp_; }

private:
    long lookedUp_ = 0;
    // Every width is forgotten when they grow past this many.
    static constexpr std::size_t kMaxTexts = 100000;
    // A program shows a handful of fonts: each is kept with its widths.
    std::vector<std::unique_ptr<InFont>> fonts_;
    InFont* last_ = nullptr;
    std::size_t count_ = 0;
};

// What the last measure of one column found row by row: each row's text,
// the font it was measured in and its width. A column measured again after
// a change of some of its texts, or after a search that shows the same rows
// again, reads most rows from here in the order it walks them, without a
// look-up among every text measured.
class MeasuredRows {
public:
    // A walk down the column starts at its first row.
    void Begin();
    // The width of the next row's text `text`, shown in `in`'s font.
    int Next(TextWidths& widths, TextWidths::InFont& in, std::string_view text);
    // The next row shows nothing.
    void SkipEmpty();
    // The walk is over: it is what the next walk compares with, and the
    // last walk's rows past its end after it.
    void End();

private:
    struct Row {
        std::uint32_t length = 0;
        const TextWidths::InFont* font = nullptr;
        int width = 0;
    };
    // The row the walk is at, in the last walk's rows.
    const Row* Last() const { return row_ < rows_.size() ? &rows_[row_] : nullptr; }
    void Advance(const Row* last);
    std::string texts_, nextTexts_;
    std::vector<Row> rows_, nextRows_;
    std::size_t row_ = 0, at_ = 0;
};

// The one set of widths of the program (its fonts must not outlive the
// application object: it is never destroyed).
TextWidths& Widths();

}  // namespace formsqt
