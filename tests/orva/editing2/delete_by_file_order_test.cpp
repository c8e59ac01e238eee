// Deleting atoms where the file's order carries meaning: H atoms stay in their residue, SAME
// keeps the pairs SHELXL makes in file order, rigid groups and RTAB lines are not left
// half-defined.
#include "opened_file.h"
#include "orva/editing/apply.h"
#include "orva/editing/selection.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Extends the shared opened-file helper with two shortcuts used by the tests below: a delete by
// label and residue that answers Yes to every question, and a save followed by reading the written
// file back.
struct Opened : editing2::OpenedFile {
  using OpenedFile::OpenedFile;
  // Deletes the atoms with Yes to any question; returns the question ("" when none).
  std::string Delete(std::initializer_list<std::pair<std::string, int>> atoms,
                     std::vector<std::string> *messages = nullptr) {
    // The apply result's messages are copied out only when the caller passes a place for them, so
    // a test that checks only the question can ignore them.
    auto [asked, r] = DeleteSayingYes(atoms);
    if (messages)
      *messages = r.messages;
    return asked;
  }
  // Saves and reads the saved file back.
  Workspace SavedAndRead() {
    const fs::path written = SaveInstructionFile(ws, "2026/01/02 03:04:05").Written;
    return Read(written);
  }
};

// Pairs each asymmetric H atom's trimmed label with its residue number, then sorts the pairs so
// two lists compare equal even if a deletion changes the order of the H atoms.
std::vector<std::pair<std::string, int>> HResidues(const Workspace &ws) {
  std::vector<std::pair<std::string, int>> out;
  for (int h = 1; h <= ws.AsymHCount; ++h)
    out.push_back({common::TrimControl(ws.HLabels[h]), ws.HResiNumber[h]});
  std::sort(out.begin(), out.end());
  return out;
}

} // namespace

// Each case opens a fresh copy of the file, deletes one atom, and requires every H atom to keep
// its residue both in memory and after saving and reading back, since reading assigns residues by
// where lines sit in the file.
TEST(DeleteByFileOrder, HAtomsStayInTheirResidue) {
  // The first atom of a residue: free H atoms after a water's O, riders after a methyl C.
  for (const auto &[label, residue] :
       std::vector<std::pair<std::string, int>>{{"O1", 2}, {"C1", 3}, {"O1", 1}}) {
    SCOPED_TRACE(label + "_" + std::to_string(residue));
    Opened f("orva/editing2/waters.res");
    auto want = HResidues(f.ws);
    f.Delete({{label, residue}});
    EXPECT_EQ(HResidues(f.ws), want);
    const Workspace back = f.SavedAndRead();
    EXPECT_EQ(HResidues(back), want);
  }
}

// The list atoms C21, C23 and C20, the target atoms C33 and C30, and O40, which the SAME line does
// not name.
TEST(DeleteByFileOrder, SameGoesWhenItsListRangeOrTargetLosesAnAtom) {
  // SAME C21 > C25 C20 pairs its six ring atoms with the six atoms after it (C31 .. C30).
  struct Case {
    std::string atom;
    bool removed;
  };
  for (const auto &c : std::vector<Case>{{"C23", true},
                                         {"C21", true},
                                         {"C20", true},
                                         {"C33", true},
                                         {"C30", true},
                                         {"O40", false}}) {
    SCOPED_TRACE(c.atom);
    Opened f("orva/editing2/same_pairs.res");
    std::vector<std::string> messages;
    const std::string asked = f.Delete({{c.atom, 0}}, &messages);
    // The question names the SAME line only in the cases where the deletion removes it.
    EXPECT_EQ(asked.find("SAME C21 > C25 C20") != std::string::npos, c.removed) << asked;
    const fs::path written = SaveInstructionFile(f.ws, "2026/01/02 03:04:05").Written;
    // Counts the saved SAME lines: none when it was removed, otherwise exactly one, and that one
    // must be unchanged.
    int same = 0;
    for (const auto &l : common::ReadLines(written)) {
      if (l.rfind("SAME", 0) == 0) {
        ++same;
        EXPECT_EQ(l, "SAME C21 > C25 C20");
      }
    }
    EXPECT_EQ(same, c.removed ? 0 : 1);
    // When the line goes, the first message after the deletion must name it.
    if (c.removed) {
      EXPECT_TRUE(!messages.empty() && messages[0].find("SAME C21 > C25 C20") != std::string::npos);
    }
  }
}

// Deleting the riding H21 must ask nothing (any question fails the test) and must leave the SAME
// line stored before C31, the first of its target atoms.
TEST(DeleteByFileOrder, DeletingARidingHKeepsTheSame) {
  Opened f("orva/editing2/same_pairs.res");
  f.ws.PickCount = 0;
  Pick(f.ws, Hydrogen, f.Index(Hydrogen, "H21", 0));
  f.ws.Mouse.Mode = MouseMode::Delete;
  ApplyControls c;
  c.confirmDelete = [](const std::string &q) {
    ADD_FAILURE() << q;
    return true;
  };
  ApplyButton(f.ws, c);
  bool kept = false;
  for (const auto &l : f.ws.LinesBefore[NonH][f.Index(NonH, "C31", 0)])
    kept = kept || l == "SAME C21 > C25 C20";
  EXPECT_TRUE(kept);
}

TEST(DeleteByFileOrder, ARigidGroupThatLosesAMemberIsFreed) {
  // Losing any member of the AFIX 66 ring, whether first, middle or last, must free the whole
  // group.
  for (const std::string gone : {"C1", "C3", "C6"}) {
    SCOPED_TRACE(gone);
    Opened f("orva/editing2/rigid.res");
    std::vector<std::string> messages;
    const std::string asked = f.Delete({{gone, 0}}, &messages);
    EXPECT_NE(asked.find("AFIX 66"), std::string::npos) << asked;
    std::string freed;
    // The last message that mentions AFIX 0 lists the freed atoms: every remaining ring atom must
    // appear in it and the deleted one must not.
    for (const auto &m : messages)
      if (m.find("AFIX 0") != std::string::npos)
        freed = m;
    for (const std::string other : {"C1", "C2", "C3", "C4", "C5", "C6"})
      EXPECT_EQ(freed.find(other) != std::string::npos, other != gone) << other << ": " << freed;
    const fs::path written = SaveInstructionFile(f.ws, "2026/01/02 03:04:05").Written;
    for (const auto &l : common::ReadLines(written))
      EXPECT_NE(l.rfind("AFIX 66", 0), 0u) << l;
    const Workspace back = f.Read(written);
    // Eight atoms minus the deleted one, with none of them still in a group after reading back.
    EXPECT_EQ(back.AsymAtomCount, 7);
    for (int i = 1; i <= back.AsymAtomCount; ++i)
      EXPECT_EQ(back.AtomInGroup[i], 0) << back.AtomLabels[i];
    EXPECT_EQ(back.AsymHCount, 3); // the methyl group keeps its riders
  }
  // No: nothing is deleted, the group stays.
  Opened f("orva/editing2/rigid.res");
  f.ws.PickCount = 0;
  Pick(f.ws, NonH, f.Index(NonH, "C3", 0));
  f.ws.Mouse.Mode = MouseMode::Delete;
  ApplyControls c;
  c.confirmDelete = [](const std::string &) { return false; };
  ApplyButton(f.ws, c);
  EXPECT_EQ(f.ws.AsymAtomCount, 8);
  EXPECT_EQ(f.ws.AtomInGroup[f.Index(NonH, "C4", 0)], 1);
}

// Deleting C7 removes the whole torsion line rather than trimming C7 from it; the line must appear
// in both the question and the messages, and no RTAB line may be saved.
TEST(DeleteByFileOrder, AnRtabLineThatLosesAnAtomGoesWhole) {
  Opened f("orva/editing2/rigid.res");
  std::vector<std::string> messages;
  const std::string asked = f.Delete({{"C7", 0}}, &messages);
  EXPECT_NE(asked.find("RTAB Tors C5 C6 C1 C7"), std::string::npos) << asked;
  bool named = false;
  for (const auto &m : messages)
    named = named || m.find("RTAB Tors C5 C6 C1 C7") != std::string::npos;
  EXPECT_TRUE(named);
  const fs::path written = SaveInstructionFile(f.ws, "2026/01/02 03:04:05").Written;
  for (const auto &l : common::ReadLines(written))
    EXPECT_NE(l.rfind("RTAB", 0), 0u) << l;
}
