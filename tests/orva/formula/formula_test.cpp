// The formula engine: cell contents from the header's symmetry, weight and density, and the
// SFAC/UNIT rewrites.
#include "orva/shelx/formula.h"

#include "../editing/editing_fixture.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "support/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;
using editingtest::SetHeader;
using editingtest::SmallStructure;

namespace {

// This returns a reference into ws's header, which stays valid only while the header lines are not
// changed.
const std::string &Line(const Workspace &ws, int row) {
  return ws.Doc.HeaderLines[row];
}

// This runs the formula engine with AssignRadius as its callback. symbol is used by Add and
// Delete, and units by Update and Calculate, one typed count per SFAC element.
FormulaView Engine(Workspace &ws, FormulaRequest r, const std::string &symbol = "",
                   const std::vector<std::string> &units = {}) {
  return ElemParams(ws, r, symbol, units, [](Workspace &w) { AssignRadius(w); });
}

// Add looks symbols up in elems.inf, so the program data is copied into dir, StartupDir points
// there, and the definitions are loaded.
void LoadDefinitions(Workspace &ws, const testsupport::TempDir &dir) {
  testsupport::CopyProgramData(dir.path());
  ws.Paths.StartupDir = dir.path();
  LoadElemsInfClick(ws);
}

} // namespace

// The count is the SYMM operators plus identity, times the centring multiplicity, doubled for a
// positive LATT. For example, LATT 2 with two SYMM gives 3 × 2 × 2 = 12, and LATT -3 with two
// gives 3 × 3 = 9. A missing LATT counts as LATT 1, lower case is accepted, and an indented line
// that starts with spaces is not a SYMM instruction.
TEST(Formula, GeneralPositionsFromLattAndSymm) {
  struct Case {
    std::vector<std::string> lines;
    int n;
  } cases[] = {
      {{"TITL x"}, 2},                                               // no LATT: LATT 1
      {{"TITL x", "LATT -1"}, 1},                                    // P1
      {{"TITL x", "LATT 1", "SYMM -X, 0.5+Y, 0.5-Z"}, 4},            // P21/c
      {{"TITL x", "latt -7", "SYMM -X, Y, 0.5-Z"}, 4},               // Cc
      {{"TITL x", "LATT 2", "SYMM -X,-Y,Z", "SYMM X,-Y,-Z"}, 12},    // I centred, centrosymmetric
      {{"TITL x", "LATT -3", "SYMM -Y,X-Y,Z", "SYMM -X+Y,-X,Z"}, 9}, // R3
      {{"TITL x", "LATT 4"}, 8},
      {{"TITL x", "LATT -5", "     SYMM is a continuation"}, 2}, // A centred; not a SYMM line
  };
  for (const auto &c : cases) {
    Workspace ws = SmallStructure();
    SetHeader(ws, c.lines);
    EXPECT_EQ(GeneralPositionCount(ws.Doc), c.n) << c.lines.back();
  }
}

// Each element's count is the sum of its occupancies times the general positions: C gives 5.5 × 4
// = 22.
TEST(Formula, CellContentsAreOccupationsTimesGeneralPositions) {
  Workspace ws = SmallStructure(); // P21/c: 4 positions; C6 half occupied
  CountCellContents(ws);
  EXPECT_DOUBLE_EQ(ws.UnitCounts[1], 5.5 * 4); // C1..C5 and half C6
  EXPECT_DOUBLE_EQ(ws.UnitCounts[2], 3 * 4);   // H1..H3
  EXPECT_DOUBLE_EQ(ws.UnitCounts[3], 0);
  EXPECT_DOUBLE_EQ(ws.UnitCounts[4], 4);
}

TEST(Formula, CellContentsTakeTheOccupanciesOfPartLines) {
  // A CF3 group disordered three ways under PART 1 21, PART 2 31 and PART 3 41 (0.5, 0.3 and
  // 0.2), its nine F atoms at 11.0: three F atoms in the asymmetric unit, six in P-1's cell.
  testsupport::TempDir dir;
  testsupport::CopyProgramData(dir / "program");
  Workspace start;
  start.Paths.StartupDir = dir / "program";
  LoadSettingsAndSize(start, [](const std::string &) {});
  const std::filesystem::path file = dir / "cf3_parts.ins";
  std::filesystem::copy_file(testsupport::FixturePath("orva/exchange/cf3_parts.ins"), file);
  ReaderEvents events;
  Workspace ws = ReadInstructionFile(start, file, events);
  CountCellContents(ws);
  EXPECT_DOUBLE_EQ(ws.UnitCounts[1], 2); // C1
  EXPECT_DOUBLE_EQ(ws.UnitCounts[2], 2); // O1
  // The F count is a sum of part occupancies in floating point, so it is compared within a
  // tolerance.
  EXPECT_NEAR(ws.UnitCounts[3], 6, 1e-12);
  EXPECT_DOUBLE_EQ(ws.UnitCounts[4], 2); // H1
}

TEST(Formula, AtomsOnSpecialPositionsCountWhole) {
  // Fm-3m: 192 general positions. SHELXL writes 1/48 as 10.02083, which is 0.02083 here.
  std::vector<std::string> header = {"TITL x in Fm-3m", "CELL 0.71073 5.64 5.64 5.64 90 90 90",
                                     "ZERR 4 0 0 0 0 0 0", "LATT 4"};
  // The repeated identical SYMM lines only raise the operator count; the expected 192 shows they
  // are not checked for duplicates.
  for (int k = 0; k < 23; ++k)
    header.push_back("SYMM X, Y, Z");
  header.insert(header.end(), {"SFAC C H N O", "UNIT 4 4 4 4", "L.S. 4"});
  struct Case {
    double occ, count;
  } cases[] = {
      {0.02083, 4},
      {0.04167, 8},
      {0.0625, 12},
      {0.08333, 16},
      {0.125, 24},
      {0.16667, 32},
      {0.33333, 64},
      {0.5, 96},
      {0.50004, 96},
      {1, 192},
      {0.0209, 4.0128},
      {0.3, 57.6},
      {0.16672, 0.16672 * 192},
      {-0.5, -96},
  };
  for (const Case &c : cases) {
    Workspace ws = SmallStructure();
    SetHeader(ws, header);
    // Giving every atom but atom 1 element 3 leaves UnitCounts[1] holding atom 1's count alone.
    for (int i = 1; i <= ws.AsymAtomCount; ++i)
      ws.AtomElem[i] = 3;
    ws.AtomElem[1] = 1;
    ws.AtomOcc[1] = c.occ;
    CountCellContents(ws);
    EXPECT_NEAR(ws.UnitCounts[1], c.count, 1e-9) << c.occ;
    // A whole count prints without decimals.
    if (c.count == std::floor(c.count)) {
      EXPECT_EQ(UnitNumberText(ws.UnitCounts[1]), std::to_string(static_cast<int>(c.count)));
    }
  }
  // Two atoms of 1/48 and the formula window's Update: "UNIT  8 ...", never 7.999.
  Workspace ws = SmallStructure();
  SetHeader(ws, header);
  // At 1/48 each, six carbons give 24 and three hydrogens give 12. Refresh shows "24.000", but
  // Update writes the snapped whole number.
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    ws.AtomOcc[i] = 0.02083;
  for (int h = 1; h <= ws.AsymHCount; ++h)
    ws.HOcc[h] = 0.02083;
  CountCellContents(ws);
  FormulaView v = Engine(ws, FormulaRequest::Refresh);
  EXPECT_EQ(v.rows[1].unit, "24.000"); // C1..C6
  EXPECT_EQ(v.rows[2].unit, "12.000");
  std::vector<std::string> typed;
  for (int e = 1; e <= 4; ++e)
    typed.push_back(v.rows[e].unit);
  Engine(ws, FormulaRequest::Update, "", typed);
  EXPECT_EQ(Line(ws, ws.Doc.Rows.UnitRow), "UNIT  24 12 0 4");
}

// A diagonal orthogonal matrix of 10 gives a volume of 1000. Eight carbons give 8 × 12.0107 =
// 96.0856, and the density at Z = 1 follows from that weight and volume.
TEST(Formula, RefreshShowsWeightDensityAndPercentages) {
  Workspace ws = SmallStructure();
  ws.Cell.OrthoMatrix[1][1] = ws.Cell.OrthoMatrix[2][2] = ws.Cell.OrthoMatrix[3][3] = 10;
  ws.Cell.CellZ = 1;
  ws.SfacCount = 1; // one element is a formula too
  ws.UnitCounts[1] = 8;
  FormulaView v = Engine(ws, FormulaRequest::Refresh);
  ASSERT_TRUE(v.elementsRefreshed);
  EXPECT_EQ(v.rows[1].symbol, "C");
  EXPECT_EQ(v.rows[1].unit, "8.000");
  EXPECT_EQ(v.rows[1].percent, "100 %");
  EXPECT_FALSE(v.rows[2].shown);
  EXPECT_EQ(v.cell[0], "96.0856");
  EXPECT_EQ(v.cell[7], "1000");
  EXPECT_EQ(v.cell[8], "0.1595");
  EXPECT_EQ(v.cell[9], "1");
  ws.Cell.CellZ = 0; // no ZERR: no weight rather than a division by zero
  // With a zero diagonal entry the volume is zero, so the density is left blank.
  ws.Cell.OrthoMatrix[3][3] = 0;
  v = Engine(ws, FormulaRequest::Refresh);
  EXPECT_EQ(v.cell[0], "");
  EXPECT_EQ(v.cell[8], "");
}

// Update rewrites SFAC and UNIT. A whole number is written bare, a fractional one with at least
// three decimals, and more typed digits are kept. Calculate only fills the view, leaving
// UnitCounts and the header as they were.
TEST(Formula, UpdateWritesBothLinesAndCalculateKeepsTheModel) {
  Workspace ws = SmallStructure();
  Engine(ws, FormulaRequest::Update, "", {"24", "32", "4", "8"});
  EXPECT_EQ(Line(ws, 5), "SFAC C H N O");
  EXPECT_EQ(Line(ws, 6), "UNIT  24 32 4 8");
  // A count keeps every digit typed, so the next open reads what the user typed.
  Engine(ws, FormulaRequest::Update, "", {"24", "32", "4.5", "7.9999999"});
  EXPECT_EQ(Line(ws, 6), "UNIT  24 32 4.500 7.9999999");

  FormulaView v = Engine(ws, FormulaRequest::Calculate, "", {"12", "16", "2", "4"});
  EXPECT_EQ(v.rows[1].unit, "12.000");
  EXPECT_DOUBLE_EQ(ws.UnitCounts[1], 24);
  EXPECT_EQ(Line(ws, 6), "UNIT  24 32 4.500 7.9999999");
  // A field that is no number stops the engine before anything changes.
  EXPECT_THROW(Engine(ws, FormulaRequest::Update, "", {"1", "2", "x3", "4"}),
               common::ConversionError);
  EXPECT_DOUBLE_EQ(ws.UnitCounts[1], 24);
  EXPECT_EQ(Line(ws, 6), "UNIT  24 32 4.500 7.9999999");
}

// Counts must lie in 0 to 1000000, bounds included. A refusal names the element and the value, and
// it leaves both the header and UnitCounts exactly as before.
TEST(Formula, UpdateTakesOnlyCountsTheNextOpenTakesBack) {
  struct Case {
    const char *typed; // the count of N
    const char *refusal;
  } cases[] = {
      {"-5", "N: a UNIT count of -5 is not one a cell can hold (0 to 1000000)."},
      {"2000000", "N: a UNIT count of 2000000 is not one a cell can hold (0 to 1000000)."},
      {"1000000.5", "a UNIT count of 1000000.5 is not one"},
      {"-0.0001", "a UNIT count of -0.0001 is not one"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    Workspace ws = SmallStructure();
    Engine(ws, FormulaRequest::Update, "", {"24", "32", "4", "8"});
    // This snapshots only the lines up to HeaderCount, which is the part Update may change.
    const std::vector<std::string> header(ws.Doc.HeaderLines.begin(),
                                          ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount);
    try {
      Engine(ws, FormulaRequest::Update, "", {"12", "16", c.typed, "4"});
      ADD_FAILURE() << "taken";
    } catch (const common::AppError &e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
    EXPECT_EQ(std::vector<std::string>(ws.Doc.HeaderLines.begin(),
                                       ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount),
              header);
    const double kept[] = {0, 24, 32, 4, 8};
    for (int e = 1; e <= 4; ++e)
      EXPECT_DOUBLE_EQ(ws.UnitCounts[e], kept[e]);
  }
  // Both bounds are counts a cell can hold.
  Workspace ws = SmallStructure();
  Engine(ws, FormulaRequest::Update, "", {"0", "32", "1000000", "8"});
  EXPECT_EQ(Line(ws, 6), "UNIT  0 32 1000000 8");
}

// Add upper-cases the symbol and appends it with a count of 1. An unknown or duplicate symbol
// changes nothing. Delete refuses an element any atom carries; otherwise it drops the SFAC and
// UNIT entries and renumbers the higher elements of atoms (4 → 3).
TEST(Formula, AddAndDeleteElements) {
  testsupport::TempDir dir;
  Workspace ws = SmallStructure();
  LoadDefinitions(ws, dir);
  for (int e = 1; e <= 4; ++e)
    ws.UnitCounts[e] = std::vector<double>{0, 24, 32, 4, 8}[e];

  FormulaView v = Engine(ws, FormulaRequest::Add, "cl");
  EXPECT_EQ(ws.SfacCount, 5);
  EXPECT_EQ(Line(ws, 5), "SFAC C H N O CL");
  EXPECT_EQ(Line(ws, 6), "UNIT 24 32 4 8 1");
  EXPECT_EQ(v.pickerMax, 5);
  Engine(ws, FormulaRequest::Add, "Xq"); // unknown to elems.inf
  Engine(ws, FormulaRequest::Add, "c");  // present
  EXPECT_EQ(ws.SfacCount, 5);

  Engine(ws, FormulaRequest::Delete, "C"); // carried by C1
  EXPECT_EQ(ws.SfacCount, 5);
  // Element 3 (N): no atom carries it. The atoms of O and CL move down.
  ws.AtomElem[7] = 4;
  Engine(ws, FormulaRequest::Delete, "n");
  EXPECT_EQ(Line(ws, 5), "SFAC C H O CL");
  EXPECT_EQ(Line(ws, 6), "UNIT  24 32 8 1");
  EXPECT_EQ(ws.AtomElem[7], 3);
}

// With no hydrogens counted, the stale HElem[1] must not block deleting H. The atoms' elements
// above it move down: N (3) becomes 2, and C stays 1.
TEST(Formula, DeleteLooksAtEveryAtomNotTheFirstHydrogen) {
  Workspace ws = SmallStructure();
  ws.HCount = ws.AsymHCount = 0;
  ws.HElem[1] = 2;    // left over from an earlier structure
  ws.AtomElem[7] = 3; // O1 carried as N
  ws.UnitCounts[1] = 24;
  Engine(ws, FormulaRequest::Delete, "H");
  EXPECT_EQ(Line(ws, 5), "SFAC C N O");
  EXPECT_EQ(ws.AtomElem[7], 2);
  EXPECT_EQ(ws.AtomElem[1], 1);
}

// Several SFAC lines, or an SFAC line with scattering factors and a continuation, cannot be
// rewritten. Update then changes only the UNIT line, while Add and Delete stop with CommandStopped
// and keep four elements.
TEST(Formula, SeveralOrLongSfacLinesOnlyGetTheirUnitLine) {
  const std::vector<std::vector<std::string>> headers = {
      {"TITL x", "SFAC C H", "SFAC N O", "UNIT 1 2 3 4", "L.S. 4"},
      {"TITL x", "SFAC C H N", "SFAC O 2.31 20.84 1.02 10.21 1.59 0.57 0.87 51.65 0.22 =",
       "     0 0 0 0.77 16 ", "UNIT 1 2 3 4", "L.S. 4"},
  };
  for (const auto &h : headers) {
    Workspace ws = SmallStructure();
    SetHeader(ws, h);
    EXPECT_FALSE(SfacLineRewritable(ws.Doc));
    Engine(ws, FormulaRequest::Update, "", {"24", "32", "4", "8"});
    // Every line before the last two is compared unchanged; the UNIT line is checked on its own
    // just below.
    for (int r = 0; r + 2 < static_cast<int>(h.size()); ++r)
      EXPECT_EQ(Line(ws, r), h[r]);
    EXPECT_EQ(Line(ws, ws.Doc.Rows.UnitRow), "UNIT  24 32 4 8");
    EXPECT_THROW(Engine(ws, FormulaRequest::Delete, "N"), common::CommandStopped);
    EXPECT_THROW(Engine(ws, FormulaRequest::Add, "S"), common::CommandStopped);
    EXPECT_EQ(ws.SfacCount, 4);
  }
}

// A header with two UNIT lines, or with fourteen elements, is saved with a single UNIT instruction
// that wraps within 80 columns. Reading it back gives every typed count exactly, on the same UNIT
// row.
TEST(Formula, UpdateWritesOneUnitInstructionInPlaceOfAllAndWithinEightyColumns) {
  struct Case {
    const char *fixture;
    std::vector<std::string> typed;
  } cases[] = {
      {"two_unit_lines.ins", {"24", "32", "4", "8", "2"}},
      {"two_unit_lines.ins", {"24", "32", "0.0004", "1000000", "0.1234567"}},
      {"fourteen_elements.ins",
       {"123.125", "2.5", "3.75", "44.125", "5.5", "6.25", "7.125", "8.5", "9.75", "10.125", "11.5",
        "12.25", "13.125", "14.5"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fixture);
    testsupport::TempDir dir;
    testsupport::CopyProgramData(dir / "program");
    Workspace start;
    start.Paths.StartupDir = dir / "program";
    start.Limits = ArrayLimits::Defaults();
    // The array limits are set before the read, so the reader's arrays are sized for the fixture.
    start.Set_Array_MaxClick();
    const std::filesystem::path p = dir / "x.ins";
    std::filesystem::copy_file(testsupport::FixturePath(std::string("orva/shelx/") + c.fixture), p);
    ReaderEvents ev;
    Workspace ws = ReadInstructionFile(start, p, ev);
    ASSERT_EQ(ws.SfacCount, static_cast<int>(c.typed.size()));
    Engine(ws, FormulaRequest::Update, "", c.typed);
    SaveInstructionFile(ws, "2025/01/02 03:04:05");
    int unitLines = 0;
    for (const auto &l : common::ReadLines(p)) {
      EXPECT_LE(l.size(), 80u) << l;
      // An rfind at position 0 is a starts-with test, so only lines that begin with UNIT are
      // counted.
      unitLines += l.rfind("UNIT", 0) == 0;
    }
    EXPECT_EQ(unitLines, 1);
    Workspace back = ReadInstructionFile(start, p, ev);
    ASSERT_EQ(back.SfacCount, ws.SfacCount);
    for (int e = 1; e <= back.SfacCount; ++e)
      EXPECT_DOUBLE_EQ(back.UnitCounts[e], common::ParseDouble(c.typed[e - 1]))
          << back.SfacSymbols[e];
    EXPECT_EQ(back.Doc.Rows.UnitRow, ws.Doc.Rows.UnitRow);
  }
}
