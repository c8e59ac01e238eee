// Presslet's publication tables of one CIF: crystal data, coordinates, displacement parameters,
// distances and angles, contacts, torsions, the symmetry-letter legend and the operations.
#pragma once
#include "presslet/cif_line_tokens.h"
#include "presslet/symmetry_letters.h"

#include <string>
#include <vector>

namespace presslet {

enum class CifType { FromShelxl, FromTeXsan, ShelxlContactsFromTeXsan };

struct PressletOptions {
  CifType cifType = CifType::FromShelxl;
  bool omitHydrogenXyz = false;     // from Tables 2 and 3
  bool omitHydrogenGeometry = true; // from distances, angles, torsions and contacts
  bool occupancyColumn = false;     // "sof" in Table 2

  bool TexsanCif() const { return cifType == CifType::FromTeXsan; }
  bool TexsanContacts() const { return cifType != CifType::FromShelxl; }
};

// One row of the output grid: the "Use" mark and the TAB-led text.
struct OutputRow {
  std::string use;
  std::string text;
};

inline constexpr const char *kUse = "Use";
inline constexpr int kTable1FirstRow = 3; // item k sits at row k + 3
inline constexpr int kTable1RowCount = 36;

// Rows (indices into the CIF lines, from 0) of the loops a CIF may hold; -1 when absent.
struct LoopStartRows {
  int symmetry = -1;
  int atoms = -1;
  int aniso = -1;
  int bonds = -1;
  int angles = -1;
  int torsions = -1;
  int contacts = -1;
  int labelHeader = -1;
  int occupancyHeader = -1;
};

enum class LoopKind { Atoms = 1, Aniso, Bonds, Angles, Torsions, Contacts };

// A label counts as hydrogen when it starts with "H" and not with an element symbol that
// starts with H. The coordinate tables also spare the upper-case symbols.
bool IsHydrogenInXyz(const std::string &label);
bool IsHydrogenInGeometry(const std::string &label);

// The CIF lines with their tokens, split once.
struct TokenizedCif {
  std::vector<std::string> lines;
  std::vector<CifLineTokens> tokens;
};
TokenizedCif Tokenize(const std::vector<std::string> &lines);

LoopStartRows FindLoopStarts(const TokenizedCif &cif);

// The lines of one loop, each beginning with a TAB, read while the rows keep the width of
// the first one. Symmetry codes get their letters from `codes`.
std::vector<std::string> ReadLoop(const TokenizedCif &cif, const LoopStartRows &starts,
                                  int startRow, LoopKind kind, const PressletOptions &options,
                                  SymmetryCodeTable &codes);
// The operation lines "(n) x, y, z" from the operation start row.
std::vector<std::string> ReadSymmetryOperations(const TokenizedCif &cif, int startRow);

// Appends the lines two to a row: a lone last line for an odd count, a blank row for even.
void AppendTwoToARow(std::vector<OutputRow> &rows, const std::vector<std::string> &lines);

// All rows of the output grid, row 0 empty; rows after Table 1 are marked "Use", Table 1
// takes the Detailed preset.
std::vector<OutputRow> BuildTables(const TokenizedCif &cif, const std::string &fileName,
                                   const PressletOptions &options, SymmetryCodeTable &codes);

} // namespace presslet
