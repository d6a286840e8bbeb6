/*
 * Keeps the settings given to the grid's cells and works out from them how a cell looks, reads
 * numbers and how wide it shows. A setting is a value with a stamp, 0 standing for not set; the
 * sheet, a column, a row and a single cell can each hold one, and for a data cell the newest stamp
 * wins, not the narrowest place. Cells and rows hold theirs as Looks: packed words in place, given
 * up for a full StyleSet once something does not fit. The setters write where the cursor (row_,
 * col_) stands, -1 meaning all, and then notify; the readers compare the stamps afresh on each
 * call.
 */
#include <type_traits>

#include "platform/forms/spread.h"

#include "platform/forms/spread_numbers.h"

namespace forms {

using namespace cell_numbers;

// ---------------------------------------------------------------------------
// Looks kept on a cell or a row

namespace {

using StyleSet = Spread::StyleSet;
template <class T>
using Slot = Spread::Slot<T>;

// An entry in place: the setting's number (1..14) in the high 4 bits, its
// stamp in the next 36, its value in the low 24.
constexpr int kValueBits = 24;
constexpr int kStampBits = 36;
// The three parts fill the 64 bits exactly: 4 + 36 + 24. Decimals 2 set with stamp 5 becomes 13 <<
// 60 | 5 << 24 | 2. Numbers start at 1, so a used entry is never 0 and a 0 can mark a free one.
constexpr int kNumberShift = kValueBits + kStampBits;
constexpr std::uint64_t kValueMask = (std::uint64_t{1} << kValueBits) - 1;
constexpr std::uint64_t kStampMask = (std::uint64_t{1} << kStampBits) - 1;

// The number of each setting that can be kept in place (the texts never are).
constexpr int LookNumber(Slot<bool> StyleSet::*s) {
    // The number is also the index into kSpill and the bit in the masks given to MayHold, so all
    // of them must agree. The last choice takes whatever is left: a new bool setting not named
    // here would pass for separator.
    return s == &StyleSet::lock ? 1 : s == &StyleSet::bold ? 2 : s == &StyleSet::italic ? 3
           : s == &StyleSet::underline ? 4 : 5;  // separator
}
constexpr int LookNumber(Slot<Color> StyleSet::*s) { return s == &StyleSet::fore ? 6 : 7; }  // back
constexpr int LookNumber(Slot<double> StyleSet::*s) {
    return s == &StyleSet::fontSize ? 8 : s == &StyleSet::floatMin ? 9 : 10;  // floatMax
}
constexpr int LookNumber(Slot<forms::CellType> StyleSet::*) { return 11; }
constexpr int LookNumber(Slot<int> StyleSet::*s) {
    return s == &StyleSet::maxEditLen ? 12 : s == &StyleSet::decimals ? 13 : 14;  // hAlign
}

template <class T>
double ToNumber(const T& v) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<double>(static_cast<int>(v));
    else
        return static_cast<double>(v);
}

// The way back from ToNumber. The last step of Pack tests that the pair gives the same value again
// before a number is kept in place.
template <class T>
T FromNumber(double v) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(static_cast<int>(v));
    else
        return static_cast<T>(v);
}

// A setting kept in place: a whole number 0..2^24-1 set with a stamp below
// 2^36 (the rest go to the whole StyleSet). False when it does not fit.
template <class T>
bool Pack(std::uint64_t number, const T& value, std::uint64_t seq, std::uint64_t& entry) {
    if constexpr (std::is_same_v<T, bool> || std::is_enum_v<T> || std::is_integral_v<T>) {
        // Locks, faces, cell types and decimals (the settings a fill makes
        // on every cell) go without the detour through a double.
        const long long v = static_cast<long long>(value);
        // The sign is tested before the cast to unsigned, which would turn -1 into a huge number.
        // Both -1 and 16777216 (2^24) are refused, and Put then moves the whole Looks to a
        // StyleSet.
        if (v < 0 || static_cast<std::uint64_t>(v) > kValueMask || seq > kStampMask) return false;
        entry = number << kNumberShift | seq << kValueBits | static_cast<std::uint64_t>(v);
        return true;
    }
    const double v = ToNumber(value);
    // Written as a negation so that a NaN fails too, and tested before the cast, which is
    // undefined for a double the integer cannot hold. A font size of 9 fits; 9.5 does not, as its
    // cast gives 9; a floatMin of -1 fails the range test.
    if (!(v >= 0 && v <= static_cast<double>(kValueMask)) || v != static_cast<double>(static_cast<std::uint64_t>(v)) ||
        seq > kStampMask)
        return false;
    entry = number << kNumberShift | seq << kValueBits | static_cast<std::uint64_t>(v);
    // The entry is already written when this last test fails, so a caller may use it only on true.
    return FromNumber<T>(static_cast<double>(entry & kValueMask)) == value;
}

std::uint64_t NumberOf(std::uint64_t entry) { return entry >> kNumberShift; }
std::uint64_t StampOf(std::uint64_t entry) { return entry >> kValueBits & kStampMask; }
double ValueOf(std::uint64_t entry) { return static_cast<double>(entry & kValueMask); }

// The slot is a template argument, so every setting gets a function of the same signature whatever
// its type, and all of them can stand in one table.
template <auto Member>
void SpillOne(StyleSet& set, double value, std::uint64_t seq) {
    auto& slot = set.*Member;
    slot.v = FromNumber<decltype(slot.v)>(value);
    slot.seq = seq;
}

// By the numbers LookNumber gives.
using Spiller = void (*)(StyleSet&, double, std::uint64_t);
// Indexed by setting number, so the order must follow LookNumber exactly. Place 0 is empty because
// no used entry has number 0: Spill stops at a zero entry before it would look there.
constexpr Spiller kSpill[] = {nullptr,
                              SpillOne<&StyleSet::lock>,
                              SpillOne<&StyleSet::bold>,
                              SpillOne<&StyleSet::italic>,
                              SpillOne<&StyleSet::underline>,
                              SpillOne<&StyleSet::separator>,
                              SpillOne<&StyleSet::fore>,
                              SpillOne<&StyleSet::back>,
                              SpillOne<&StyleSet::fontSize>,
                              SpillOne<&StyleSet::floatMin>,
                              SpillOne<&StyleSet::floatMax>,
                              SpillOne<&StyleSet::type>,
                              SpillOne<&StyleSet::maxEditLen>,
                              SpillOne<&StyleSet::decimals>,
                              SpillOne<&StyleSet::hAlign>};

}  // namespace

// Once set_ exists it alone is asked, Spill having emptied the entries. On false, out is left as
// it was, so callers test the result before they use it. A text without set_ is simply not set.
template <class T>
bool Spread::Looks::Get(Slot<T> StyleSet::*slot, Slot<T>& out) const {
    if (set_) {
        const Slot<T>& kept = (*set_).*slot;
        if (kept.seq == 0) return false;
        out = kept;
        return true;
    }
    if constexpr (!std::is_same_v<T, std::string>) {
        const std::uint64_t number = static_cast<std::uint64_t>(LookNumber(slot));
        for (const std::uint64_t e : entries_) {
            if (e == 0) break;  // entries fill from the first
            if (NumberOf(e) == number) {
                out.v = FromNumber<T>(ValueOf(e));
                out.seq = StampOf(e);
                return true;
            }
        }
    }
    return false;
}

// Takes the entry of the same setting or the first free one. As entries fill from the front, a
// free one met first proves the setting is not further on. Stamps are not compared here: the value
// given replaces the old one even if its stamp is lower.
template <class T>
void Spread::Looks::Put(Slot<T> StyleSet::*slot, const T& value, std::uint64_t seq) {
    if constexpr (!std::is_same_v<T, std::string>) {
        std::uint64_t packed = 0;
        if (!set_ && Pack(static_cast<std::uint64_t>(LookNumber(slot)), value, seq, packed)) {
            for (std::uint64_t& e : entries_)
                if (e == 0 || NumberOf(e) == NumberOf(packed)) {
                    e = packed;
                    return;
                }
        }
    }
    // Reached for a text, a value that does not fit, full entries, or when set_ is already there.
    // Spilling first carries the earlier settings over; an old value of this same setting goes
    // along and is then overwritten below.
    if (!set_) Spill();
    (*set_).*slot = {value, seq};
}

// False means that f was not called at all, the settings being in set_; the caller then has to
// read them with Get.
template <class F>
bool Spread::Looks::VisitInPlace(F f) const {
    if (set_) return false;
    for (const std::uint64_t e : entries_) {
        if (e == 0) break;
        f(NumberOf(e), StampOf(e), ValueOf(e));
    }
    return true;
}

// Bit n of numbers asks about setting n, so 1u << 13 asks about decimals. Looks that have spilled
// answer true without being searched: true only means a full read is needed, while false is
// certain.
bool Spread::Looks::MayHold(std::uint32_t numbers) const {
    if (set_) return true;
    for (const std::uint64_t e : entries_) {
        if (e == 0) break;  // entries fill from the first
        if (numbers >> NumberOf(e) & 1) return true;
    }
    return false;
}

// Works only on Looks that hold nothing yet. The entries are packed into a local array and copied
// once all four fit, so on false nothing has changed and the settings can still be put one by one.
bool Spread::Looks::PutNumberCell(int decimals, bool separator, bool lock, std::uint64_t seq) {
    if (set_ || entries_[0] != 0) return false;
    std::array<std::uint64_t, kInPlace> packed{};
    static_assert(kInPlace >= 4);
    if (!Pack(static_cast<std::uint64_t>(LookNumber(&StyleSet::type)), CellType::Number, seq, packed[0]) ||
        !Pack(static_cast<std::uint64_t>(LookNumber(&StyleSet::decimals)), decimals, seq, packed[1]) ||
        !Pack(static_cast<std::uint64_t>(LookNumber(&StyleSet::separator)), separator, seq, packed[2]) ||
        !Pack(static_cast<std::uint64_t>(LookNumber(&StyleSet::lock)), lock, seq, packed[3]))
        return false;
    entries_ = packed;
    return true;
}

// A setting counts by its stamp, not its value: bold set to false is still a font setting of its
// own.
bool Spread::Looks::HasFont() const {
    if (set_)
        return set_->fontName.seq > 0 || set_->fontSize.seq > 0 || set_->bold.seq > 0 || set_->italic.seq > 0 ||
               set_->underline.seq > 0;
    // A face is a text: it is never kept in place.
    static const std::uint64_t bold = static_cast<std::uint64_t>(LookNumber(&StyleSet::bold)),
                               italic = static_cast<std::uint64_t>(LookNumber(&StyleSet::italic)),
                               underline = static_cast<std::uint64_t>(LookNumber(&StyleSet::underline)),
                               size = static_cast<std::uint64_t>(LookNumber(&StyleSet::fontSize));
    for (const std::uint64_t e : entries_) {
        if (e == 0) break;
        const std::uint64_t n = NumberOf(e);
        if (n == bold || n == italic || n == underline || n == size) return true;
    }
    return false;
}

// Expects set_ to be null, as it would replace a StyleSet already there. Each setting keeps its
// stamp, so it ranks against the row, column and sheet as before, and its entry is cleared once
// copied.
void Spread::Looks::Spill() {
    set_ = std::make_unique<StyleSet>();
    for (std::uint64_t& e : entries_) {
        if (e == 0) break;
        kSpill[NumberOf(e)](*set_, ValueOf(e), StampOf(e));
        e = 0;
    }
}

// A text gives 0, a number no entry in place has, so its bit in a mask matches none of them.
template <class T>
std::uint32_t Spread::Looks::Number(Slot<T> StyleSet::*slot) {
    if constexpr (std::is_same_v<T, std::string>)
        return 0;
    else
        return static_cast<std::uint32_t>(LookNumber(slot));
}

// These templates are defined in a source file, so other source files can link only to the types
// instantiated here. A setting of a new type needs its own line below.
#define MORIQ_LOOKS_OF(T)                                                               \
    template void Spread::Looks::Put(Slot<T> StyleSet::*, const T&, std::uint64_t);      \
    template std::uint32_t Spread::Looks::Number(Slot<T> StyleSet::*);
MORIQ_LOOKS_OF(bool)
MORIQ_LOOKS_OF(Color)
MORIQ_LOOKS_OF(double)
MORIQ_LOOKS_OF(int)
MORIQ_LOOKS_OF(forms::CellType)
MORIQ_LOOKS_OF(std::string)
#undef MORIQ_LOOKS_OF

// ---------------------------------------------------------------------------
// The cascade

template <class T>
const Slot<T>& Spread::ColumnLook(int col, Slot<T> StyleSet::*slot) const {
    // The column is not checked and must be an index of cols_. On equal stamps the sheet's slot is
    // returned; when neither is set that slot has stamp 0, and its value must not be taken for a
    // setting. The reference points into the grid itself, so it lasts only as long as that storage
    // stays in place.
    const Slot<T>& sheet = sheet_.style.*slot;
    const Slot<T>& column = cols_[static_cast<size_t>(col)].style.*slot;
    return column.seq > sheet.seq ? column : sheet;
}

// Takes the result of ColumnLook as an argument, so a walk down many rows can look it up once.
// With stamp 5 on the column, 9 on the row and 7 on the cell, the row's value is returned although
// the cell has its own.
template <class T>
T Spread::CellLook(const Slot<T>& column, int col, int row, Slot<T> StyleSet::*slot, const T& fallback) const {
    const Slot<T>* best = &column;
    const RowInfo& r = rows_[static_cast<size_t>(row)];
    Slot<T> own, rowWide;
    if (r.looks.Get(slot, rowWide) && rowWide.seq > best->seq) best = &rowWide;
    if (LooksOf(At(col, row)).Get(slot, own) && own.seq > best->seq) best = &own;
    // The pointer may lead to one of the local copies, so the value is returned by copy. Stamp 0
    // here means that neither sheet, column, row nor cell set it.
    return best->seq > 0 ? best->v : fallback;
}

template <class T>
T Spread::DataLook(int col, int row, Slot<T> StyleSet::*slot, const T& fallback) const {
    return CellLook(ColumnLook(col, slot), col, row, slot, fallback);
}

// Other source files call these templates, so each type they use is instantiated here; a call with
// a type not listed may fail to link.
template forms::CellType Spread::DataLook(int, int, Slot<forms::CellType> StyleSet::*, const forms::CellType&) const;
template int Spread::DataLook(int, int, Slot<int> StyleSet::*, const int&) const;
template double Spread::DataLook(int, int, Slot<double> StyleSet::*, const double&) const;
template bool Spread::DataLook(int, int, Slot<bool> StyleSet::*, const bool&) const;
template std::string Spread::DataLook(int, int, Slot<std::string> StyleSet::*, const std::string&) const;
template const Slot<forms::CellType>& Spread::ColumnLook(int, Slot<forms::CellType> StyleSet::*) const;
template const Slot<std::string>& Spread::ColumnLook(int, Slot<std::string> StyleSet::*) const;
template const Slot<int>& Spread::ColumnLook(int, Slot<int> StyleSet::*) const;
template const Slot<bool>& Spread::ColumnLook(int, Slot<bool> StyleSet::*) const;
template const Slot<double>& Spread::ColumnLook(int, Slot<double> StyleSet::*) const;
template forms::CellType Spread::CellLook(const Slot<forms::CellType>&, int, int, Slot<forms::CellType> StyleSet::*,
                                          const forms::CellType&) const;
template std::string Spread::CellLook(const Slot<std::string>&, int, int, Slot<std::string> StyleSet::*,
                                      const std::string&) const;
template int Spread::CellLook(const Slot<int>&, int, int, Slot<int> StyleSet::*, const int&) const;
template bool Spread::CellLook(const Slot<bool>&, int, int, Slot<bool> StyleSet::*, const bool&) const;
template double Spread::CellLook(const Slot<double>&, int, int, Slot<double> StyleSet::*, const double&) const;

// Both ends belong to the range, and each is found for itself: the minimum may come from the
// column while the maximum comes from the cell. An end nobody set is that of a default CellStyle.
bool Spread::InNumberRange(const Cell& c, int col, int row, double v) const {
    static const CellStyle unset;
    const Slot<double>& columnMin = ColumnLook(col, &StyleSet::floatMin);
    const Slot<double>& columnMax = ColumnLook(col, &StyleSet::floatMax);
    // Most cells and rows set no range of their own: the column's (or the
    // sheet's) is theirs, found without reading their looks twice.
    constexpr std::uint32_t range = 1u << LookNumber(&StyleSet::floatMin) | 1u << LookNumber(&StyleSet::floatMax);
    // The mask holds bits 9 and 10, 0x600. Spilled Looks without a range also answer true; the
    // longer way below then finds the same ends, so this test only saves time.
    if (!LooksOf(c).MayHold(range) && !rows_[static_cast<size_t>(row)].looks.MayHold(range))
        return !(v < (columnMin.seq > 0 ? columnMin.v : unset.floatMin) ||
                 v > (columnMax.seq > 0 ? columnMax.v : unset.floatMax));
    return !(v < CellLook(columnMin, col, row, &StyleSet::floatMin, unset.floatMin) ||
             v > CellLook(columnMax, col, row, &StyleSet::floatMax, unset.floatMax));
}

// The slots are listed in the order of WidthLooks' members. They are copies, stamps included, so a
// caller can merge newer ones over them without touching the grid.
Spread::WidthLooks Spread::ColumnWidthLooks(int col) const {
    return {ColumnLook(col, &StyleSet::type), ColumnLook(col, &StyleSet::decimals),
            ColumnLook(col, &StyleSet::separator), ColumnLook(col, &StyleSet::fontSize),
            ColumnLook(col, &StyleSet::bold)};
}

// Merges the settings of a cell or row into w, each one replaced only by a newer stamp. Entries in
// place are gone through once instead of being searched five times.
void Spread::NewerWidthLooks(const Looks& looks, WidthLooks& w) {
    constexpr std::uint64_t type = LookNumber(&StyleSet::type), decimals = LookNumber(&StyleSet::decimals),
                            separator = LookNumber(&StyleSet::separator), size = LookNumber(&StyleSet::fontSize),
                            bold = LookNumber(&StyleSet::bold);
    auto take = [](auto& best, std::uint64_t stamp, double value) {
        if (stamp > best.seq) best = {FromNumber<decltype(best.v)>(value), stamp};
    };
    const bool inPlace = looks.VisitInPlace([&](std::uint64_t number, std::uint64_t stamp, double value) {
        switch (number) {
            case type: take(w.type, stamp, value); break;
            case decimals: take(w.decimals, stamp, value); break;
            case separator: take(w.separator, stamp, value); break;
            case size: take(w.size, stamp, value); break;
            case bold: take(w.bold, stamp, value); break;
            default: break;
        }
    });
    // After a false from VisitInPlace nothing has been taken yet, so the five reads below do the
    // whole merge.
    if (inPlace) return;
    auto newer = [&](auto slot, auto& best) {
        std::remove_cvref_t<decltype(best)> found;
        if (looks.Get(slot, found) && found.seq > best.seq) best = found;
    };
    newer(&StyleSet::type, w.type);
    newer(&StyleSet::decimals, w.decimals);
    newer(&StyleSet::separator, w.separator);
    newer(&StyleSet::fontSize, w.size);
    newer(&StyleSet::bold, w.bold);
}

// A slot with stamp 0 is never newer, so a row that set nothing leaves w as it was.
void Spread::NewerWidthLooks(const WidthLooks& other, WidthLooks& w) {
    auto take = [](const auto& newer, auto& best) {
        if (newer.seq > best.seq) best = newer;
    };
    take(other.type, w.type);
    take(other.decimals, w.decimals);
    take(other.separator, w.separator);
    take(other.size, w.size);
    take(other.bold, w.bold);
}

// The list has exactly one entry even for a column outside the grid, where it is 0, so front() is
// always there.
double Spread::MaxTextColWidth(int col) const { return MaxTextColWidths(col, col).front(); }

// Gives one width for each column from first to last, in characters scaled by font size and
// boldness. Header cells are measured one by one, data cells from the column's note or by a walk
// over the rows, and the longest plain text of each column is scaled last.
std::vector<double> Spread::MaxTextColWidths(int first, int last) const {
    std::vector<double> widest(static_cast<size_t>(std::max(last - first + 1, 0)), 0.0);
    // Only the columns walked are cut to the grid; the places in the result still count from
    // first. For first -1 and last 2 there are four places, column 0 is in the second, and the
    // first stays 0.
    const int from = std::max(first, 0), to = std::min(last, MaxCols());
    if (from > to) return widest;
    const forms::Font& font = Font();
    static const CellStyle unset;
    // What the sheet and each column set is looked up once for the column.
    // A data cell whose font has the column's size and face (most cells)
    // counts only by its text's length: the column's longest such text is
    // scaled once at the end, the scaling keeping the order of lengths.
    struct Column {
        TextLooks looks;
        WidthLooks width;
        // These two point at the slots in cols_ or sheet_ and are handed to CellLook for the
        // header cells.
        const Slot<double>* size;
        const Slot<bool>* bold;
        // The font size and boldness of a data cell that sets neither, nor has a row that does;
        // the grid's font fills in what column and sheet leave open.
        double plainSize;
        bool plainBold;
        // Counted in characters before any scaling, unlike the widths in the result.
        std::size_t longestPlain;
        const NotedWidth* noted;  // its data rows' longest texts, when known
    };
    std::vector<Column> columns;
    columns.reserve(static_cast<size_t>(to - from + 1));
    // A column whose data rows were all written since the grid was empty,
    // unchanged since, takes its longest text from its note: every one of
    // those texts shows in the column's font.
    bool walk = false;
    for (int col = from; col <= to; ++col) {
        const WidthLooks width = ColumnWidthLooks(col);
        const auto c = static_cast<size_t>(col);
        // The note must reach the last row: one that goes through row 40 in a grid of 50 rows says
        // nothing of the other ten, and the column is walked instead.
        const bool known = col >= 1 && c < noted_.size() && noted_[c].valid && noted_[c].through == MaxRows();
        const NotedWidth* noted = known ? &noted_[c] : nullptr;
        // One column without a note is enough to need the walk. Column 0 never has one, so a range
        // that includes it always walks.
        walk = walk || !noted;
        columns.push_back({TextLooksOf(col), width, &ColumnLook(col, &StyleSet::fontSize),
                           &ColumnLook(col, &StyleSet::bold), width.size.seq > 0 ? width.size.v : font.Size,
                           width.bold.seq > 0 ? width.bold.v : font.Bold, 0, noted});
    }
    std::string scratch;
    // Size 9 is the measure: 10 characters in bold at size 12 count as 10 * 12 / 9 * 1.1, about
    // 14.7. A size of 0 or less leaves the length unscaled. The column is a grid column and is
    // turned into a place in the result here.
    auto widen = [&](int col, std::size_t length, double sized, bool bolder) {
        double w = static_cast<double>(length);
        if (sized > 0) w = w * sized / 9.0;
        if (bolder) w *= 1.1;
        double& most = widest[static_cast<size_t>(col - first)];
        most = std::max(most, w);
    };
    // Header cells (row 0, column 0) show their texts their own way.
    auto header = [&](const Column& column, int col, int row) {
        widen(col, text::Cp949Length(ShownText(col, row, scratch)),
              CellLook(*column.size, col, row, &StyleSet::fontSize, font.Size),
              CellLook(*column.bold, col, row, &StyleSet::bold, font.Bold));
    };
    // Row 0 is measured for noted columns too, since a note covers data rows only. Column 0's
    // other cells are measured in the walk.
    for (int col = from; col <= to; ++col) header(columns[static_cast<size_t>(col - from)], col, 0);
    // A noted column's texts: those in its font and those made bold (in
    // its font's size), which count as the walk counts them.
    for (int col = from; col <= to; ++col) {
        Column& column = columns[static_cast<size_t>(col - from)];
        const NotedWidth* n = column.noted;
        if (!n) continue;
        const auto [inFont, bold] = n->Longest();
        // In a bold column the texts made bold look like the rest, so the longer of the two stands
        // for both. Otherwise they need their own scaling: at size 9, 11 characters in bold count
        // 12.1 and beat 12 plain ones.
        if (column.plainBold) {
            column.longestPlain = std::max(inFont, bold);
        } else {
            column.longestPlain = inFont;
            widen(col, bold, column.plainSize, true);
        }
    }
    // A cell holding none of the settings its shown width depends on (a
    // text cell given only its lock) shows as its column and row have it.
    constexpr std::uint32_t widthNumbers =
        1u << LookNumber(&StyleSet::type) | 1u << LookNumber(&StyleSet::decimals) |
        1u << LookNumber(&StyleSet::separator) | 1u << LookNumber(&StyleSet::fontSize) |
        1u << LookNumber(&StyleSet::bold);
    for (int r = 1; walk && r <= MaxRows(); ++r) {
        WidthLooks rowWide{};
        NewerWidthLooks(rows_[static_cast<size_t>(r)].looks, rowWide);
        // Worked out once for each row, so that cells in a row without such settings, and with
        // none of their own, use the column's slots without a copy.
        const bool rowSets = rowWide.type.seq > 0 || rowWide.decimals.seq > 0 || rowWide.separator.seq > 0 ||
                             rowWide.size.seq > 0 || rowWide.bold.seq > 0;
        for (int col = from; col <= to; ++col) {
            Column& column = columns[static_cast<size_t>(col - from)];
            if (col == 0) {
                header(column, col, r);
                continue;
            }
            if (column.noted) continue;
            const Cell& c = At(col, r);
            const WidthLooks* cell = &column.width;
            WidthLooks merged;
            // The copy starts from the column and takes the row's and the cell's newer settings
            // over it, which gives the same winners as CellLook. It is made anew for each cell, so
            // nothing carries over to the next.
            if (rowSets || LooksOf(c).MayHold(widthNumbers)) {
                merged = column.width;
                if (rowSets) NewerWidthLooks(rowWide, merged);
                NewerWidthLooks(LooksOf(c), merged);
                cell = &merged;
            }
            // A text cell shows its text as stored.
            const forms::CellType type = cell->type.seq > 0 ? cell->type.v : unset.type;
            // Number and percent cells show formatted digits, and a button without a stored text
            // may show another, so their length comes from ShownDataLength instead of from raw.
            const bool asStored = !IsNumeric(type) && (type != CellType::Button || !c.raw.empty());
            const double size = cell->size.seq > 0 ? cell->size.v : font.Size;
            const bool bold = cell->bold.seq > 0 ? cell->bold.v : font.Bold;
            // Compares values, not where they were set: a cell given the same size and boldness as
            // its column still counts as plain.
            const bool plain = size == column.plainSize && bold == column.plainBold;
            // A text counts no more characters than its UTF-8 bytes: one no
            // longer than the column's longest so far cannot widen it.
            if (plain && asStored && c.raw.size() <= column.longestPlain) continue;
            const std::size_t length =
                asStored ? StoredLength(c.raw) : ShownDataLength(column.looks, *cell, col, r, scratch);
            if (plain)
                column.longestPlain = std::max(column.longestPlain, length);
            else
                widen(col, length, size, bold);
        }
    }
    // Noted and walked columns both end here. A column with no plain text has length 0 and keeps
    // the width already found, as widen only ever raises it.
    for (int col = from; col <= to; ++col) {
        const Column& column = columns[static_cast<size_t>(col - from)];
        widen(col, column.longestPlain, column.plainSize, column.plainBold);
    }
    return widest;
}


// A place outside the grid, or -1 for row or column, leaves its pointer null, and TakeNewest
// passes over it. The pointers lead into the grid's own storage and are meant for use at once, not
// for keeping.
Spread::LookSources Spread::SourcesOf(int col, int row) const {
    LookSources at;
    if (row >= 0 && col >= 0) {
        if (const Cell* c = CellAt(col, row)) at.own = &LooksOf(*c);
    }
    if (row >= 0 && row <= MaxRows()) at.row = &rows_[static_cast<size_t>(row)].looks;
    if (col >= 0 && col <= MaxCols()) at.column = &cols_[static_cast<size_t>(col)].style;
    at.sheet = &sheet_.style;
    return at;
}

// The target must already hold the default, as it stays untouched when no place has set the slot.
// The cell is asked first and only a higher stamp replaces it, so on equal stamps the narrower
// place keeps its value.
template <class T>
void Spread::TakeNewest(const LookSources& at, Slot<T> StyleSet::*slot, T& target) {
    std::uint64_t best = 0;
    auto consider = [&](const Slot<T>& sl) {
        if (sl.seq > best) {
            best = sl.seq;
            target = sl.v;
        }
    };
    Slot<T> found;
    if (at.own && at.own->Get(slot, found)) consider(found);
    if (at.row && at.row->Get(slot, found)) consider(found);
    if (at.column) consider(at.column->*slot);
    if (at.sheet) consider(at.sheet->*slot);
}

// Each part of the font is settled on its own: the name may come from the sheet, the size from the
// column and bold from the cell. What nobody set stays as in the grid's font.
forms::Font Spread::CellFont(int col, int row) const {
    forms::Font font = Font();
    const LookSources at = SourcesOf(col, row);
    TakeNewest(at, &StyleSet::fontName, font.Name);
    TakeNewest(at, &StyleSet::fontSize, font.Size);
    TakeNewest(at, &StyleSet::bold, font.Bold);
    TakeNewest(at, &StyleSet::italic, font.Italic);
    TakeNewest(at, &StyleSet::underline, font.Underline);
    return font;
}

// Looks at the cell and its row only; a font set on the column or the sheet does not count.
bool Spread::OwnFont(int col, int row) const {
    const LookSources at = SourcesOf(col, row);
    return (at.own && at.own->HasFont()) || (at.row && at.row->HasFont());
}

CellStyle Spread::Resolved(int col, int row) const {
    CellStyle st;
    st.font = CellFont(col, row);
    const bool header = row == 0 || col == 0;
    const LookSources at = SourcesOf(col, row);
    // Header colours come from the header cell itself, the header row or
    // column, or the sheet's shadow colours.
    const LookSources colours = header ? LookSources{at.own, row == 0 ? at.row : nullptr,
                                                     col == 0 ? at.column : nullptr, nullptr}
                                       : at;
    auto pick = [&](auto StyleSet::*slot, auto& target) { TakeNewest(at, slot, target); };
    // These are fixed for header cells, and the data settings below are not read for them. Only
    // the colours can still change, besides the font already taken from all four places.
    if (header) {
        st.fore = sheet_.shadowText;
        st.back = sheet_.shadowColor;
        st.type = CellType::StaticText;
        st.lock = true;
        st.hAlign = TypeHAlignCenter;
    }
    // For the header cell at row 0, column 3 the cell and row 0 are asked, but neither column 3
    // nor the sheet, so colouring a column leaves its header alone. The corner cell asks both its
    // row and its column.
    TakeNewest(colours, &StyleSet::fore, st.fore);
    TakeNewest(colours, &StyleSet::back, st.back);
    if (!header) {
        pick(&StyleSet::lock, st.lock);
        pick(&StyleSet::type, st.type);
        pick(&StyleSet::maxEditLen, st.maxEditLen);
        pick(&StyleSet::floatMin, st.floatMin);
        pick(&StyleSet::floatMax, st.floatMax);
        pick(&StyleSet::decimals, st.decimals);
        pick(&StyleSet::separator, st.separator);
        // The default alignment depends on the type, so this has to come after the type is settled
        // and before an alignment that was set replaces it.
        st.hAlign = IsNumeric(st.type) ? TypeHAlignRight : TypeHAlignLeft;
        pick(&StyleSet::hAlign, st.hAlign);
        pick(&StyleSet::buttonText, st.buttonText);
    }
    return st;
}

// The cursor chooses the place: both -1 is the sheet, row_ -1 a column, col_ -1 a row, otherwise
// one cell. A place outside the grid is passed over without a notice.
template <class T>
void Spread::SetStyleAtCursor(Slot<T> StyleSet::*slot, const T& value) {
    const bool oneCell = row_ != -1 && col_ != -1;
    const std::uint64_t stamp = oneCell ? CellStamp() : WideStamp();
    auto put = [&](StyleSet& s) {
        (s.*slot).v = value;
        (s.*slot).seq = stamp;
    };
    if (row_ == -1 && col_ == -1) {
        put(sheet_.style);
        Notify(GridPart::Sheet);
    } else if (row_ == -1) {
        if (col_ < 0 || col_ > MaxCols()) return;
        put(cols_[static_cast<size_t>(col_)].style);
        Notify(GridPart::Column, col_, 0);
    } else if (col_ == -1) {
        if (row_ < 0 || row_ > MaxRows()) return;
        // A row holds its Looks itself, while a cell keeps only a number for them, which is why
        // the cell's change below goes through PutLook.
        rows_[static_cast<size_t>(row_)].looks.Put(slot, value, stamp);
        Notify(GridPart::Row, 0, row_);
    } else {
        Cell* c = CellAt(col_, row_);
        if (!c) return;
        PutLook(*c, slot, value, stamp);
        Notify(GridPart::Cell, col_, row_);
    }
}

// This and the setters below act on whatever the cursor covers at the time of the call, so row_
// and col_ must be set first.
void Spread::SetLock(bool on) { SetStyleAtCursor(&StyleSet::lock, on); }
void Spread::SetCellForeColor(Color c) { SetStyleAtCursor(&StyleSet::fore, c); }
void Spread::SetCellBackColor(Color c) { SetStyleAtCursor(&StyleSet::back, c); }
void Spread::SetFontName(const std::string& name) { SetStyleAtCursor(&StyleSet::fontName, name); }
void Spread::SetFontSize(double size) { SetStyleAtCursor(&StyleSet::fontSize, size); }
void Spread::SetFontBold(bool on) { SetStyleAtCursor(&StyleSet::bold, on); }
void Spread::SetFontItalic(bool on) { SetStyleAtCursor(&StyleSet::italic, on); }
void Spread::SetFontUnderline(bool on) { SetStyleAtCursor(&StyleSet::underline, on); }
void Spread::SetCellType(forms::CellType t) { SetStyleAtCursor(&StyleSet::type, t); }
void Spread::SetTypeMaxEditLen(int n) { SetStyleAtCursor(&StyleSet::maxEditLen, n); }
void Spread::SetTypeFloatMin(double v) { SetStyleAtCursor(&StyleSet::floatMin, v); }
void Spread::SetTypeFloatMax(double v) { SetStyleAtCursor(&StyleSet::floatMax, v); }
// Kept within 0 to 15 before it is stored: 20 becomes 15 and -3 becomes 0.
void Spread::SetTypeFloatDecimalPlaces(int n) { SetStyleAtCursor(&StyleSet::decimals, std::clamp(n, 0, 15)); }
void Spread::SetTypeFloatSeparator(bool on) { SetStyleAtCursor(&StyleSet::separator, on); }
void Spread::SetTypeHAlign(int a) { SetStyleAtCursor(&StyleSet::hAlign, a); }
void Spread::SetTypeButtonText(const std::string& text) { SetStyleAtCursor(&StyleSet::buttonText, text); }

// Does nothing for header cells or outside the grid. The cursor is neither used nor moved.
void Spread::SetNumberCell(int col, int row, double v, int decimals, bool separator) {
    Cell* c = col >= 1 && row >= 1 ? CellAt(col, row) : nullptr;
    if (!c) return;
    // A whole number below 1e15 takes the short way further down; 12.5, 1e15 or a NaN goes through
    // SetNumber. The looks are put first, so that SetNumber already finds a number cell with these
    // decimals.
    if (!IsWhole(v)) {
        // The looks stamped as the three calls stamp them; the
        // notice SetNumber gives for the cell covers them.
        const std::uint64_t stamp = CellStamp();
        PutLook(*c, &StyleSet::type, CellType::Number, stamp);
        PutLook(*c, &StyleSet::decimals, std::clamp(decimals, 0, 15), stamp);
        PutLook(*c, &StyleSet::separator, separator, stamp);
        SetNumber(col, row, v);
        return;
    }
    StoreWholeNumberCell(*c, col, row, v, decimals, separator);
    // StoreWholeNumberCell gives no notice of its own, which lets CellWriter tell many cells as
    // one block; a caller writing one cell has to notify.
    Notify(GridPart::Cell, col, row);
}

// The caller must have tested v with IsWhole and must pass the cell that stands at col and row.
// Decimals are limited here again, so callers may pass them as they come.
void Spread::StoreWholeNumberCell(Cell& c, int col, int row, double v, int decimals, bool separator) {
    decimals = std::clamp(decimals, 0, 15);
    const std::uint64_t stamp = CellStamp();
    PutLook(c, &StyleSet::type, CellType::Number, stamp);
    PutLook(c, &StyleSet::decimals, decimals, stamp);
    PutLook(c, &StyleSet::separator, separator, stamp);
    // As SetNumber takes a whole number into a number cell, the type and
    // decimals being the ones just set (the newest settings of the cell).
    if (edit_.active && edit_.col == col && edit_.row == row) CancelEdit();
    StoreNumber(c, col, row, v + 0.0, decimals);  // no "-0"
}

// With -1 for row or column it locks more than one cell: column 3 with row -1 covers the whole
// column, and -1 for both covers the sheet.
void Spread::SetCellLock(int col, int row, bool on) {
    if (col >= 0 && row >= 0) {
        // One cell: as SetLock at the cursor on it, the cursor left alone.
        const std::uint64_t stamp = CellStamp();
        Cell* c = CellAt(col, row);
        if (!c) return;
        PutLook(*c, &StyleSet::lock, on, stamp);
        Notify(GridPart::Cell, col, row);
        return;
    }
    // SetLock writes where the cursor stands, so the cursor is moved there and put back
    // afterwards. The notice is given while it is still moved.
    int saveRow = row_, saveCol = col_;
    row_ = row;
    col_ = col;
    SetLock(on);
    row_ = saveRow;
    col_ = saveCol;
}

}  // namespace forms
