// Locating fragments: the file format, the element lookup, new peaks, the bond turns, vectors.
#include "orva/editing/fragment_locate.h"

#include "common/errors.h"
#include "orva/view/navigation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva;

namespace {

// The model has two SFAC elements, C and CL, with unit counts 4 and 1. It also has a header whose
// Rows indices point at its lines, element definitions for C and Pt under a header row, and
// reference points for view-to-cell conversion.
Workspace Model() {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  ws.SfacCount = 2;
  ws.SfacSymbols[1] = "C";
  ws.SfacSymbols[2] = "CL";
  ws.UnitCounts[1] = 4;
  ws.UnitCounts[2] = 1;
  ws.Doc.HeaderLines = {"TITL x", "CELL 0.71073 5 6 7 90 90 90", "SFAC C CL", "UNIT 4 1", "L.S. 4"};
  ws.Doc.HeaderCount = 5;
  // Each Rows value indexes HeaderLines: CELL is at 1, SFAC at 2, UNIT at 3 and L.S. at 4.
  ws.Doc.Rows.CellRow = 1;
  ws.Doc.Rows.SfacRow = 2;
  ws.Doc.Rows.UnitRow = 3;
  ws.Doc.Rows.LsRow = 4;
  ws.ElementDefinitions = {{{"Sym", "SYM", "sym", "W", "R", "Col"}},
                           {{"C", "C", "c", "12.011", "0.77", "0"}},
                           {{"Pt", "PT", "pt", "195.08", "1.39", "8421504"}}};
  // View axes of a 5 x 6 x 7 angstrom orthogonal cell with its origin at (1, 1, 1).
  auto &rp = ws.RefPoints;
  // The corners are the origin and the ends of the 5, 6 and 7 angstrom axes, each shifted by (1,
  // 1, 1).
  const double corner[4][3] = {{1, 1, 1}, {6, 1, 1}, {1, 7, 1}, {1, 1, 8}};
  const int index[4] = {1, 2, 4, 5};
  for (int n = 0; n < 4; ++n) {
    rp.X[2][index[n]] = corner[n][0];
    rp.Y[2][index[n]] = corner[n][1];
    rp.Z[2][index[n]] = corner[n][2];
  }
  rp.X[2][9] = rp.Y[2][9] = rp.Z[2][9] = 1;
  return ws;
}

} // namespace

// The line is cut at blanks into count fields. The last field keeps the rest of the line, tabs do
// not separate, and missing fields come back empty.
TEST(FragmentLocate, FieldsAreBlankSeparatedAndTheLastRunsToTheEnd) {
  struct Case {
    std::string line;
    int count;
    std::vector<std::string> fields;
  } cases[] = {
      {"  6   1", 2, {"6", "1"}},
      {"6 1 extra words", 2, {"6", "1 extra words"}},
      {" 1 Cl   1.50000   0.00000  -0.20000", 5, {"1", "Cl", "1.50000", "0.00000", "-0.20000"}},
      {"1\tC 0.5 0 0", 5, {"1\tC", "0.5", "0", "0", ""}},
      {"3", 2, {"3", ""}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FragmentFields(c.line, c.count), c.fields) << c.line;
}

TEST(FragmentLocate, ParsesBothTypesAndRefusesBadNumbers) {
  // The first line gives n and type. Type 1 adds an origin line, whose element text "Clx" is read
  // as "Cl". Type 0 has no origin line.
  Fragment f = ParseFragment(
      {"2 1", "0 Clx", "1 C    1.00000   0.00000   0.00000", "2 Hg  -1.00000   0.50000   2.25000"});
  EXPECT_EQ(f.n, 2);
  EXPECT_EQ(f.type, 1);
  EXPECT_EQ(f.originElement, "Cl");
  ASSERT_EQ(f.atoms.size(), 2u);
  EXPECT_EQ(f.atoms[1].element, "Hg");
  EXPECT_DOUBLE_EQ(f.atoms[1].z, 2.25);
  Fragment g = ParseFragment({"1 0", "1 O 0 0 1.2"});
  EXPECT_TRUE(g.originElement.empty());
  ASSERT_EQ(g.atoms.size(), 1u);
  EXPECT_DOUBLE_EQ(g.atoms[0].z, 1.2);
  // A comma decimal and a non-numeric header both raise ConversionError.
  EXPECT_THROW(ParseFragment({"1 0", "1 O 0 0,5 1.2"}), common::ConversionError);
  EXPECT_THROW(ParseFragment({"x 1"}), common::ConversionError);
}

TEST(FragmentLocate, ElementLookupUsesSfacThenTheDefinitions) {
  Workspace ws = Model();
  // SFAC symbols match regardless of case. An unknown symbol returns 0 and adds nothing, as the
  // unchanged SfacCount shows.
  EXPECT_EQ(FindFragmentElement(ws, "Cl"), 2);
  EXPECT_EQ(FindFragmentElement(ws, "c"), 1);
  EXPECT_EQ(FindFragmentElement(ws, "Xx"), 0);
  EXPECT_EQ(ws.SfacCount, 2);
  // A symbol found only in the definitions is appended as SFAC 3, with its weight, radius and
  // colour, and the SFAC and UNIT header lines gain it with a zero count.
  EXPECT_EQ(FindFragmentElement(ws, "pt"), 3); // column 2 of the definitions
  EXPECT_EQ(ws.SfacSymbols[3], "Pt");
  EXPECT_DOUBLE_EQ(ws.ElemWeights[3], 195.08);
  EXPECT_DOUBLE_EQ(ws.ElemRadii[3], 1.39);
  EXPECT_EQ(ws.ElemColors[3], 8421504);
  // The new element reaches the header, so the saved file stays consistent.
  EXPECT_EQ(ws.Doc.HeaderLines[2].find("SFAC C CL Pt"), 0u) << ws.Doc.HeaderLines[2];
  EXPECT_EQ(ws.Doc.HeaderLines[3].find("UNIT  4 1 0"), 0u) << ws.Doc.HeaderLines[3];
  // The second lookup finds the existing entry 3 instead of appending again.
  EXPECT_EQ(FindFragmentElement(ws, "PT"), 3);
  // With ElemMax reached, a new element raises CapacityError and SfacCount stays 3.
  ws.Limits.ElemMax = 3;
  ws.ElementDefinitions.push_back({{"Hg", "HG", "hg", "200.59", "1.5", "1"}});
  EXPECT_THROW(FindFragmentElement(ws, "Hg"), common::CapacityError);
  EXPECT_EQ(ws.SfacCount, 3);
}

TEST(FragmentLocate, NewPeaksTakeFractionalCoordinatesFromTheView) {
  Workspace ws = Model();
  // (3.5, 4, 4.5) minus the origin (1, 1, 1) is (2.5, 3, 3.5). Divided by the 5, 6 and 7 angstrom
  // edges, each coordinate is 0.5.
  int i = AppendViewPeak(ws, 3.5, 4, 4.5);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(ws.AsymPeakCount, 1);
  EXPECT_EQ(ws.PeakCount, 1);
  EXPECT_DOUBLE_EQ(ws.FracX[Peak][1], 0.5);
  EXPECT_DOUBLE_EQ(ws.FracY[Peak][1], 0.5);
  EXPECT_DOUBLE_EQ(ws.FracZ[Peak][1], 0.5);
}

TEST(FragmentLocate, TurnsBringTheBondOntoNegativeX) {
  const double vectors[][3] = {{1, 0, 0}, {0, 1, 0}, {-1, -2, 3}, {0.3, -0.4, -1.2}, {0, 0, 2}};
  for (const auto &v : vectors) {
    // The two angles are applied as a turn about z and then about y. Each vector must end on the
    // negative x axis with its length kept, so (0, 0, 2) becomes (-2, 0, 0).
    auto [az, ay] = BondTurnAngles(v[0], v[1], v[2]);
    Workspace ws = Model();
    ws.PeakCount = ws.AsymPeakCount = 1;
    ws.CartX[Peak][1] = v[0];
    ws.CartY[Peak][1] = v[1];
    ws.CartZ[Peak][1] = v[2];
    RotateAboutZ(ws, az);
    RotateAboutY(ws, ay);
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    EXPECT_NEAR(ws.CartX[Peak][1], -r, 1e-12) << v[0] << " " << v[1] << " " << v[2];
    EXPECT_NEAR(ws.CartY[Peak][1], 0, 1e-12);
    EXPECT_NEAR(ws.CartZ[Peak][1], 0, 1e-12);
  }
}

TEST(FragmentLocate, VectorPointAndNeighbours) {
  // The direction (0, 3, 4) - (0, 0, 0) has unit vector (0, 0.6, 0.8). 1.5 along it from (1, 1, 1)
  // gives (1, 1.9, 2.2).
  auto p = VectorLocatePoint({1, 1, 1}, {0, 0, 0}, {0, 3, 4}, 1.5);
  ASSERT_TRUE(p);
  EXPECT_NEAR((*p)[0], 1, 1e-15);
  EXPECT_NEAR((*p)[1], 1.9, 1e-15);
  EXPECT_NEAR((*p)[2], 2.2, 1e-15);
  // When the second and third points coincide there is no direction, so no point is returned.
  EXPECT_FALSE(VectorLocatePoint({1, 1, 1}, {2, 2, 2}, {2, 2, 2}, 1.5));

  Workspace ws = Model();
  // Bonds[1] pairs non-H atoms, and Bonds[2] pairs (H, non-H). Non-H 2 therefore lists non-H 1 and
  // 3 first, then H 1, and H 2 lists only non-H 3.
  ws.Bonds[1] = {{1, 2}, {2, 3}};
  ws.Bonds[2] = {{1, 2}, {2, 3}}; // (H, non-H)
  EXPECT_EQ(LocateNeighbours(ws, NonH, 2),
            (std::vector<std::array<int, 2>>{{NonH, 1}, {NonH, 3}, {Hydrogen, 1}}));
  EXPECT_EQ(LocateNeighbours(ws, Hydrogen, 2), (std::vector<std::array<int, 2>>{{NonH, 3}}));
  EXPECT_TRUE(LocateNeighbours(ws, Peak, 1).empty());
  ws.CartX[NonH][1] = 2;
  ws.CartX[NonH][3] = 4;
  // The centroid x of 2 and 4 is 3.
  auto g = ViewCentroid(ws, {{NonH, 1}, {NonH, 3}});
  EXPECT_DOUBLE_EQ(g[0], 3);
}

TEST(FragmentLocate, NewAtomsGetLabelsOfAtMostFourCharacters) {
  Workspace ws = Model();
  // Cl1 .. Cl99 exist and a new CL atom was named Cl100 by the count of its element.
  for (int i = 1; i <= 100; ++i) {
    ws.AtomLabels[i] = "Cl" + std::to_string(i == 100 ? 100 : i);
    ws.AtomElem[i] = 2;
  }
  ws.AsymAtomCount = ws.AtomCount = 100;
  // Cl100 is longer than four characters but is kept because no shorter label is free.
  EXPECT_EQ(ShortFragmentLabel(ws, NonH, 100, "CL"), "Cl100"); // no shorter one is free
  ws.AtomLabels[42] = "Cl42A";
  // Renaming atom 42 frees the number 42, so the new label is built from the passed symbol "CL"
  // and becomes "CL42".
  EXPECT_EQ(ShortFragmentLabel(ws, NonH, 100, "CL"), "CL42");
  EXPECT_EQ(ShortFragmentLabel(ws, NonH, 7, "CL"), "Cl7"); // short enough: kept
  ws.HLabels[1] = "H1000";
  ws.AsymHCount = ws.HCount = 1;
  EXPECT_EQ(ShortFragmentLabel(ws, Hydrogen, 1, "H"), "H1");
}
