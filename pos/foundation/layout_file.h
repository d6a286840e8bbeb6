#pragma once
// The layout file Grid.ini in the configuration folder (next to platform.conf,
// so each user keeps their own, and an installed program never writes into
// its own folder): grid column widths, a few
// whole numbers (the stock screen's splitter position) and the last window
// size of each screen. A profile file in code page 949 with CR LF lines, so any
// INI reader can open it:
//
//   [FRM_SALE]
//   SPS=4,12.5,10,...        widths of columns 1..MaxCols, in grid units
//   SIZE=15360,11520         outer width and height in twips (never read back)
//   [FRM_JEGO_STATE]
//   CHSPLIT=7470
//
// Section names are screen names and keys grid or value names, both
// upper-cased before use. The routines report nothing: a missing file or key
// reads as empty and a failed write goes unnoticed.
#include <cstdint>
#include <filesystem>
#include <string>

namespace forms {
class Form;
class Spread;
}  // namespace forms

// The layout file: sys::ConfigFolder() + "Grid.ini". While it does not exist,
// a Grid.ini left in the program folder is taken over (copied) on first use,
// so earlier layouts are read once and the program folder is never written.
std::filesystem::path GridIniFile();

// Applies the stored widths of the grid. A stored list with another number of
// parts than the grid has columns, or with a part that is not a number, is
// replaced by the grid's current widths. A stored 0 gives the width 10.
void GridColWidthLoad(const std::string& ScreenName, forms::Spread& Grid);
// Writes the widths of columns 1..MaxCols, joined by ",".
void GridColWidthSave(const std::string& ScreenName, forms::Spread& Grid);
// GridColWidthSave for every grid of the screen, under the screen's name.
void FormGridColWidthSave(forms::Form& Screen);

// A whole number of the layout file (its first 10 characters are read). A
// missing or blank value writes Default and answers it; a value whose number is
// 0, or that does not fit 32 bits, answers Default without writing; any other
// number is answered rounded to a whole number (a half to the even one).
std::int32_t GridIniValueGet(const std::string& Section, const std::string& Key, std::int32_t Default);
void GridIniValueSet(const std::string& Section, const std::string& Key, std::int32_t Value);

// Writes "<Width>,<Height>" under the key SIZE of the screen's section.
void FormSizeSave(const std::string& ScreenName, std::int32_t Width, std::int32_t Height);
