// "List of XYZs": the fractional coordinates of every displayed atom, computed back from the
// view, so copies and turned or shifted views list the positions as drawn.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <string>
#include <vector>

namespace orva {

// One displayed atom's row: its label and fractional coordinates, where it stands in the
// display list, and its SFAC number when asked for.
struct ListedCoordinate {
  std::string label;
  double x = 0, y = 0, z = 0;
  int kind = NonH, index = 0;
  int sfac = 0;
};

struct ListingOptions {
  bool sfac = false; // read AtomElem / HElem into `sfac`
};

// The one builder of the coordinate rows of the displayed atoms ("List of XYZs" and the new
// instruction file's working rows): non-hydrogen atoms 1..AtomCount in display order, then
// hydrogen atoms 1..HCount; no peaks.
std::vector<ListedCoordinate> ListedCoordinates(const Workspace &ws, ListingOptions opt = {});

// The text of one value in at most 12 characters: rounding noise below 1e-10 is 0, never an
// exponent (a cut exponent would read as another number), rounded to the decimals that fit
// and never cut; a value whose rounded whole part does not fit shows 12 stars, NaN "NaN",
// infinity "Inf" or "-Inf".
std::string ListedCoordinateText(double v);

// The grid rows: the headings "Label", "X", "Y", "Z", then one row per listed atom.
std::vector<std::array<std::string, 4>> ListedCoordinateRows(const Workspace &ws);

} // namespace orva
