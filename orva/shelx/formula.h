// The chemical formula engine: cell contents, formula weight and density, SFAC/UNIT rewrites.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// Number of general positions of the space group given by the header's LATT and SYMM lines:
// (1 + SYMM lines) x centring (P 1, I 2, R 3, F 4, A/B/C 2) x 2 for a positive LATT
// (LATT 1 when the header has none).
int GeneralPositionCount(const InsDocument &doc);

// An occupation within 5e-5 of 1/2, 1/3, 1/4, 1/6, 1/8, 1/12, 1/16, 1/24 or 1/48 is that
// fraction (a full atom on a special position, as SHELXL writes it); any other stays.
double SiteOccupation(double occupation);

// Sets UnitCounts[1..SfacCount] to the cell contents SHELXL expects: for each element the
// sum of the site occupations of its atoms of the asymmetric unit (as SHELXL reads them, PART
// and AFIX sofs included) times GeneralPositionCount.
void CountCellContents(Workspace &ws);

// True when the header holds exactly one SFAC line and it lists symbols only (no scattering
// factors, no continuation), so the element list can be rewritten.
bool SfacLineRewritable(const InsDocument &doc);

// A UNIT number as written in the UNIT line: a whole number as an integer, any other with
// three decimals or as many more as it holds, up to 15 digits ("24", "4.500", "0.0004"), so
// that the next open reads the number held.
std::string UnitNumberText(double value);

// What the formula window shows after an engine call.
struct FormulaView {
  static constexpr int Rows = 20; // element rows of the window
  struct Row {
    std::string symbol, unit, percent;
    bool shown = false;
  };
  bool elementsRefreshed = false; // rows hold new texts
  std::array<Row, Rows + 1> rows; // 1..Rows
  bool cellRefreshed = false;
  // fw, a, b, c, alpha, beta, gamma, V, d, Z ([0..9])
  std::array<std::string, 10> cell;
  std::optional<int> pickerMax; // new range 1..max of the element picker, value 1
};

enum class FormulaRequest { Refresh, Add, Delete, Calculate, Update };

// Fills weight, radius and colour of element e from the element definitions.
using AssignRadiusFn = std::function<void(Workspace &)>;

// One run of the engine. `symbol` is the text typed for Add and Delete; `unitTexts[i - 1]` the
// UNIT field of element i for Calculate and Update. Throws ConversionError for a UNIT field that
// is not a number, CommandStopped for an Update count that the next open would refuse (nothing
// is changed then), CommandStopped when the header's element lines cannot be rewritten,
// CapacityError when an added element would exceed elem_max.
FormulaView ElemParams(Workspace &ws, FormulaRequest request, const std::string &symbol,
                       const std::vector<std::string> &unitTexts,
                       const AssignRadiusFn &assignRadius);

// Messages of the refused element commands.
extern const char *const kSfacNotRewritable;

} // namespace orva
