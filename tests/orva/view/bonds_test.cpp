/*
 * Tests bond detection on hand-built workspaces. Detect runs the grid form and the pairwise form
 * on each model and requires them to give the same bond lists and messages. The cases cover the
 * distance threshold at its edge and BIND lines in the header. They also cover the hydrogen and
 * peak passes with their display switches, lists that reach ConMax, random and extreme
 * coordinates, and the text of distance-list cells and the peak threshold.
 */
#include "common/number_text.h"
#include "orva/view/bonds.h"
#include "view_model.h"

#include <gtest/gtest.h>
#include <random>

using namespace orva;

namespace {

using Pairs = std::vector<std::array<int, 2>>;

// Runs both forms on copies; they must agree, and the grid's result is returned.
struct Result {
  std::array<Pairs, 5> bonds;
  std::vector<std::string> messages;
};
// The copy is taken before either call so both forms see the same input. ws keeps the grid form's
// bonds, so callers that reuse ws go on from the grid result.
Result Detect(Workspace &ws, BondThresholds t = {}) {
  Workspace reference = ws;
  Result grid, pairwise;
  DetectConnection(ws, t, [&](const std::string &m) { grid.messages.push_back(m); });
  DetectConnectionPairwise(reference, t,
                           [&](const std::string &m) { pairwise.messages.push_back(m); });
  grid.bonds = ws.Bonds;
  pairwise.bonds = reference.Bonds;
  EXPECT_EQ(grid.bonds, pairwise.bonds);
  EXPECT_EQ(grid.messages, pairwise.messages);
  return grid;
}

TEST(Bonds, PairsJustUnderAndOverTheThreshold) {
  struct Case {
    int sfac;
    double d;
    int thr;
    bool bonded;
  } cases[] = {{1, 1.69, 11, true}, {1, 1.69, 10, false},  {1, 1.6939, 11, true},
               {3, 1.5, 10, false}, {3, 1.4999, 10, true}, {1, 0.0, 1, true},
               {1, 4.5, 20, false}, {1, 3.07, 20, true}};
  for (const auto &c : cases) {
    Workspace ws = viewtest::HandWorkspace();
    ws.AtomCount = 2;
    ws.AtomElem[1] = ws.AtomElem[2] = c.sfac;
    viewtest::SetCart(ws, NonH, 1, 0.3, -0.2, 0.1);
    viewtest::SetCart(ws, NonH, 2, 0.3 + c.d, -0.2, 0.1);
    Result r = Detect(ws, {c.thr, 11});
    EXPECT_EQ(r.bonds[NhBonds].size(), c.bonded ? 1u : 0u) << c.d << " at " << c.thr;
  }
}

TEST(Bonds, BindLinesAddNamedPairs) {
  struct Case {
    const char *line;
    Pairs added;
  } cases[] = {{"BIND C1 C3", {{1, 3}}}, {"bind c3 c1", {{3, 1}}}, {"BIND  C1   C3 ", {{1, 3}}},
               {"BIND C1 C3_$1", {}},    {"BIND C1", {}},          {"BIND C1 C3 N4", {}},
               {"BIND C1 H1", {}},       {"BIND C1 N4", {{1, 5}}}, // duplicate label: the last wins
               {"BINDC1 C3", {}},        {"REM BIND C1 C3", {}}};
  for (const auto &c : cases) {
    Workspace ws = viewtest::HandWorkspace();
    viewtest::AddAtom(ws, "C1", 1, 0.10, 0.1, 0.1);
    viewtest::AddAtom(ws, "C2", 1, 0.25, 0.1, 0.1);
    // C1 and C3 are too far apart to bond by distance, so any C1-C3 pair in the result comes from
    // the BIND line.
    viewtest::AddAtom(ws, "C3", 1, 0.40, 0.1, 0.1); // 3 angstrom from C1
    viewtest::AddAtom(ws, "N4", 3, 0.70, 0.1, 0.1);
    viewtest::AddAtom(ws, " n4", 3, 0.90, 0.1, 0.1);
    viewtest::AddH(ws, "H1", 0.5, 0.5, 0.5);
    viewtest::Frame(ws);
    ws.Doc.HeaderLines[0] = "TITL test";
    ws.Doc.HeaderLines[1] = c.line;
    ws.Doc.HeaderLines[2] = "BIND C2 C3 C1"; // three names: ignored
    ws.Doc.HeaderCount = 3;
    Result r = Detect(ws);
    Pairs expected = {{1, 2}, {2, 3}}; // by distance (1.5 angstrom), first
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(r.bonds[NhBonds], expected) << c.line;
  }
}

TEST(Bonds, HydrogenAndPeakPassesAndTheirSwitches) {
  Workspace ws = viewtest::HandWorkspace();
  viewtest::AddAtom(ws, "C1", 1, 0.1, 0.1, 0.1);
  viewtest::AddAtom(ws, "C2", 1, 0.25, 0.1, 0.1);
  viewtest::AddH(ws, "H1A", 0.1, 0.2, 0.1);  // 1.0 from C1
  viewtest::AddH(ws, "H2A", 0.25, 0.1, 0.2); // 1.0 from C2
  for (int p = 1; p <= 7; ++p)
    viewtest::AddPeak(ws, 1.0, 0.6, 0.1 * p, 0.6);
  ws.FracX[Peak][3] = 0.9; // peaks 3 and 7 close together, away from the rest
  ws.FracY[Peak][3] = 0.25;
  ws.FracX[Peak][7] = 0.9;
  ws.FracY[Peak][7] = 0.375;
  viewtest::AddPeak(ws, 0.5, 0.1, 0.1, 0.2); // peak 8 on C1
  viewtest::Frame(ws);
  Result r = Detect(ws);
  // HBonds pairs are (hydrogen, atom) and PkBonds1 pairs are (peak, atom). PkBonds2 holds
  // peak-peak pairs: peaks 1, 2, 4, 5 and 6 stand 0.1 apart in y, and peaks 3 and 7 form their own
  // pair away from them.
  EXPECT_EQ(r.bonds[HBonds], (Pairs{{1, 1}, {2, 2}}));
  EXPECT_EQ(r.bonds[PkBonds1], (Pairs{{8, 1}}));
  EXPECT_EQ(r.bonds[PkBonds2], (Pairs{{1, 2}, {3, 7}, {4, 5}, {5, 6}}));

  auto rows = DistanceEntries(ws);
  // DistanceEntries puts the lists one after another, NhBonds, HBonds, PkBonds1, PkBonds2, giving
  // 1 + 2 + 1 + 4 rows. Column 0 is the 1-based position inside its own list, so row 5, the second
  // PkBonds2 pair, shows "2".
  ASSERT_EQ(rows.size(), 1u + 2u + 1u + 4u);
  auto row = [&](size_t n) {
    std::vector<std::string> t;
    for (int c = 0; c < 5; ++c)
      t.push_back(DistanceCell(rows[n], c));
    return t;
  };
  EXPECT_EQ(row(0), (std::vector<std::string>{"1", "C1", "C2", "1.5", "1.54"}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"2", "H2A", "C2", "1", "1.09"}));
  EXPECT_EQ(row(3), (std::vector<std::string>{"1", "Pk.8", "C1", "1", "1.54"}));
  EXPECT_EQ(row(5), (std::vector<std::string>{"2", "Pk.3", "Pk.7", "1.25", "1.54"}));

  // Switched off, a list keeps its last build; a kind without atoms has none.
  ws.Switches.ShowHs = false;
  ws.Switches.ShowPks = false;
  viewtest::SetCart(ws, Hydrogen, 1, 50, 50, 50);
  r = Detect(ws);
  // H1 was moved far away but the HBonds list is unchanged, because with ShowHs off it is not
  // rebuilt.
  EXPECT_EQ(r.bonds[HBonds], (Pairs{{1, 1}, {2, 2}}));
  EXPECT_EQ(r.bonds[PkBonds2].size(), 4u);
  ws.HCount = 0;
  ws.PeakCount = 0;
  r = Detect(ws);
  EXPECT_TRUE(r.bonds[HBonds].empty());
  EXPECT_TRUE(r.bonds[PkBonds1].empty());
  EXPECT_TRUE(r.bonds[PkBonds2].empty());
  ws.Bonds[NhBonds].clear();
  // With NhBonds cleared and the other lists already empty, no distance rows remain.
  EXPECT_TRUE(DistanceEntries(ws).empty());
}

TEST(Bonds, FullListsReportAndKeepWhatWasFound) {
  Workspace ws = viewtest::HandWorkspace();
  for (int n = 0; n < 4; ++n)
    viewtest::AddAtom(ws, "C" + std::to_string(n + 1), 1, 0.1 + 0.15 * n, 0.1, 0.1);
  for (int n = 0; n < 4; ++n)
    viewtest::AddH(ws, "H" + std::to_string(n + 1), 0.1 + 0.15 * n, 0.2, 0.1);
  for (int n = 0; n < 3; ++n)
    viewtest::AddPeak(ws, 1, 0.1 + 0.15 * n, 0.1, 0.25);
  viewtest::Frame(ws);
  ws.Doc.HeaderLines[0] = "BIND C1 C4";
  ws.Doc.HeaderCount = 1;
  // Four carbons 1.5 apart give three chain bonds, but only two fit. Each pass that overflows adds
  // one message: the distance pass and the BIND pass for NhBonds, then the hydrogen and peak-atom
  // passes. PkBonds2 finds exactly two pairs, which fits, so it sends no message.
  ws.Limits.ConMax = 2;
  Result r = Detect(ws);
  EXPECT_EQ(r.bonds[NhBonds], (Pairs{{1, 2}, {2, 3}}));
  EXPECT_EQ(r.bonds[HBonds], (Pairs{{1, 1}, {2, 2}}));
  EXPECT_EQ(r.bonds[PkBonds1], (Pairs{{1, 1}, {2, 2}}));
  EXPECT_EQ(r.bonds[PkBonds2], (Pairs{{1, 2}, {2, 3}}));
  const std::string m = "The number of components (";
  EXPECT_EQ(r.messages, (std::vector<std::string>{
                            m + "nhbonds) exceeds the Maximum allowed (2)!!",
                            m + "nhbonds) exceeds the Maximum allowed (2)!!", // the BIND pair
                            m + "hbonds) exceeds the Maximum allowed (2)!!",
                            m + "pkbonds1) exceeds the Maximum allowed (2)!!"}));
  EXPECT_EQ(BondCapacityMessage("pkbonds1", 30000),
            "The number of components (pkbonds1) exceeds the Maximum allowed (30000)!!");
}

TEST(Bonds, GridAgreesWithEveryPairOnRandomModels) {
  // The fixed seed makes the six models the same on every run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> at(-12, 12);
  for (int trial = 0; trial < 6; ++trial) {
    Workspace ws = viewtest::HandWorkspace();
    ws.AtomCount = 700;
    ws.HCount = 250;
    ws.PeakCount = 120;
    ws.AsymPeakCount = 120;
    for (int kind = NonH; kind <= Peak; ++kind) {
      int n = kind == NonH ? ws.AtomCount : kind == Hydrogen ? ws.HCount : ws.PeakCount;
      for (int i = 1; i <= n; ++i)
        viewtest::SetCart(ws, kind, i, at(rng), at(rng), at(rng) / 3);
    }
    for (int i = 1; i <= ws.AtomCount; ++i) {
      int e = static_cast<int>(rng() % 5);
      // Besides random placement, atom 5 lies far off, atom 6 has a NaN coordinate and atom 8 sits
      // exactly on atom 7, so the edge paths are compared between the two forms too.
      ws.AtomElem[i] = e == 4 ? 40 : e; // 40: beyond the element table
    }
    viewtest::SetCart(ws, NonH, 5, 1e6, 0, 0); // far away
    viewtest::SetCart(ws, NonH, 6, NAN, 0, 0); // not a number: never bonded
    viewtest::SetCart(ws, NonH, 8, ws.CartX[NonH][7], ws.CartY[NonH][7], ws.CartZ[NonH][7]);
    // Odd trials use a limit of 150, so the two forms must also agree on which pairs are kept and
    // which messages are sent.
    if (trial % 2)
      ws.Limits.ConMax = 150;
    // The first threshold is 11 in trials 0-1, 20 in trials 2-3 and 3 in trials 4-5. The second is
    // 20 in trials 0 and 3 and 11 otherwise.
    BondThresholds t{trial < 2 ? 11 : trial < 4 ? 20 : 3, trial % 3 == 0 ? 20 : 11};
    Result r = Detect(ws, t);
    EXPECT_FALSE(r.bonds[NhBonds].empty());
  }
}

TEST(Bonds, FarOffAtomsNeitherAbortNorFloodTheGrid) {
  // Coordinates no crystal has: the grid must stay small and agree with the plain loop.
  struct Case {
    double x1, y1, x2;
  } cases[] = {{1e11, 0, 0},           {1e13, 0, 0},   {1e300, 0, 0}, {1e300, -1e300, -1e300},
               {1.7e308, 0, -1.7e308}, {0, 1e13, 1e13}};
  for (const auto &c : cases) {
    Workspace ws = viewtest::HandWorkspace();
    ws.AtomCount = 40;
    for (int i = 1; i <= ws.AtomCount; ++i) {
      ws.AtomElem[i] = 1;
      viewtest::SetCart(ws, NonH, i, 1.4 * (i % 5), 1.4 * (i / 5 % 4), 0.7 * (i / 20));
    }
    viewtest::SetCart(ws, NonH, 3, c.x1, c.y1, 0);
    viewtest::SetCart(ws, NonH, 7, c.x2, 0, c.y1);
    Result r = Detect(ws);
    EXPECT_FALSE(r.bonds[NhBonds].empty()) << c.x1;
  }
}

TEST(Bonds, NumberTexts) {
  DistanceEntry e;
  e.distance = 1.52349;
  e.radii = 0.77 + 0.77;
  // Column 3 gives 1.5234, not the rounded 1.5235, so the distance is cut to four decimals. Column
  // 4 is the radius sum 1.54.
  EXPECT_EQ(DistanceCell(e, 3), "1.5234");
  EXPECT_EQ(DistanceCell(e, 4), "1.54");
  // The three cases fit 10·a + b + c/10 + d/100: (0, 1, 2, 5) gives 1.25 and (100, 9, 9, 9) gives
  // 1000 + 9 + 0.99.
  EXPECT_EQ(common::FormatGeneral(PeakThresholdValue(0, 1, 2, 5)), "1.25");
  EXPECT_EQ(common::FormatGeneral(PeakThresholdValue(0, 0, 1, 2)), "0.12");
  EXPECT_EQ(common::FormatGeneral(PeakThresholdValue(100, 9, 9, 9)), "1009.99");
}

} // namespace
