// A small P21/c structure built by hand for the editing tests: C1..C6 and O1 (non-H), H1..H3
// and two peaks, with a header TITL .. L.S. .. WGHT.
#pragma once
#include "orva/model/workspace.h"

#include <filesystem>
#include <string>
#include <vector>

namespace editingtest {

struct Atom {
  std::string label;
  int elem;
  double x, y, z, occ = 1.0;
};

// Header rows: 0 TITL, 1 CELL, 2 ZERR, 3 LATT 1, 4 SYMM, 5 SFAC, 6 UNIT, 7 L.S., 8 BOND,
// 9 FMAP, 10 PLAN, 11 WGHT.
orva::Workspace SmallStructure();
// Header lines by keyword rows, with the markers derived.
void SetHeader(orva::Workspace &ws, const std::vector<std::string> &lines);
// Places atom (kind, i) in the view at (x, y, 0) angstrom, so that a press at its screen point
// finds it (view: 400 x 400 pixels, 20 angstrom across).
void PlaceInView(orva::Workspace &ws, int kind, int i, double x, double y);
// The screen point of a view position in that view.
double ScreenXOf(double x);
double ScreenYOf(double y);

// A file of tests/fixtures read as an open reads it (copied into `tmp` beside the program's
// settings), its free variables refreshed.
orva::Workspace ReadFixture(const std::filesystem::path &tmp, const std::string &fixture);
// The index of the atom `label` of `kind` in the asymmetric unit, 0 when there is none.
int IndexOf(const orva::Workspace &ws, int kind, const std::string &label);

} // namespace editingtest
