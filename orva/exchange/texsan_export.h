// The teXsan export: texsan.ins, atoms.dat (80-column cards with the esds of the SHELXL
// listing) and atoms.pks, all with LF line ends.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orva {

struct TexsanStyleRow {
  const char *Key;    // one or two upper-case letters, matched against the label's start
  const char *Radius; // covalent radius in angstrom, as written
  const char *Code;   // the eight-character style code
};
const std::array<TexsanStyleRow, 78> &TexsanElementStyle();

// The 22 characters of an atom's INF card before its flags: three blanks, the radius, three
// blanks and the code. A two-letter key overrides a one-letter one (CL1 takes CL, C12 takes C).
// A label that no key matches gets TexsanDefaultCode with `defaultRadius` (the element's bond
// radius; 1.5 when that is not a usable number).
std::string TexsanStyleText(const std::string &label, double defaultRadius);
inline constexpr const char *TexsanDefaultCode = "*D0Y*0i0";

// One line of the listing's atom table: its text, trimmed, and its line number (from 1).
struct ListingRow {
  int Line = 0;
  std::string Text;
};

// The non-empty trimmed lines of the listing's last atom table: after its heading line (either
// of SHELXL's two spacings) up to "Final Structure Factor Calculation" or the end of the file.
// Empty when the listing has no such table.
std::vector<ListingRow> TexsanListingRows(const std::vector<std::string> &listing);

// The atom table of a listing and the name its messages show.
struct TexsanListing {
  std::string Name;
  std::vector<ListingRow> Rows;
};

// How the listing names an atom: its label, and for an atom of a residue "_" and the residue
// number ("C1_2"), then inside a PART the part's letter ("O1_1a" in PART 1, "F9_2b" in PART 2).
std::string ListingKey(const std::string &label, int residue, int part = 0);

// An atom's value line (label first) and its esd line. The line after a value line is its esd
// line only when every word on it is a number; otherwise Esds is empty (an L.S. 0 listing).
struct ListingPair {
  std::vector<std::string> Values, Esds;
  int ValueLine = 0;
  bool HasEsdLine = false;
};
// The first value line whose first word equals `key`, both upper-cased.
std::optional<ListingPair> FindListingPair(const std::vector<ListingRow> &rows,
                                           const std::string &key);

// The equivalent isotropic U, a third of the trace of U in Cartesian axes, from the cell;
// (U11 + U22 + U33) / 3 when the cell has no volume.
double EquivalentU(const CellParams &cell, double u11, double u22, double u33, double u23,
                   double u13, double u12);

// 8 pi squared, as the cards are computed with it.
inline constexpr double TexsanEightPiSquared = 78.956835208714868955;

struct TexsanFiles {
  std::vector<std::string> Ins, Atoms, Peaks;
  // To be shown before the final message, in order.
  std::vector<std::string> Messages;
};

// The three files of the open model. `listing` is the listing's atom table, or nothing when
// there is no listing (every atom then has zero esds). `created` is the date and time text of
// the third title card. Throws ConversionError naming the listing, the line and the atom when a
// value the cards take from the listing is no number.
TexsanFiles TexsanExport(const Workspace &ws, const std::optional<TexsanListing> &listing,
                         const std::string &created);

// Names the atoms the listing's table lacks; they are written with zero esds.
std::string TexsanMissingAtomsMessage(const std::vector<std::string> &labels);
// Says that the listing's atom table has no esd lines (or names the atoms without one).
std::string TexsanNoEsdMessage(const std::string &listing, const std::vector<std::string> &labels,
                               bool all);
inline constexpr const char *TexsanDoneMessage = "Three Files Created! Without Any Errer";
inline constexpr const char *TexsanTwoColumnMessage =
    "Check if your data is correct or not! Two-column data abnormally included in your LST";
inline constexpr const char *TexsanHProblemMessage = "there are some problems!!";
// The message for a listing that does not exist; `listing` is its name.
std::string TexsanNoListingMessage(const std::filesystem::path &listing);

} // namespace orva
