#pragma once
// The common look of the program's grids. SpreadHeadSet and SpreadColorSet
// leave the grid's cursor (Row, Col) where the caller had it.
namespace forms {
class Spread;
}

// Scroll bars only where the content needs them; the header row's cells of
// columns 1..MaxCols underlined, the header text in navy (&H800000).
void SpreadHeadSet(forms::Spread& Grid);

// The list screens' colours: headers RGB(223, 242, 252) with the dark edge
// RGB(211, 214, 222), the empty area &HFDF6F2, grid lines RGB(211, 214, 222);
// a selected block stays marked without the focus; the font "돋움" for the
// whole sheet, headers included.
void SpreadColorSet(forms::Spread& Grid);

// Columns `first`..`last` as whole-number cells grouped by thousands
// ("5,449,610"), right-aligned as figures stand. Leaves the cursor on the
// whole column `last` (Row -1).
void WholeNumberColumns(forms::Spread& Grid, int first, int last);
