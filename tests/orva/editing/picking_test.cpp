// Picking: the nearest search and the pick rules of the modes.
#include "orva/editing/picking.h"
#include "orva/editing/selection.h"

#include "editing_fixture.h"

#include <gtest/gtest.h>
#include <map>

using namespace orva;
using editingtest::SmallStructure;

namespace {

// Distances given by hand per atom; everything else far away.
struct Distances {
  // Maps (kind, index) to a screen distance. Any pair not listed reads as 50.0, which lies beyond
  // every pick bound used here.
  std::map<std::pair<int, int>, double> d;
  PickDistanceFn fn() const {
    // The function captures this, so the Distances object must outlive every call through the
    // returned function.
    return [this](int k, int i) {
      auto it = d.find({k, i});
      return it == d.end() ? 50.0 : it->second;
    };
  }
};

// Rotate is switched off so that a press picks according to the mode instead of starting a drag.
Workspace InMode(MouseMode m) {
  Workspace ws = SmallStructure();
  ws.Mouse.Rotate = false;
  ws.Mouse.Mode = m;
  return ws;
}

PressResult Click(Workspace &ws, const Distances &d, MouseButton b = MouseButton::Left,
                  PickModifiers mods = {}) {
  // The press position (0, 0) does not matter, since every distance comes from the map.
  return MouseDown(ws, b, mods, 0, 0, PickControls{}, d.fn());
}

std::vector<PickEntry> Picks(const Workspace &ws) {
  // PickList is 1-based: the live picks are entries 1 to PickCount, and entry 0 is skipped.
  return {ws.PickList.begin() + 1, ws.PickList.begin() + 1 + ws.PickCount};
}

} // namespace

TEST(Picking, NearestVisitsKindsInOrderAndHonoursSlabAndPeakHeight) {
  Workspace ws = SmallStructure();
  Distances d;
  d.d = {{{1, 3}, 0.2}, {{2, 1}, 0.2}, {{3, 1}, 0.2}};
  // Atom C3, H1 and peak 1 are all at 0.2. Kinds are visited 1, 2, 3 and a later equal distance
  // does not replace the first.
  NearestAtom n = FindNearest(ws, AllDisplayed(ws), {}, d.fn());
  EXPECT_EQ(n.kind, 1);
  EXPECT_EQ(n.index, 3); // a tie goes to the first visited
  d.d = {{{2, 2}, 0.1}, {{3, 1}, 0.05}, {{3, 2}, 0.01}};
  PickControls c;
  c.peakThreshold = 1.0;
  // With threshold 1.0, peak 2 is skipped, so peak 1 at 0.05 beats H2 at 0.1 and peak 2's 0.01 is
  // never considered.
  n = FindNearest(ws, AllDisplayed(ws), c, d.fn());
  EXPECT_EQ(n.kind, 3);
  EXPECT_EQ(n.index, 1); // peak 2 (0.4) is not above the threshold 1.0
  c.peakThreshold = 1.5; // strictly above: peak 1 (1.5) is out too
  n = FindNearest(ws, AllDisplayed(ws), c, d.fn());
  EXPECT_EQ(n.kind, 2);
  // Depth slab: |z| < ViewScale * slab / 20 = 20 * 20 / 20 = 20, strictly.
  ws.CartZ[2][2] = 20;
  n = FindNearest(ws, AllDisplayed(ws), c, d.fn());
  EXPECT_FALSE(n.found && n.kind == 2 && n.index == 2);
  ws.CartZ[2][2] = 19.99;
  n = FindNearest(ws, AllDisplayed(ws), c, d.fn());
  EXPECT_EQ(n.index, 2);
  c.peakThreshold = 0; // a copied peak is judged by the height of the peak it copies
  ws.PeakCount = 4;
  d.d = {{{3, 4}, 0.1}};
  // With four peaks, the same peak 4 at 0.1 is missed under 0.5 and found under 0.3. A result with
  // d = 50 is the map's no-match value.
  EXPECT_EQ(FindNearest(ws, AllDisplayed(ws), {1, 0.5, 4, 1}, d.fn()).d, 50);
  EXPECT_EQ(FindNearest(ws, AllDisplayed(ws), {1, 0.3, 4, 1}, d.fn()).index, 4);
}

TEST(Picking, TheBoundIsStrictForTogglesAndInclusiveForReplacing) {
  Distances d;
  d.d = {{{1, 1}, 0.3}};
  // 0.3 is exactly the pick bound. These toggling modes need a strictly smaller distance, so
  // nothing is picked.
  for (MouseMode m : {MouseMode::Name, MouseMode::FLAT, MouseMode::SADI}) {
    Workspace ws = InMode(m);
    Click(ws, d);
    EXPECT_EQ(ws.PickCount, 0);
  }
  // The replacing modes accept a distance equal to the bound, so C1 at 0.3 becomes the last entry
  // after the earlier C2.
  for (MouseMode m : {MouseMode::Center, MouseMode::Distance, MouseMode::DFIX}) {
    Workspace ws = InMode(m);
    Pick(ws, 1, 2);
    Click(ws, d);
    ASSERT_GE(ws.PickCount, 1);
    EXPECT_EQ(Picks(ws).back(), (PickEntry{1, 1})) << static_cast<int>(m);
  }
  Workspace ws = InMode(MouseMode::Center);
  Pick(ws, 1, 2);
  d.d = {};
  // An empty map makes every distance 50, so the press misses, and in Center that removes the one
  // entry.
  Click(ws, d); // a miss drops the one entry
  EXPECT_EQ(ws.PickCount, 0);
}

// A step with kind 0 is a miss, since its map stays empty. The table shows the modes' rules: SADI
// allows repeats and skips H, FLAT removes an atom on a second click, DFIX keeps the last two,
// BIND empties on a miss while Distance keeps its pick, and Renumber rejects both O1 and H1 after
// C1.
TEST(Picking, PickRulesOfTheModes) {
  struct Step {
    int kind, index;
  };
  struct Case {
    const char *name;
    MouseMode mode;
    std::vector<Step> clicks;
    std::vector<PickEntry> expect;
  } cases[] = {
      {"SADI pairs",
       MouseMode::SADI,
       {{1, 1}, {1, 2}, {1, 1}, {1, 3}},
       {{1, 1}, {1, 2}, {1, 1}, {1, 3}}},
      {"SADI no H", MouseMode::SADI, {{2, 1}, {1, 2}}, {{1, 2}}},
      {"FLAT toggles", MouseMode::FLAT, {{1, 1}, {1, 2}, {1, 1}, {1, 3}}, {{1, 2}, {1, 3}}},
      {"AngV1V2 keeps four",
       MouseMode::AngV1V2,
       {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}},
       {{1, 3}, {1, 4}, {1, 5}}},
      {"Name any kind", MouseMode::Name, {{1, 1}, {2, 1}, {3, 1}}, {{1, 1}, {2, 1}, {3, 1}}},
      {"DFIX shifts", MouseMode::DFIX, {{1, 1}, {1, 2}, {2, 3}}, {{1, 2}, {2, 3}}},
      {"BIND miss drops", MouseMode::BIND, {{1, 1}, {0, 0}}, {}},
      {"Distance miss keeps", MouseMode::Distance, {{1, 1}, {0, 0}}, {{1, 1}}},
      {"Renumber element", MouseMode::Renumber, {{1, 1}, {1, 7}, {2, 1}}, {{1, 1}}},
  };
  for (const auto &c : cases) {
    Workspace ws = InMode(c.mode);
    for (const auto &s : c.clicks) {
      Distances d;
      if (s.kind)
        d.d = {{{s.kind, s.index}, 0.1}};
      // Each click gives only its target a distance of 0.1, well inside the bound, so the mode's
      // rule alone decides the outcome.
      Click(ws, d);
    }
    EXPECT_EQ(Picks(ws), c.expect) << c.name;
    for (const auto &e : c.expect)
      EXPECT_TRUE(IsPicked(ws, e[0], e[1])) << c.name;
  }
}

TEST(Picking, HfixNeedsTheBondCountOfM) {
  for (int m = 1; m <= 16; ++m) {
    const int need = HfixRequiredBonds(m);
    for (int have = 0; have <= 5; ++have) {
      Workspace ws = InMode(MouseMode::HFIX);
      ws.Bonds[1].clear();
      for (int b = 0; b < have; ++b)
        ws.Bonds[1].push_back({b % 2 ? 1 : 2 + b, b % 2 ? 2 + b : 1});
      Distances d;
      d.d = {{{1, 1}, 0.1}};
      // The third control value carries m.
      MouseDown(ws, MouseButton::Left, {}, 0, 0, {20, 1.0, m, 1}, d.fn());
      // m = 15 accepts both 4 and 5 bonds, and every other m accepts only its required count.
      const bool ok = have == need || (m == 15 && have == 5);
      EXPECT_EQ(ws.PickCount, ok ? 1 : 0) << "m=" << m << " bonds=" << have;
    }
  }
  EXPECT_EQ(HfixRequiredBonds(15), 4);
  EXPECT_EQ(HfixRequiredBonds(5), 0);
}

TEST(Picking, PartStopsAtTwelveAndDeleteRightButtonSkipsPicked) {
  Workspace ws = InMode(MouseMode::PART);
  ws.AsymAtomCount = ws.AtomCount = 13;
  for (int i = 1; i <= 12; ++i)
    Pick(ws, 1, i);
  Distances d;
  d.d = {{{1, 13}, 0.1}};
  // The 13th pick is refused with kPartLimit and the count stays at 12.
  EXPECT_EQ(Click(ws, d).message, kPartLimit);
  EXPECT_EQ(ws.PickCount, 12);
  d.d = {{{1, 5}, 0.1}};
  // Clicking the picked C5 removes it, freeing a place, so C13 now goes in without a message and
  // the count is back at 12.
  Click(ws, d);
  d.d = {{{1, 13}, 0.1}};
  EXPECT_EQ(Click(ws, d).message, "");
  EXPECT_EQ(ws.PickCount, 12);

  ws = InMode(MouseMode::Delete);
  Pick(ws, 1, 1);
  d.d = {{{1, 1}, 0.05}, {{1, 2}, 0.2}};
  // With the right button, the already picked C1 at 0.05 is passed over and the next nearest, C2
  // at 0.2, is added.
  Click(ws, d, MouseButton::Right);
  EXPECT_EQ(Picks(ws), (std::vector<PickEntry>{{1, 1}, {1, 2}}));
  d.d = {{{1, 4}, 0.8}};
  // With Alt, C4 at 0.8 is picked although it lies beyond the distance at which plain clicks are
  // accepted.
  Click(ws, d, MouseButton::Left, {false, true, false}); // Alt: the nearest anyway
  EXPECT_TRUE(IsPicked(ws, 1, 4));
}

TEST(Picking, PressesOutsideThePickRules) {
  Workspace ws = InMode(MouseMode::Delete);
  // AtomCount above AsymAtomCount means symmetry copies are shown, and Delete then refuses the
  // pick with a message.
  ws.AtomCount = 9; // symmetry copies shown
  Distances d;
  d.d = {{{1, 1}, 0.1}};
  EXPECT_EQ(Click(ws, d).message, kExpandedDenied);
  EXPECT_EQ(ws.PickCount, 0);

  ws = InMode(MouseMode::SADI);
  d.d = {};
  // With Ctrl and no atom hit, the left button asks for PopupMenu3 and the right button for
  // PopupMenu2.
  EXPECT_EQ(Click(ws, d, MouseButton::Left, {false, false, true}).popup, PressResult::PopupMenu3);
  EXPECT_EQ(Click(ws, d, MouseButton::Right, {false, false, true}).popup, PressResult::PopupMenu2);

  // Rotate: a press starts a drag; Ctrl on an atom picks it and opens the one-atom menu.
  ws = SmallStructure();
  // In Rotate the press only records the drag start: the axis 1 and x = 12.
  EXPECT_EQ(MouseDown(ws, MouseButton::Left, {true, false, false}, 12, 34, {}, d.fn()).popup,
            PressResult::NoPopup);
  EXPECT_TRUE(ws.MouseIsDown);
  EXPECT_EQ(ws.View.MouseRotAxis, 1);
  EXPECT_EQ(ws.View.MouseStartX, 12);
  d.d = {{{1, 5}, 0.25}};
  // Ctrl on C5 at 0.25 picks it and asks for the one-atom menu, PopupMenu1.
  EXPECT_EQ(MouseDown(ws, MouseButton::Left, {false, false, true}, 0, 0, {}, d.fn()).popup,
            PressResult::PopupMenu1);
  EXPECT_EQ(Picks(ws), (std::vector<PickEntry>{{1, 5}}));
}
