// Name, the two Renumber actions and the compaction of deleted atoms.
#include "orva/editing/apply.h"
#include "orva/editing/picking.h"
#include "orva/editing/rename_delete.h"
#include "orva/editing/selection.h"

#include "../editing/editing_fixture.h"

#include <gtest/gtest.h>

using namespace orva;

namespace {

void Select(Workspace &ws, std::initializer_list<PickEntry> entries) {
  ws.PickCount = 0;
  for (const auto &e : entries)
    Pick(ws, e[0], e[1]);
}

std::vector<std::string> Labels(const Workspace &ws, int kind) {
  std::vector<std::string> out;
  const int n = kind == 1 ? ws.AsymAtomCount : ws.AsymHCount;
  for (int i = 1; i <= n; ++i)
    out.push_back(kind == 1 ? ws.AtomLabels[i] : ws.HLabels[i]);
  return out;
}

ApplyControls Element(int element, const std::string &prefix) {
  ApplyControls c;
  c.element = element;
  c.prefix = prefix;
  return c;
}

} // namespace

TEST(RenameDelete, NameGivesTheNextFreeLabels) {
  struct Case {
    std::vector<std::string> existing; // labels of C1..C5 (element C)
    std::vector<std::string> expected; // the two new labels of O1 and C5... see below
  };
  // Five carbon atoms, then O1 and one more atom are named carbon.
  const Case cases[] = {{{"C1", "C2", "C3", "C4", "C5"}, {"C6", "C7"}},
                        {{"C1", "C2", "C3", "C4", "C6"}, {"C7", "C8"}},
                        // SHELXL ignores case: "c6" takes the name C6 as well.
                        {{"C1", "C2", "C3", "C4", "c6"}, {"C7", "C8"}}};
  for (const Case &c : cases) {
    Workspace ws = editingtest::SmallStructure();
    ws.AsymAtomCount = ws.AtomCount = 7;
    for (int i = 1; i <= 5; ++i)
      ws.AtomLabels[i] = c.existing[static_cast<size_t>(i - 1)];
    ws.AtomLabels[6] = "N1";
    ws.AtomElem[6] = 3;
    Select(ws, {{1, 7}, {1, 6}});
    ws.Mouse.Mode = MouseMode::Name;
    const ApplyResult r = ApplyButton(ws, Element(1, "C"));
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(ws.AtomLabels[7], c.expected[0]);
    EXPECT_EQ(ws.AtomLabels[6], c.expected[1]);
    EXPECT_EQ(ws.AtomElem[6], 1);
    EXPECT_TRUE(r.fvarUpdate && r.detectConnection);
    EXPECT_EQ(ws.AsymAtomCount, 7); // nothing was deleted
  }
}

TEST(RenameDelete, NamedPeaksBecomeIsotropicAtomsAndLeaveThePeakList) {
  Workspace ws = editingtest::SmallStructure();
  ws.AsymPeakCount = ws.PeakCount = 3;
  ws.PeakHeights[3] = 0.9;
  ws.FracX[3][1] = 0.11, ws.FracX[3][2] = 0.22, ws.FracX[3][3] = 0.33;
  const int iso = ws.IsoCount;
  Select(ws, {{3, 2}, {3, 1}});
  ws.Mouse.Mode = MouseMode::Name;
  ApplyButton(ws, Element(4, "O"));
  ASSERT_EQ(ws.AsymAtomCount, 9);
  EXPECT_EQ(ws.AtomCount, 9);
  EXPECT_EQ(ws.AtomLabels[8], "O2"); // after the existing O1
  EXPECT_EQ(ws.AtomLabels[9], "O3");
  EXPECT_EQ(ws.FracX[1][8], 0.22);
  EXPECT_EQ(ws.AtomU11[8], 0.05);
  EXPECT_EQ(ws.AtomAniso[8], 0);
  EXPECT_EQ(ws.AtomOcc[8], 1.0);
  EXPECT_EQ(ws.ParamCodes[1][8][4], 10);
  EXPECT_EQ(ws.ParamCodes[1][8][1], 0);
  EXPECT_EQ(ws.IsoCount, iso + 2);
  // The third peak moved down to the first place.
  EXPECT_EQ(ws.AsymPeakCount, 1);
  EXPECT_EQ(ws.PeakCount, 1);
  EXPECT_EQ(ws.FracX[3][1], 0.33);
  EXPECT_EQ(ws.PeakHeights[1], 0.9);

  // "H" on a peak: a free hydrogen atom.
  Select(ws, {{3, 1}});
  ws.Mouse.Mode = MouseMode::Name;
  ApplyButton(ws, Element(2, "H"));
  ASSERT_EQ(ws.AsymHCount, 4);
  EXPECT_EQ(ws.HLabels[4], "H4");
  EXPECT_EQ(ws.HAfixGroup[4], 0);
  EXPECT_EQ(ws.HUiso[4], 0.05);
  EXPECT_EQ(ws.ParamCodes[2][4][4], 10);
  EXPECT_EQ(ws.PeakCount, 0);
}

TEST(RenameDelete, NamingIntoHydrogenIsRefusedOutsideCartesianStructures) {
  Workspace ws = editingtest::SmallStructure();
  Select(ws, {{1, 2}, {2, 1}});
  ws.Mouse.Mode = MouseMode::Name;
  const ApplyResult r = ApplyButton(ws, Element(2, "H"));
  EXPECT_EQ(r.messages, (std::vector<std::string>{
                            "Renaming of nonH into H is not allowed. Change them manually!!",
                            "Renaming of Hs not allowed.  Change them manually!!"}));
  EXPECT_EQ(ws.AtomLabels[2], "C2");
  EXPECT_EQ(ws.HLabels[1], "H1");
  EXPECT_EQ(ws.AsymAtomCount, 7);

  // A Cartesian structure: the atom becomes a peak first, then a hydrogen atom.
  ws = editingtest::SmallStructure();
  ws.CartesianMode = true;
  Select(ws, {{1, 2}});
  ws.Mouse.Mode = MouseMode::Name;
  EXPECT_TRUE(ApplyButton(ws, Element(2, "H")).messages.empty());
  EXPECT_EQ(ws.AsymAtomCount, 6);
  EXPECT_EQ(ws.AtomLabels[2], "C3");
  EXPECT_EQ(ws.AsymHCount, 4);
  EXPECT_EQ(ws.HLabels[4], "H4");
  EXPECT_EQ(ws.PeakCount, 2);
}

TEST(RenameDelete, RenumberWithNumbersContinuesTheSeries) {
  Workspace ws = editingtest::SmallStructure();
  Select(ws, {{1, 3}, {1, 1}, {2, 2}});
  ws.Mouse.Mode = MouseMode::Renumber;
  ApplyControls c = Element(3, "N");
  c.firstNumber = 11;
  const ApplyResult r = ApplyButton(ws, c);
  EXPECT_EQ(ws.AtomLabels[3], "N11  ");
  EXPECT_EQ(ws.AtomLabels[1], "N12  ");
  EXPECT_EQ(ws.HLabels[2], "N13  ");
  EXPECT_EQ(ws.AtomElem[3], 1); // the element stays
  ASSERT_TRUE(r.renames.has_value());
  EXPECT_EQ(*r.renames, // every atom outside any residue (RESI number 0)
            (std::vector<RenamePair>{{"C3", "N11", 0}, {"C1", "N12", 0}, {"H2", "N13", 0}}));
  EXPECT_EQ(r.nextFirstNumber, 14);
  EXPECT_TRUE(r.duplicationCheck);
  EXPECT_EQ(ws.PickCount, 0);
}

TEST(RenameDelete, RenumberWithLettersTakesItsStemFromTheFirstLabel) {
  struct Case {
    std::string first;
    std::vector<std::string> expected;
  };
  const Case cases[] = {{"C10", {"C10A", "C10B", "C10C"}},
                        {"c10a", {"C10A", "C10B", "C10C"}},
                        {"CA", {"CAA", "CAB", "CAC"}}};
  for (const Case &c : cases) {
    Workspace ws = editingtest::SmallStructure();
    ws.AtomLabels[4] = c.first;
    Select(ws, {{1, 4}, {1, 5}, {2, 3}});
    ws.Mouse.Mode = MouseMode::Renumber;
    ApplyControls controls;
    controls.letters = true;
    const ApplyResult r = ApplyButton(ws, controls);
    EXPECT_EQ(ws.AtomLabels[4], c.expected[0]) << c.first;
    EXPECT_EQ(ws.AtomLabels[5], c.expected[1]);
    EXPECT_EQ(ws.HLabels[3], c.expected[2]);
    EXPECT_EQ((*r.renames)[2], (RenamePair{"H3", c.expected[2], 0}));
    EXPECT_FALSE(r.nextFirstNumber.has_value());
  }

  // Beyond Z the suffixes are numbers, after one message each.
  Workspace ws = editingtest::SmallStructure();
  ws.Limits.AtmMax = 100;
  ws.AsymAtomCount = ws.AtomCount = 28;
  for (int i = 1; i <= 28; ++i)
    ws.AtomLabels[i] = "C" + std::to_string(i);
  ws.PickCount = 0;
  for (int i = 1; i <= 28; ++i)
    Pick(ws, 1, i);
  ws.Mouse.Mode = MouseMode::Renumber;
  ApplyControls controls;
  controls.letters = true;
  const ApplyResult r = ApplyButton(ws, controls);
  EXPECT_EQ(r.messages, std::vector<std::string>(2, kLettersExceeded));
  EXPECT_EQ(ws.AtomLabels[26], "C1Z"); // "C1" is too short to lose a letter
  EXPECT_EQ(ws.AtomLabels[27], "C127");
  EXPECT_EQ(ws.AtomLabels[28], "C128");
}

TEST(RenameDelete, DeleteKeepsTheLinesOfTheFileAndTheRidingAtoms) {
  Workspace ws = editingtest::SmallStructure();
  ws.AtomInGroup.assign(ws.AtomLabels.size(), 0);
  ws.HAnchor.assign(ws.HLabels.size(), 0);
  ws.LinesBefore[1].assign(ws.AtomLabels.size(), {});
  ws.LinesBefore[2].assign(ws.HLabels.size(), {});
  ws.AtomAniso[1] = 1;
  ws.AtomAniso[3] = 1;
  ws.LinesBefore[1][2] = {"PART 1"};
  ws.LinesBefore[1][3] = {"REM keep me"};
  ws.LinesBefore[1][7] = {"PART 0"};
  // H1 rides on C1 (group 1), H2 and H3 on C2 (group 2).
  ws.HAnchor[1] = 1, ws.HAnchor[2] = 2, ws.HAnchor[3] = 2;
  ws.HAfixGroup[1] = 1, ws.HAfixGroup[2] = 2, ws.HAfixGroup[3] = 2;
  ws.AtomAfixGroup[1] = 1, ws.AtomAfixGroup[2] = 2;
  ws.LinesBefore[2][2] = {"AFIX 137"};
  ws.ParamCodes[1][4][1] = 21;

  // Delete C2 and C3 and the last atom O1 (the tail). C2's lines go before H2, which followed
  // C2 in the file; C3's before C4.
  Select(ws, {{1, 3}, {1, 2}, {1, 7}});
  ws.Mouse.Mode = MouseMode::Delete;
  ApplyResult r = ApplyButton(ws, {});
  EXPECT_EQ(Labels(ws, 1), (std::vector<std::string>{"C1", "C4", "C5", "C6"}));
  EXPECT_EQ(ws.AtomCount, 4);
  EXPECT_EQ(ws.LinesBefore[1][2], (std::vector<std::string>{"REM keep me"}));
  EXPECT_EQ(ws.AtomListTail.front(), "PART 0");
  EXPECT_EQ(ws.ParamCodes[1][2][1], 21);
  EXPECT_EQ(ws.FracX[1][2], 0.4);
  EXPECT_EQ(ws.AnisoCount, 1);
  EXPECT_EQ(ws.IsoCount, 3);
  // H2 and H3 lost their parent: kept as free atoms after C1, the atom before it, without
  // the AFIX line, and named.
  EXPECT_EQ(ws.AsymHCount, 3);
  EXPECT_EQ(ws.HAnchor[1], 1);
  EXPECT_EQ(ws.HAnchor[2], 1);
  EXPECT_EQ(ws.HAfixGroup[2], 0);
  EXPECT_EQ(ws.LinesBefore[2][2], (std::vector<std::string>{"PART 1"}));
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find(": H2, H3"), std::string::npos) << r.messages[0];
  EXPECT_EQ(ws.PickCount, 0);
  EXPECT_EQ(ws.DeleteMarks[1][7], 0);

  // Deleting a riding H atom clears its parent's group; the lines before it go on, but not
  // its AFIX line (the writer opens and closes groups itself).
  ws.LinesBefore[2][1] = {"AFIX 43", "REM riding"};
  ws.HAnchor[2] = 1;
  Select(ws, {{2, 1}});
  ws.Mouse.Mode = MouseMode::Delete;
  r = ApplyButton(ws, {});
  EXPECT_EQ(ws.AtomAfixGroup[1], 0);
  EXPECT_EQ(Labels(ws, 2), (std::vector<std::string>{"H2", "H3"}));
  EXPECT_EQ(ws.LinesBefore[2][1], (std::vector<std::string>{"REM riding", "PART 1"}));
}

TEST(RenameDelete, DeleteAndNameAreRefusedWhileCopiesAreShown) {
  Workspace ws = editingtest::SmallStructure();
  ws.AtomCount = 2 * ws.AsymAtomCount;
  Select(ws, {{1, 2}});
  ws.Mouse.Mode = MouseMode::Delete;
  const ApplyResult r = ApplyButton(ws, {});
  EXPECT_EQ(r.messages, std::vector<std::string>{kExpandedDenied});
  EXPECT_EQ(ws.AsymAtomCount, 7);
  EXPECT_EQ(ws.AtomLabels[2], "C2");
}
