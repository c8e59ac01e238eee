// Presslet's publication tables of one CIF: crystal data, coordinates, displacement parameters,
// distances and angles, contacts, torsions, the symmetry-letter legend and the operations.
#pragma once
#include "crystaldata/cif_structure.h"
#include "presslet/symmetry_letters.h"

#include <string>
#include <string_view>
#include <vector>

namespace presslet {

enum class CifType { FromShelxl, FromTeXsan, ShelxlContactsFromTeXsan };

struct PressletOptions {
  CifType cifType = CifType::FromShelxl;
  bool omitHydrogenXyz = false;     // from Tables 2 and 3
  bool omitHydrogenGeometry = true; // from distances, angles, torsions and contacts
  bool occupancyColumn = false;     // "sof" in Table 2

  bool TexsanCif() const { return cifType == CifType::FromTeXsan; }
};

// One row of the output grid: the "Use" mark and the TAB-led text.
struct OutputRow {
  std::string use;
  std::string text;
  bool namesFile = false; // a table title with the CIF's file name in it
};

inline constexpr const char *kUse = "Use";
inline constexpr int kTable1FirstRow = 3; // item k sits at row k + 3
inline constexpr int kTable1RowCount = 36;

enum class LoopKind { Atoms = 1, Aniso, Bonds, Angles, Torsions, Contacts };

// A label counts as hydrogen when it starts with "H" and not with an element symbol that
// starts with H. The coordinate tables also spare the upper-case symbols.
bool IsHydrogenInXyz(std::string_view label);
bool IsHydrogenInGeometry(std::string_view label);

// The CIF's lines, trimmed as the main window shows them, and its blocks and loops read
// once from the lines as they stand in the file.
struct TokenizedCif {
  std::vector<std::string> lines;
  crystaldata::CifStructure structure;
};
TokenizedCif Tokenize(const std::vector<std::string> &rawLines);

// The loops of the tables, all from the data block (the block of the atom-site loop, else
// the first); nullptr when that block lacks one.
struct CifTableLoops {
  const crystaldata::CifLoop *symmetry = nullptr;
  int symmetryColumn = -1;
  // A lone operation tag outside any loop: the row after it, -1 when absent.
  int symmetryLineStart = -1;
  const crystaldata::CifLoop *atoms = nullptr;
  const crystaldata::CifLoop *aniso = nullptr;
  const crystaldata::CifLoop *bonds = nullptr;
  const crystaldata::CifLoop *angles = nullptr;
  const crystaldata::CifLoop *torsions = nullptr;
  const crystaldata::CifLoop *contacts = nullptr;
};
CifTableLoops FindTableLoops(const TokenizedCif &cif);

// One line per row of the loop, each beginning with a TAB; values are taken by their tags.
// Symmetry codes get their letters from `codes`.
std::vector<std::string> ReadLoop(const crystaldata::CifLoop &loop, LoopKind kind,
                                  const PressletOptions &options, SymmetryCodeTable &codes);
// The operation lines "(n) x, y, z" of a column of operations.
std::vector<std::string> ReadSymmetryOperations(const crystaldata::CifLoop &loop, int column);
// The same from the lines after a lone operation tag, while they look like operations.
std::vector<std::string> ReadSymmetryOperations(const TokenizedCif &cif, int startRow);

// Appends the lines two to a row: a lone last line for an odd count, a blank row for even.
void AppendTwoToARow(std::vector<OutputRow> &rows, const std::vector<std::string> &lines);

// All rows of the output grid, row 0 empty; rows after Table 1 are marked "Use", Table 1
// takes the Detailed preset. Geometry rows flagged "no" are left out, and a table left with
// no row goes with its heading; angles without distances stand under Table 4's heading.
// `notes` receives, one line each, why a loop of the CIF gave no table.
std::vector<OutputRow> BuildTables(const TokenizedCif &cif, const std::string &fileName,
                                   const PressletOptions &options, SymmetryCodeTable &codes,
                                   std::vector<std::string> *notes = nullptr);

} // namespace presslet
