// The graphics surface on a text terminal drawn from the shapes it was drawn with rather than
// from its pixels, for a chart of bars, lines and labels. An area fills its cells in its
// colour; its top inside a cell is a lower block of the nearest eighth (U+2581..U+2588) and
// its side inside a cell a left block of the nearest eighth (U+2589..U+258F), so that
// neighbouring bars stay apart by colour. Each column of cells belongs to the area that
// covers most of it; on a surface with areas narrower than a cell, to the tallest it covers,
// so that no tall month is lost, and the lines in their edges' colour that part such areas
// are left out, as they would stand in every column. Where an area stands on another, the
// cell they meet in is the lower one's top on the upper one's colour. Lines are box-drawing
// characters in their colours, joined where they meet, and over an area they cross they
// stand on its colour; an area's top block wins over a line, and a line that runs along an
// area's edge in that edge's colour is the edge itself. Text shows as its characters over
// all (PlaceTexts), but for figures that would run together in a row of cells: from the
// left, each that would stand next to the one kept before it is left out.
#pragma once

#include <vector>

#include "display/graphics.h"
#include "display/terminal/symbol_cells.h"

namespace pacery {

// The surface as its mode's text rows of 80 cells, row by row. Without bright backgrounds
// only the dark eight stand behind a block or a character.
std::vector<SymbolCell> ShapeCells(const Graphics& graphics, bool bright_backgrounds);

}  // namespace pacery
