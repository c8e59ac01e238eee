// The coordinate files written from the model: Cartesian (.abc), PDB, XYZ, fragment files,
// the Gaussian input and a new instruction file of all displayed atoms.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// <base>_<n><extension> beside `current` (its name less its suffix), n the smallest number
// from 1 whose file does not exist yet. `extension` includes the dot.
std::filesystem::path NumberedName(const std::filesystem::path &current,
                                   const std::string &extension);

// One line per displayed atom, non-H first (a copy within 0.01 A of its own atom or of another
// copy of it written once): the label padded to 8, the view's Cartesian X, Y, Z 10 wide with 5
// decimals. A value that fills its field gets one blank before it.
std::vector<std::string> CartesianLines(const Workspace &ws);

// Every export of coordinates below throws CommandStopped naming the atom when a coordinate
// it writes has no text within its columns (NaN, infinity, or too wide for them).

// HEADER, REMARK, a HETATM record per displayed atom (a copy within 0.01 A of its own atom or
// of another copy of it written once), CONECT records from the bond lists, END.
std::vector<std::string> PdbLines(const Workspace &ws);

// The cell line with the space-group name and number, then the asymmetric unit's labels and
// fractional coordinates.
std::vector<std::string> XyzLines(const Workspace &ws);

// The first refusal of "Save Fragment", or nothing when the fragment can be written.
std::optional<std::string> FragmentRefusal(const Workspace &ws);
// The fragment file of a Cartesian import (origin atom first, Cartesian angstrom).
std::vector<std::string> FragmentLines(const Workspace &ws);

// The displayed atoms as the Gaussian job takes them: the .abc layout, an atom closer than
// 0.01 A to an earlier atom of its kind left out.
std::vector<std::string> GaussianCoordinateLines(const Workspace &ws);
struct GaussianJob {
  std::vector<std::string> Head, Coordinates, Tail;
  std::string Title;
  int Charge = 0, Multiplicity = 1;
};
std::vector<std::string> GaussianInputLines(const GaussianJob &job);

// A displayed atom with the fractional position recomputed from the view.
struct WorkingAtom {
  std::string Label;
  int Sfac = 0;
  double X = 0, Y = 0, Z = 0;
  int Kind = NonH;
  int Index = 0;  // in the display list of its kind
  int Source = 0; // the atom of the asymmetric unit it is, or is a copy of
  // Its source atom's occupancy as SHELXL reads it, as a sof field holds it (code and value),
  // and the sof of the PART line that gives it, as read, when one does.
  double Sof = 11;
  std::string PartSof{};
  int Part = 0; // its source atom's PART and residue
  std::string ResiClass{}, ResiChain{};
  int ResiNumber = 0;
};
// The atom of the asymmetric unit that displayed atom `index` of `kind` is, or is a copy of.
int DisplayedSource(const Workspace &ws, int kind, int index);
// For each displayed atom of `kind` (1..count): the displayed atom it is written as. A copy
// within 0.01 A of its own source atom, or of another copy of it kept before, is written as
// that atom; every other atom as itself.
std::vector<int> WrittenAs(const Workspace &ws, int kind);
// Every displayed atom, non-H first, with its own SFAC number and its fractional coordinates
// from its view position relative to the image of the cell origin (independent of the
// orientation): the rows of "List of XYZs" (ListedCoordinates) with their SFAC numbers.
std::vector<WorkingAtom> WorkingCoordinates(const Workspace &ws);
// The grid text of a coordinate: the text of "List of XYZs".
std::string WorkingCoordinateText(double v);
// The rows of the working-coordinates window: label and the three texts.
std::vector<std::array<std::string, 4>> WorkingGridRows(const std::vector<WorkingAtom> &atoms);
// The new instruction file: the header without FVAR lines, FVAR 1 (1 when the model has none;
// every free variable when a header line or an atom's occupancy refers to one), the atoms
// isotropic, each with its source atom's occupancy, PART and residue (RESI lines, "RESI 0"
// after the last), the HKLF line, END.
std::vector<std::string> NewInsLines(const Workspace &ws, const std::vector<WorkingAtom> &atoms);

// "Save All Expanded Atoms As a New *.ins": the atoms written (a copy within 0.01 A of its own
// atom or of another copy of it left out; each residue one block, in display order), the
// file's lines, and the warnings to show.
struct NewInsFile {
  std::vector<WorkingAtom> Atoms;
  std::vector<std::string> Lines, Warnings;
};
NewInsFile NewInstructionFile(const Workspace &ws);

} // namespace orva
