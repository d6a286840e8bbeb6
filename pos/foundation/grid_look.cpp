/*
 * Styles a grid by moving its cursor (Row, Col) to the header row, a column or the whole sheet and
 * then setting properties that act there. SpreadHeadSet and SpreadColorSet undo those moves
 * through KeepCursor, while WholeNumberColumns does not.
 */
#include "pos/foundation/grid_look.h"

#include "platform/forms/spread.h"

namespace {

// Puts the grid's cursor back where the caller left it.
class KeepCursor {
public:
    explicit KeepCursor(forms::Spread& grid) : grid_(grid), row_(grid.Row()), col_(grid.Col()) {}
    ~KeepCursor() {
        grid_.SetRow(row_);
        grid_.SetCol(col_);
    }
    // A copy would put the cursor back a second time from its own destructor.
    KeepCursor(const KeepCursor&) = delete;
    KeepCursor& operator=(const KeepCursor&) = delete;

private:
    forms::Spread& grid_;
    int row_, col_;
};

}  // namespace

void SpreadHeadSet(forms::Spread& Grid) {
    // Has to be a named local: a temporary would restore the cursor before the loop moves it.
    KeepCursor keep(Grid);
    Grid.SetScrollBarExtMode(true);
    Grid.SetRow(0);
    for (int col = 1; col <= Grid.MaxCols(); ++col) {
        Grid.SetCol(col);
        Grid.SetFontUnderline(true);
    }
    Grid.SetShadowText(0x800000);  // navy
}

void SpreadColorSet(forms::Spread& Grid) {
    KeepCursor keep(Grid);
    Grid.SetShadowColor(forms::RGB(223, 242, 252));
    Grid.SetShadowDark(forms::RGB(211, 214, 222));
    Grid.SetGrayAreaBackColor(0xFDF6F2);
    Grid.SetGridColor(forms::RGB(211, 214, 222));
    Grid.SetRetainSelBlock(true);
    // Row -1 with Col -1 addresses the whole sheet, headers included.
    Grid.SetRow(-1);
    Grid.SetCol(-1);
    Grid.SetFontName("돋움");
}

void WholeNumberColumns(forms::Spread& Grid, int first, int last) {
    // With first above last nothing changes, the cursor included.
    for (int col = first; col <= last; ++col) {
        Grid.SetRow(-1);
        Grid.SetCol(col);
        Grid.SetCellType(forms::CellType::Number);
        Grid.SetTypeFloatDecimalPlaces(0);
        Grid.SetTypeFloatSeparator(true);
    }
}
