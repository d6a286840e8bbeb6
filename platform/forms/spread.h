#pragma once
// The spread grid (FarPoint Spread as the system uses it).
//
// Rows and columns by number: row 0 holds the column headers and column 0 the
// row headers; data cells are rows 1..MaxRows, columns 1..MaxCols. Every cell
// has a text (what it shows) and a hidden value of its own (CellTag).
//
// Two ways to reach a cell, as in the original control:
//  - the cursor: SetRow/SetCol, then Text(), SetText(v), SetLock(...). Row or
//    Col -1 means every row or column, so SetRow(-1); SetCol(3); SetLock(true)
//    locks column 3 (also rows added later);
//  - direct calls: GetText(col, row), SetText(col, row, v) and the like.
// Cell looks (lock, colours, font, cell type) are kept per cell, row, column
// and sheet; the setting made last wins.
//
// InsertRows/DeleteRows move rows but, like the original control, leave
// MaxRows alone: the caller raises or lowers it.
//
// Cells are kept column by column: a column none of whose cells was ever
// written holds none, and the looks of cells are kept once each in a table
// (a list's cells share them), so a long list costs about its texts.
//
// The class is written in these files: spread.cpp (size, cells, rows and
// columns, the sheet), spread_style.cpp (the style cascade, and the widths
// of the texts it shows), spread_looks.cpp (the table of the cells' looks),
// spread_writer.cpp (a list's cells written in one step), spread_input.cpp
// (active cell, selection, clicks, keys and cell editing),
// spread_numbers.cpp (how number cells read and show numbers) and
// spread_notices.cpp (what is told to the backend, and when).
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/large_arrays.h"

namespace forms {

// Button: a push button drawn in the cell (its caption is TypeButtonText);
// pressing it fires ButtonClicked.
enum class CellType { Edit = 1, Number = 2, Percent = 3, StaticText = 5, Button = 7 };

// OperationMode.
constexpr int OperationModeNormal = 0;
constexpr int OperationModeReadOnly = 1;
constexpr int OperationModeRow = 2;
constexpr int OperationModeSingle = 3;
constexpr int OperationModeMulti = 4;
constexpr int OperationModeExtended = 5;

// ColMerge.
constexpr int MergeNone = 0;
constexpr int MergeAlways = 1;
constexpr int MergeRestricted = 2;  // only where the column to the left is merged

// ScrollBars.
constexpr int ScrollBarsNone = 0;
constexpr int ScrollBarsHorizontal = 1;
constexpr int ScrollBarsVertical = 2;
constexpr int ScrollBarsBoth = 3;

// TypeHAlign.
constexpr int TypeHAlignLeft = 0;
constexpr int TypeHAlignRight = 1;
constexpr int TypeHAlignCenter = 2;

// The look of one cell after every level was consulted.
struct CellStyle {
    bool lock = false;
    Color fore = vbBlack;
    Color back = vbWhite;
    forms::Font font;
    CellType type = CellType::Edit;
    int maxEditLen = 60;
    double floatMin = -999999999999999.0;
    double floatMax = 999999999999999.0;
    int decimals = 2;
    bool separator = false;
    int hAlign = TypeHAlignLeft;
    std::string buttonText;  // caption of a button cell
};

// Rows or columns first..last of a grid (none while first > last), widened
// as changes come in.
struct IndexRange {
    int first = INT_MAX, last = -1;
    void Add(int from, int to) {
        first = std::min(first, from);
        last = std::max(last, to);
    }
    bool Empty() const { return first > last; }
};

class Spread : public Control {
public:
    Spread(Form* owner, std::string name, Geometry g, const Design& d = {});
    ~Spread() override;

    // While a batch is open, the grid's changes are gathered and told to the
    // backend together when the last batch closes, instead of one by one (a
    // screen filling a list changes thousands of cells and row heights in a
    // row). What the grid answers is the same at every moment; only the
    // window follows once, at the end.
    class ChangeBatch {
    public:
        explicit ChangeBatch(Spread& s);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        Spread& s_;
    };

    // Writes the cells of a list being filled (below).
    class CellWriter;

    // ---- size ----
    int MaxRows() const { return static_cast<int>(rows_.size()) - 1; }
    // Rows past the new count are dropped; 0 empties the grid. An active
    // cell past the new count moves up to the last row; emptying the grid
    // puts it back on row 1, so a grid filled again starts at its first row.
    // The cursor (Row/Col) is left alone.
    void SetMaxRows(int n);
    int MaxCols() const { return static_cast<int>(cols_.size()) - 1; }
    void SetMaxCols(int n);
    int ColHeaderRows() const { return 1; }
    // The last row / column holding data (text or value in a data cell).
    int DataRowCnt() const;
    int DataColCnt() const;

    // ---- the cursor ----
    int Row() const { return row_; }
    void SetRow(int row) { row_ = row; }
    int Col() const { return col_; }
    void SetCol(int col) { col_ = col; }

    // ---- cell data ----
    std::string Text() const { return GetText(col_, row_); }
    void SetText(const std::string& text);
    std::string GetText(int col, int row) const;
    // The same text without a copy: a view of the stored text where it shows
    // as stored, else of `scratch`, which holds the text made for showing.
    std::string_view GetText(int col, int row, std::string& scratch) const { return ShownText(col, row, scratch); }
    // The same for a caller already holding the cell's look, `look` being
    // Resolved(col, row): the look is not worked out a second time.
    std::string_view GetText(int col, int row, const CellStyle& look, std::string& scratch) const;
    void SetText(int col, int row, const std::string& text);
    // The value without formatting: a number cell answers "1234.5" where its
    // text shows "1,234.50".
    std::string Value() const { return GetValue(col_, row_); }
    void SetValue(const std::string& v) { SetText(v); }
    std::string GetValue(int col, int row) const;
    void SetValue(int col, int row, const std::string& v) { SetText(col, row, v); }
    // Number cells written and read as numbers (0 for an empty cell).
    double GetNumber(int col, int row) const;
    void SetNumber(int col, int row, double v);
    // A count that grows with every change to the grid's cells or rows
    // (texts, hidden values, looks, rows added, dropped or moved): what a
    // caller worked out from the cells holds while the count is unchanged.
    std::uint64_t Changes() const { return changes_; }
    // The hidden value of a cell.
    std::string CellTag() const { return GetCellTag(col_, row_); }
    void SetCellTag(const std::string& tag);
    std::string GetCellTag(int col, int row) const;
    void SetCellTag(int col, int row, const std::string& tag);

    // ---- cell looks, at the cursor (Row/Col, -1 = all) ----
    bool Lock() const { return Resolved(col_, row_).lock; }
    void SetLock(bool on);
    Color CellForeColor() const { return Resolved(col_, row_).fore; }
    void SetCellForeColor(Color c);
    Color CellBackColor() const { return Resolved(col_, row_).back; }
    void SetCellBackColor(Color c);
    std::string FontName() const { return Resolved(col_, row_).font.Name; }
    void SetFontName(const std::string& name);
    double FontSize() const { return Resolved(col_, row_).font.Size; }
    void SetFontSize(double size);
    bool FontBold() const { return Resolved(col_, row_).font.Bold; }
    void SetFontBold(bool on);
    bool FontItalic() const { return Resolved(col_, row_).font.Italic; }
    void SetFontItalic(bool on);
    bool FontUnderline() const { return Resolved(col_, row_).font.Underline; }
    void SetFontUnderline(bool on);
    forms::CellType CellType() const { return Resolved(col_, row_).type; }
    void SetCellType(forms::CellType t);
    void SetTypeMaxEditLen(int n);
    void SetTypeFloatMin(double v);
    void SetTypeFloatMax(double v);
    void SetTypeFloatDecimalPlaces(int n);
    void SetTypeFloatSeparator(bool on);
    void SetTypeHAlign(int a);
    // The caption of button cells.
    void SetTypeButtonText(const std::string& text);
    // A number cell in one step: data cell (col,row) made a number cell with
    // `decimals` places, grouped by thousands when `separator`, then given
    // `v`, as SetCellType, SetTypeFloatDecimalPlaces and
    // SetTypeFloatSeparator at the cell followed by SetNumber leave it, with
    // one notice instead of four. A cell outside the grid is left alone.
    void SetNumberCell(int col, int row, double v, int decimals, bool separator);
    // The look of one cell.
    CellStyle Resolved(int col, int row) const;
    // The font of one cell, as Resolved(col, row).font, without working out
    // the rest of its look.
    forms::Font CellFont(int col, int row) const;
    // Whether row `row` or cell (col,row) carries a font setting of its own
    // (face, size, bold, italic, underline). Where neither does, the cell
    // shows the font of its column: a walk down a column resolves it once.
    bool OwnFont(int col, int row) const;
    // Locking through direct arguments.
    void SetCellLock(int col, int row, bool on);

    // ---- columns and rows ----
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    // Widths in the grid's character units; -1 sets every column.
    double ColWidth(int col) const;
    void SetColWidth(int col, double width);
    // Heights in the grid's row-height units; -1 sets every row.
    double RowHeight(int row) const;
    void SetRowHeight(int row, double height);
    // The width column `col` needs for its longest text (character units).
    double MaxTextColWidth(int col) const;
    // The same for columns first..last, in one walk along the rows (the
    // cells lie row after row): element k is MaxTextColWidth(first + k).
    std::vector<double> MaxTextColWidths(int first, int last) const;
    int ColMerge(int col) const;
    void SetColMerge(int col, int mode);
    // The rows merged with (col,row) for display: first and last row.
    std::pair<int, int> MergedRows(int col, int row) const;
    // Sets the texts of row 0 from column 1 on.
    void SetColHeaders(const std::vector<std::string>& headers);

    // Inserts n empty rows before `row`; rows pushed past MaxRows are lost.
    void InsertRows(int row, int n);
    // Removes n rows from `row`; the rows below move up, empty rows fill the end.
    void DeleteRows(int row, int n);

    // ---- active cell and selection ----
    // The active cell; 0 when the grid has no row (or no column).
    int ActiveRow() const;
    int ActiveCol() const;
    // Makes (col,row) the active cell; LeaveCell fires and may cancel.
    void SetActiveCell(int col, int row);
    // The data rows a page of the grid shows from `row` on (down, or up when
    // `up`): the rows whose heights fit whole in its height less its frame,
    // the header row and a horizontal scroll bar the columns need; at least
    // 1. Page Up and Page Down move the active row by it.
    int RowsShown(int row, bool up = false) const;
    int OperationMode() const { return sheet_.operationMode; }
    void SetOperationMode(int mode);
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool on);
    int SelectedRowCount() const;
    std::vector<int> SelectedRows() const;
    void ClearSelection();

    // ---- the sheet ----
    int ScrollBars() const { return sheet_.scrollBars; }
    void SetScrollBars(int sb);
    // Scroll bars only when the content needs them.
    bool ScrollBarExtMode() const { return sheet_.scrollBarExtMode; }
    void SetScrollBarExtMode(bool on);
    Color GridColor() const { return sheet_.gridColor; }
    void SetGridColor(Color c);
    // The area beyond the last row and column.
    Color GrayAreaBackColor() const { return sheet_.grayArea; }
    void SetGrayAreaBackColor(Color c);
    // Header background, dark edge and text.
    Color ShadowColor() const { return sheet_.shadowColor; }
    void SetShadowColor(Color c);
    Color ShadowDark() const { return sheet_.shadowDark; }
    void SetShadowDark(Color c);
    Color ShadowText() const { return sheet_.shadowText; }
    void SetShadowText(Color c);
    // A selected block stays marked when the grid loses the focus.
    bool RetainSelBlock() const { return sheet_.retainSelBlock; }
    void SetRetainSelBlock(bool on);
    bool DisplayRowHeaders() const { return sheet_.rowHeaders; }
    void SetDisplayRowHeaders(bool on);
    bool DisplayColHeaders() const { return sheet_.colHeaders; }
    void SetDisplayColHeaders(bool on);

    // Grid units to twips (for backends): a column width counts characters of
    // the default font (120 twips each), a row height counts points (20 twips).
    static double ColWidthToTwips(double width) { return width * 120.0; }
    static double RowHeightToTwips(double height) { return height * 20.0; }

    // ---- events ----
    Event<int, int> Click;                       // Col, Row
    Event<int, int> DblClick;                    // Col, Row
    Event<int, int> Change;                      // Col, Row: the user changed a cell
    Event<int, int, int, int, bool&> LeaveCell;  // Col, Row, NewCol, NewRow, Cancel
    Event<int, int, int> ButtonClicked;          // Col, Row, ButtonDown: a button cell was pressed

    // ---- user input (forms::user and backends) ----
    // A click on a cell: the active cell moves there (LeaveCell, which may
    // refuse), rows are selected as the operation mode says, Click fires,
    // and a button cell that can be pressed fires ButtonClicked. A click on
    // a row header (column 0) does the same for that row, the active column
    // staying; a click on the header row only fires Click.
    void UserClickCell(int col, int row, int shift);
    void UserDblClickCell(int col, int row);
    // Types a whole new text into a cell (as the user does it): the cell
    // becomes active; Change fires when the text changed.
    void UserEditCell(int col, int row, const std::string& text);
    bool Editing() const { return edit_.active; }
    // The text being typed into the active cell.
    std::string EditText() const;
    bool CanEdit(int col, int row) const;
    // Whether the user can press the button of (col,row): a button cell in
    // the grid, not locked, in a shown row and column.
    bool CanPress(int col, int row) const;
    // EditMode: whether the active cell is being edited. Setting it false
    // ends the edit as Enter does (the typed text goes into the cell and
    // Change fires when it changed); setting it true starts editing the
    // active cell with its present text when the cell can be edited.
    bool EditMode() const { return edit_.active; }
    void SetEditMode(bool on);

    void SaveDesign() override;
    void RestoreDesign() override;
    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(int keyAscii) override;
    void FocusLeaving() override;
    // A click on the grid as a whole clicks its active cell.
    void UserClick() override;

    // A style slot: a value and the moment it was set.
    template <class T>
    struct Slot {
        T v{};
        std::uint64_t seq = 0;
    };
    struct StyleSet {
        Slot<bool> lock;
        Slot<Color> fore, back;
        Slot<std::string> fontName;
        Slot<double> fontSize;
        Slot<bool> bold, italic, underline;
        Slot<forms::CellType> type;
        Slot<int> maxEditLen;
        Slot<double> floatMin, floatMax;
        Slot<int> decimals;
        Slot<bool> separator;
        Slot<int> hAlign;
        Slot<std::string> buttonText;
    };

private:
    // The looks set on one cell or one row. Most carry a few small settings
    // (a lock, a bold face, a number type with its decimals): those stay in
    // place, each packed with its stamp into one word, with no allocation; a
    // fifth, a text (font name, button caption), a value that does not fit
    // (a negative or fractional number, a system colour) or a stamp past
    // what the word holds moves them all into a whole StyleSet.
    class Looks {
    public:
        Looks() = default;
        Looks(const Looks& o) : entries_(o.entries_), set_(o.set_ ? std::make_unique<StyleSet>(*o.set_) : nullptr) {}
        Looks& operator=(const Looks& o) {
            if (this != &o) {
                entries_ = o.entries_;
                set_ = o.set_ ? std::make_unique<StyleSet>(*o.set_) : nullptr;
            }
            return *this;
        }
        Looks(Looks&&) noexcept = default;
        Looks& operator=(Looks&&) noexcept = default;

        void Clear() {
            entries_.fill(0);
            set_.reset();
        }
        // Nothing set here.
        bool Empty() const { return !set_ && entries_[0] == 0; }
        // The setting of `slot` made here, with its stamp; false when none.
        template <class T>
        bool Get(Slot<T> StyleSet::*slot, Slot<T>& out) const;
        template <class T>
        void Put(Slot<T> StyleSet::*slot, const T& value, std::uint64_t seq);
        // Hands each setting kept in place to f(number, stamp, value);
        // false (and nothing handed) when the looks moved into a StyleSet.
        template <class F>
        bool VisitInPlace(F f) const;
        // On looks with nothing set, those of a whole-number cell of a list:
        // its type (a number), decimals, separator and lock, each stamped
        // `seq`, as Put called for each leaves them. False, with nothing set,
        // when the looks hold a setting or the stamp does not fit in place.
        bool PutNumberCell(int decimals, bool separator, bool lock, std::uint64_t seq);
        // The number a setting is kept under in place (0 for a text).
        template <class T>
        static std::uint32_t Number(Slot<T> StyleSet::*slot);
        // Whether any font setting is made here.
        bool HasFont() const;
        // Whether a setting numbered in `numbers` (bit n for number n) may
        // be made here: false only when none is.
        bool MayHold(std::uint32_t numbers) const;
        // The settings kept in place, as they lie; false when the looks
        // moved into a StyleSet.
        bool InPlace(std::array<std::uint64_t, 4>& out) const {
            if (set_) return false;
            std::copy(entries_.begin(), entries_.end(), out.begin());
            return true;
        }

    private:
        static constexpr int kInPlace = 4;
        void Spill();
        // The setting's number in the high 4 bits, the stamp in the next
        // 36, the value in the low 24; 0 is a free entry.
        std::array<std::uint64_t, kInPlace> entries_{};
        std::unique_ptr<StyleSet> set_;
    };

    // What few cells carry: a hidden value, a header's own text.
    struct CellExtra {
        std::string tag;
        bool explicitText = false;  // a header cell given its own text
    };
    // The looks of the grid's cells, each kept once however many cells carry
    // it: a cell holds the number of its looks. A list's cells written in one
    // run share their stamps (see CellStamp), so a column of a list carries
    // one or two looks, not one per cell. Number 0 is nothing set.
    class LooksTable {
    public:
        LooksTable();
        const Looks& operator[](std::uint32_t id) const { return items_[id]; }
        // The looks `from` with `slot` set to `value` at `seq`.
        template <class T>
        std::uint32_t Put(std::uint32_t from, Slot<T> StyleSet::*slot, const T& value, std::uint64_t seq);
        // The looks of a whole-number cell of a list (Looks::PutNumberCell),
        // every setting stamped `seq`; 0 when they do not fit in place.
        std::uint32_t NumberCell(int decimals, bool separator, bool lock, std::uint64_t seq);
        // Keeps only the looks `live` hands out (f(id&) for each number in
        // use, which it renumbers), once the table grew well past those in
        // use at the last time.
        bool Crowded() const { return items_.size() > std::max<std::size_t>(4096, 2 * liveAtLast_); }
        template <class ForEachId>
        void Compact(ForEachId forEachId);

    private:
        std::uint32_t Intern(Looks&& l);
        // What a put made lately: `from` given setting `number` = `value`
        // at `seq` became `to`.
        struct Remembered {
            std::uint32_t from = UINT32_MAX, to = 0, number = 0;
            std::uint64_t value = 0, seq = 0;
        };
        struct KeyHash {
            std::size_t operator()(const std::array<std::uint64_t, 4>& k) const;
        };
        std::vector<Looks> items_;
        // The looks kept in place, by their settings.
        std::unordered_map<std::array<std::uint64_t, 4>, std::uint32_t, KeyHash> byEntries_;
        std::size_t liveAtLast_ = 0;
        std::array<Remembered, 64> recent_{};
    };
    struct Cell {
        std::string raw;  // text, or the number as plain digits for a number cell
        std::uint32_t looks = 0;           // in the grid's LooksTable
        std::unique_ptr<CellExtra> extra;  // none until needed: most cells have none
        Cell() = default;
        Cell(const Cell& o)
            : raw(o.raw), looks(o.looks), extra(o.extra ? std::make_unique<CellExtra>(*o.extra) : nullptr) {}
        Cell& operator=(const Cell& o) {
            if (this != &o) {
                raw = o.raw;
                looks = o.looks;
                extra = o.extra ? std::make_unique<CellExtra>(*o.extra) : nullptr;
            }
            return *this;
        }
        Cell(Cell&&) noexcept = default;
        Cell& operator=(Cell&&) noexcept = default;
        bool ExplicitText() const { return extra && extra->explicitText; }
        void Clear() {
            raw.clear();
            looks = 0;
            extra.reset();
        }
        const std::string& Tag() const;
        void SetTag(const std::string& t) {
            if (extra)
                extra->tag = t;
            else if (!t.empty())
                extra = std::make_unique<CellExtra>(CellExtra{t, false});
        }
    };
    // One column's cells, row 0 first.
    using Column = LargeVector<Cell>;
    struct RowInfo {
        Looks looks;
        double height = -1;  // -1 = the default
        bool hidden = false;
        bool selected = false;
    };
    struct ColInfo {
        StyleSet style;
        double width = 9;
        bool hidden = false;
        int merge = MergeNone;
    };
    struct Sheet {
        StyleSet style;
        double defaultRowHeight = 12;
        int operationMode = OperationModeNormal;
        int scrollBars = ScrollBarsBoth;
        bool scrollBarExtMode = false;
        Color gridColor = RGB(192, 192, 192);
        Color grayArea = RGB(128, 128, 128);
        Color shadowColor = vbButtonFace;
        Color shadowDark = vbButtonShadow;
        Color shadowText = vbButtonText;
        bool retainSelBlock = false;
        bool rowHeaders = true, colHeaders = true;
    };
    struct Data {
        Sheet sheet;
        std::vector<ColInfo> cols;
        LargeVector<RowInfo> rows;
        // The cells column by column, the header row and column included:
        // a column holds one cell per row once any of its cells was written,
        // and none before (all of them empty), so the columns a list never
        // writes cost nothing however many rows it has.
        std::vector<Column> cells;
        int activeCol = 1, activeRow = 1;
    };
    struct EditState {
        bool active = false;
        int col = 0, row = 0;
        std::u32string buffer;
    };
    // The changes gathered while a batch is open.
    struct Held {
        int depth = 0;
        // The rows when the batch opened, and the fewest rows kept in place
        // since: rows after those were dropped, moved or cleared.
        int rowsAtStart = 0, rowsKept = 0;
        bool size = false, sheet = false, active = false, selection = false;
        IndexRange rows, cols;                    // rows and columns told whole
        IndexRange cellRows, cellCols;            // data cells
        IndexRange headerCols, headerRows;        // cells of row 0, of column 0
    };

    template <class T, class F>
    void SetStyle(Slot<T> StyleSet::*slot, const T& value, F notify);
    template <class T>
    void SetStyleAtCursor(Slot<T> StyleSet::*slot, const T& value);
    // A sheet-wide setting (none a cell's text or font depends on):
    // compare, assign, notify.
    template <class T>
    void SetSheet(T& field, const T& value) {
        AssignAndNotify(field, value, [this] { NotifyLayout(GridPart::Sheet); });
    }
    bool InRange(int col, int row) const;
    // One look of a cell in the grid without building the whole CellStyle:
    // the value set last on the cell, its row, its column or the sheet, else
    // `fallback`. Reading and writing texts needs only the cell type and the
    // number settings, a text's width only the font's size and face. Header
    // cells take their colours, type and lock otherwise (see Resolved): for
    // them only the font's looks come this way.
    template <class T>
    T DataLook(int col, int row, Slot<T> StyleSet::*slot, const T& fallback) const;
    // The same in two steps, for a walk down one column: the setting made
    // last on the sheet or the column (the same for all its cells), then
    // the cell's look over it.
    template <class T>
    const Slot<T>& ColumnLook(int col, Slot<T> StyleSet::*slot) const;
    template <class T>
    T CellLook(const Slot<T>& column, int col, int row, Slot<T> StyleSet::*slot, const T& fallback) const;
    // What a data cell's shown text depends on, as set on its column or
    // the sheet.
    struct TextLooks {
        const Slot<forms::CellType>* type;
        const Slot<std::string>* buttonText;
        const Slot<int>* decimals;
        const Slot<bool>* separator;
    };
    TextLooks TextLooksOf(int col) const;
    // The text data cell (col,row) shows, as ShownText.
    std::string_view ShownData(const TextLooks& looks, int col, int row, std::string& scratch) const;
    // What a data cell's shown width depends on besides its text: the
    // settings of its column (or the sheet), then those set later on its
    // row, then on the cell, as CellLook takes each; a walk down a column
    // reads each row's and cell's looks once for all five.
    struct WidthLooks {
        Slot<forms::CellType> type;
        Slot<int> decimals;
        Slot<bool> separator;
        Slot<double> size;
        Slot<bool> bold;
    };
    WidthLooks ColumnWidthLooks(int col) const;
    // Where the settings of cell (col,row) live: the cell's own, its row's,
    // its column's and the sheet's (null where there are none).
    struct LookSources {
        const Looks* own = nullptr;
        const Looks* row = nullptr;
        const StyleSet* column = nullptr;
        const StyleSet* sheet = nullptr;
    };
    LookSources SourcesOf(int col, int row) const;
    // Sets `target` to the newest setting of `slot` among `at`; left as it
    // is when none of them holds one.
    template <class T>
    static void TakeNewest(const LookSources& at, Slot<T> StyleSet::*slot, T& target);
    // Takes into `w` the settings of `looks` newer than those it holds.
    static void NewerWidthLooks(const Looks& looks, WidthLooks& w);
    // Takes into `w` the settings of `other` newer than its own.
    static void NewerWidthLooks(const WidthLooks& other, WidthLooks& w);
    // The length of the text data cell (col,row) shows (double-byte
    // characters counting two) given its looks `w`, for most number cells
    // without making the text.
    std::size_t ShownDataLength(const TextLooks& looks, const WidthLooks& w, int col, int row,
                                std::string& scratch) const;
    // The cell (col,row) to be written; null outside the grid.
    Cell* CellAt(int col, int row);
    const Cell* CellAt(int col, int row) const;
    // The cell (col,row), which must be in the grid, to be written: its
    // column's cells are made if they were not.
    Cell& WrittenAt(int col, int row) {
        ++changes_;
        Column& column = cells_[static_cast<std::size_t>(col)];
        if (column.empty()) [[unlikely]]
            column.resize(rows_.size());
        return column[static_cast<std::size_t>(row)];
    }
    // The cell (col,row), which must be in the grid.
    const Cell& At(int col, int row) const {
        const Column& column = cells_[static_cast<std::size_t>(col)];
        return column.empty() ? NoCell() : column[static_cast<std::size_t>(row)];
    }
    // Every cell of a column never written.
    static const Cell& NoCell();
    // The looks of a cell.
    const Looks& LooksOf(const Cell& c) const { return looks_[c.looks]; }
    // Sets one look of cell `c` (of this grid).
    template <class T>
    void PutLook(Cell& c, Slot<T> StyleSet::*slot, const T& value, std::uint64_t seq) {
        c.looks = looks_.Put(c.looks, slot, value, seq);
        if (looks_.Crowded()) CompactLooks();
    }
    // The looks table keeps only the looks some cell still carries.
    void CompactLooks();
    // The stamp of a setting on one cell, and of one on a row, a column or
    // the sheet. Settings on cells in a row of such calls share one stamp:
    // a cell's looks are only ever weighed against those of its row, its
    // column and the sheet, never against another cell's, so stamps that
    // keep their order against those settings read as one per cell would.
    std::uint64_t CellStamp() {
        if (!cellRun_) {
            ++seq_;
            cellRun_ = true;
        }
        return seq_;
    }
    std::uint64_t WideStamp() {
        cellRun_ = false;
        return ++seq_;
    }
    std::string Display(const Cell& c, const CellStyle& st, int col, int row) const;
    // The text (col,row) shows: a view of the stored text where it is shown
    // as stored, else of `scratch`, which holds the text made for showing.
    std::string_view ShownText(int col, int row, std::string& scratch) const;
    void Store(int col, int row, const std::string& text);
    // The same into cell (col,row) of the grid.
    void Store(Cell& c, int col, int row, const std::string& text);
    // A number into a number cell (col,row): rounded to its decimals, or
    // nothing when outside its range.
    void StoreNumber(Cell& c, int col, int row, double v);
    // The same with the cell's decimals known.
    void StoreNumber(Cell& c, int col, int row, double v, int decimals);
    // Whether `v` lies in the number range of data cell (col,row), which is
    // `c` (its floatMin..floatMax as the cascade gives them).
    bool InNumberRange(const Cell& c, int col, int row, double v) const;
    // Data cell (col,row) made a number cell holding the whole number `v`,
    // as SetNumberCell leaves it, without its notice.
    void StoreWholeNumberCell(Cell& c, int col, int row, double v, int decimals, bool separator);
    // Tells the backend of a change to the cells, their looks or the grid's
    // size, now or when the batch closes; the widths noted for the columns
    // it may touch are forgotten (see noted_).
    void Notify(GridPart part, int col = 0, int row = 0);
    // The same for a change no cell's shown text or font depends on (a
    // width, a height, a hidden column or row, a sheet colour): the noted
    // widths stay.
    void NotifyLayout(GridPart part, int col = 0, int row = 0);
    // Tells the backend now, batch or not.
    void Tell(GridPart part, int col = 0, int row = 0);
    void Hold(GridPart part, int col, int row);
    // The last batch closed: what was gathered is told.
    void TellHeld();
    // Rows 0..n; a column's cells keep their room when it shrinks a little
    // and at least double when they grow, so a grid filled a row at a time
    // costs little per row; a long list emptied gives its room back.
    void ResizeRows(int n);
    void CommitEdit();
    void CancelEdit();
    void MoveActive(int col, int row, int shift);
    // The first column from `col` on, going by `step` (+1 or -1), that is
    // not hidden.
    int ShownCol(int col, int step) const;
    static std::string ColumnLetters(int col);

    Data data_, design_;
    Sheet& sheet_;
    std::vector<ColInfo>& cols_;
    LargeVector<RowInfo>& rows_;
    std::vector<Column>& cells_;
    LooksTable looks_;
    std::uint64_t seq_ = 0;
    std::uint64_t changes_ = 0;  // see Changes()
    bool cellRun_ = false;  // the last stamp went to a cell
    // The longest text of each column, noted as a writer (CellWriter) writes
    // a list into a grid emptied before, so that the widest-text walk
    // (MaxTextColWidths) need not read the cells again. A column's note
    // holds while its rows 1..through were each written by a writer, in
    // order, with the column's font (no row or cell setting a size or a
    // face) or made bold by the writer, and nothing changed a text or a look
    // of the column since: any such change forgets it (Notify), and so do
    // rows dropped under it.
    struct NotedWidth {
        static constexpr std::size_t kShorter = SIZE_MAX;
        bool valid = false;
        int through = 0;  // rows 1..through noted
        // The longest shown length among rows 1..through-1 in the column's
        // font, and among those made bold.
        std::size_t longest = 0, longestBold = 0;
        // That of row `through`, whether made bold; kShorter for a text no
        // longer in bytes than `longest`, not counted.
        std::size_t last = 0;
        bool lastBold = false;
        // Row `through` written as a text shown as stored (`counted`): its
        // length noted; any other text forgets the note.
        void NoteText(std::string_view text, bool counted);
        // Row `through` written as a number shown `length` long; -1 (a
        // length not told from its digits) forgets the note.
        void NoteShown(int length);
        // Row `through`, holding `raw`, made bold.
        void NoteBold(std::string_view raw);
        // Row `row` written: a note of rows written in order takes it (true),
        // any other row forgets the note.
        bool Take(int row) {
            if (row != through + 1) {
                valid = false;
                return false;
            }
            std::tie(longest, longestBold) = Longest();
            through = row;
            last = kShorter;
            lastBold = false;
            return true;
        }
        // The longest lengths through row `through`: in the column's font,
        // and made bold.
        std::pair<std::size_t, std::size_t> Longest() const {
            std::size_t inFont = longest, bold = longestBold;
            if (last != kShorter) {
                std::size_t& into = lastBold ? bold : inFont;
                into = std::max(into, last);
            }
            return {inFont, bold};
        }
    };
    std::vector<NotedWidth> noted_;
    // The grid has no data rows: every column's note holds, with nothing.
    void NoteEmpty() { noted_.assign(cols_.size(), NotedWidth{.valid = true}); }
    // Column `col`'s note, when it holds; null otherwise.
    NotedWidth* NotedAt(int col) {
        const auto c = static_cast<std::size_t>(col);
        return col >= 1 && c < noted_.size() && noted_[c].valid ? &noted_[c] : nullptr;
    }
    // Row `row` of column `col` written: the note of a column written in
    // order takes the row, else it is forgotten.
    NotedWidth* NextNoted(int col, int row) {
        NotedWidth* n = NotedAt(col);
        return n && n->Take(row) ? n : nullptr;
    }
    int row_ = 1, col_ = 1;
    int anchorRow_ = 0;
    EditState edit_;
    Held held_;
};

// Writes the cells of a list being filled, each as the calls named
// below leave it, for less per cell: the cell is reached once for its
// value and its lock, and the changes are told when the writer goes (it
// keeps a batch open). A screen filling thousands of cells writes them
// this way; cells outside the grid's data take the calls' own road.
class Spread::CellWriter {
public:
    explicit CellWriter(Spread& s) : s_(s), batch_(s) {}
    ~CellWriter();
    CellWriter(const CellWriter&) = delete;
    CellWriter& operator=(const CellWriter&) = delete;

    // As SetText(col, row, text), then SetCellLock(col, row, lock).
    void Text(int col, int row, std::string_view text, bool lock);
    // As SetNumberCell(col, row, v, decimals, separator), then
    // SetCellLock(col, row, lock).
    void Number(int col, int row, double v, int decimals, bool separator, bool lock);
    // As SetFontBold(true), then SetFontUnderline(true) at (col,row), the
    // cursor left alone.
    void Emphasize(int col, int row);

    // One column of the rows AppendRows adds, each row's value read by the
    // row's place among them (0 for the first).
    struct ListColumn {
        int col = 0;
        // Whole numbers, written as Number(col, row, v, 0, true, true);
        // else texts, written as Text(col, row, text, true).
        bool number = false;
        // Row k's text into `text` (which may view `scratch`), or its number
        // into `v`: false where the value is not one to write so. Called
        // from several threads at once, each with its own scratch.
        std::function<bool(int k, std::string_view& text, std::string& scratch)> text;
        std::function<bool(int k, double& v)> value;
        // Made bold and underlined (Emphasize) in the rows emphasized(k) names.
        bool emphasis = false;
    };
    // Adds `count` rows after the grid's last and writes `columns` into
    // them as, row after row, Text or Number of each column and then
    // Emphasize of its emphasis columns where emphasized(k), would: a
    // long list is written column by column, a few columns at once, each on
    // a thread of its own (emphasized is called from those threads too).
    // False, the grid left with the rows it had, where a value is not one to
    // write so or a column's own looks make its cells other than plain
    // texts and whole numbers: the caller then writes the rows cell by cell.
    bool AppendRows(int count, const std::vector<ListColumn>& columns, const std::function<bool(int k)>& emphasized);

private:
    // The data cell (col,row), or null when it is not one.
    Cell* DataCell(int col, int row);
    void Written(int col, int row, Cell& c, bool lock);

    Spread& s_;
    ChangeBatch batch_;
    IndexRange rows_, cols_;  // the cells written
};

}  // namespace forms
