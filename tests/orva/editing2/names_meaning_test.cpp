// Deleting and naming atoms that lines name by residue class, by range or by count: every line
// kept means the atoms it meant, less the deleted ones, and Name points at the lines that still
// name an old label.
#include "opened_file.h"
#include "orva/editing/apply.h"
#include "orva/editing/atom_table.h"
#include "orva/editing/selection.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/label_renaming.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

struct Opened : editing2::OpenedFile {
  using OpenedFile::OpenedFile;
  int Index(const std::string &label, int residue = 0) const {
    return OpenedFile::Index(NonH, label, residue);
  }
  // Deletes one non-H atom with Yes to any question; the question ("" when none) and the
  // messages after it, joined.
  std::pair<std::string, std::string> Delete(const std::string &label, int residue = 0) {
    const auto [asked, r] = DeleteSayingYes({{label, residue}});
    std::string told;
    for (const auto &m : r.messages)
      told += m + "\n";
    return {asked + "\n", told};
  }
  std::vector<std::string> Saved() {
    std::vector<std::string> out;
    for (const auto &l : common::ReadLines(SaveInstructionFile(ws, "2026/01/02 03:04:05").Written))
      out.push_back(common::TrimControl(l));
    return out;
  }
};

bool Lists(const std::string &text, const std::string &line) {
  return text.find("\n" + line + "\n") != std::string::npos;
}

bool Holds(const std::vector<std::string> &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of `saved` that begin with `key`.
std::vector<std::string> LinesOf(const std::vector<std::string> &saved, const std::string &key) {
  std::vector<std::string> out;
  for (const auto &l : saved)
    if (l.rfind(key + " ", 0) == 0)
      out.push_back(l);
  return out;
}

} // namespace

TEST(ClassSame, EveryResidueOfTheClassIsJudged) {
  // SAME_PYR N1 > C5 stands before both PYR residues; residue 3 is of another class.
  struct Case {
    std::string atom;
    int residue;
    bool removed;
  };
  const Case cases[] = {{"C1", 2, true},  {"C1", 1, true},  {"C5", 2, true},
                        {"C6", 2, false}, {"C1", 3, false}, {"O1", 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.atom + "_" + std::to_string(c.residue));
    Opened f("orva/editing2/class_same.res");
    const auto [asked, told] = f.Delete(c.atom, c.residue);
    EXPECT_EQ(Lists(asked, "SAME_PYR N1 > C5"), c.removed) << asked;
    EXPECT_EQ(Lists(told, "SAME_PYR N1 > C5"), c.removed) << told;
    EXPECT_EQ(Holds(f.Saved(), "SAME_PYR N1 > C5"), !c.removed);
  }
}

TEST(CountedRanges, ARangeCountsTheAtomsItStillCovers) {
  struct Case {
    std::string atom;
    std::vector<std::string> kept, removed;
  };
  // C20 C21 C22 C23 C24 C26 in file order, with H21 and H24 riding between them.
  const Case cases[] = {
      {"C26", {"FLAT C20 > C24", "MPLA C20 > C24", "CONF C20 > C23", "SIMU 0.01 C22 > H24"}, {}},
      {"C20", {"FLAT C21 > C26", "MPLA C21 > C26", "SIMU 0.01 C22 > C26"}, {"CONF C20 > C23"}},
      // Three atoms left: no torsion angle.
      {"C22", {"FLAT C20 > C26", "MPLA C20 > C26", "SIMU 0.01 C23 > C26"}, {"CONF C20 > C23"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.atom);
    Opened f("orva/editing2/ranges.res");
    const auto [asked, told] = f.Delete(c.atom);
    const std::vector<std::string> saved = f.Saved();
    for (const auto &l : c.kept)
      EXPECT_TRUE(Holds(saved, l)) << l;
    for (const auto &l : c.removed) {
      EXPECT_TRUE(Lists(told, l)) << l << "\n" << told;
      EXPECT_TRUE(LinesOf(saved, l.substr(0, 4)).empty()) << l;
    }
    EXPECT_FALSE(Lists(told, "FLAT C20 > C26")) << told;
  }
}

TEST(CountedLines, TheCountFollowsTheAtomsItCounts) {
  struct Case {
    std::string atom;
    std::vector<std::string> mpla, anis; // the MPLA and ANIS lines saved, in order
    std::vector<std::string> removed;    // named as removed
  };
  // MPLA 6 C1 C2 C3 C4 C5 C6 SE3 and MPLA 3 C4 C5 C6 SE3; ANIS 2 before C2, ANIS 1 before C6.
  const Case cases[] = {
      {"C3", {"MPLA 5 C1 C2 C4 C5 C6 SE3", "MPLA 3 C4 C5 C6 SE3"}, {"ANIS 1", "ANIS 1"}, {}},
      {"C2", {"MPLA 5 C1 C3 C4 C5 C6 SE3", "MPLA 3 C4 C5 C6 SE3"}, {"ANIS 1", "ANIS 1"}, {}},
      {"C4", {"MPLA 5 C1 C2 C3 C5 C6 SE3"}, {"ANIS 2", "ANIS 1"}, {"MPLA 3 C4 C5 C6 SE3"}},
      {"C5", {"MPLA 5 C1 C2 C3 C4 C6 SE3"}, {"ANIS 2", "ANIS 1"}, {"MPLA 3 C4 C5 C6 SE3"}},
      {"C6", {"MPLA 5 C1 C2 C3 C4 C5 SE3"}, {"ANIS 2"}, {"MPLA 3 C4 C5 C6 SE3", "ANIS 1"}},
      {"SE3", {"MPLA 6 C1 C2 C3 C4 C5 C6", "MPLA 3 C4 C5 C6"}, {"ANIS 2", "ANIS 1"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.atom);
    Opened f("orva/editing2/counted.res");
    const auto [asked, told] = f.Delete(c.atom);
    const std::vector<std::string> saved = f.Saved();
    EXPECT_EQ(LinesOf(saved, "MPLA"), c.mpla);
    EXPECT_EQ(LinesOf(saved, "ANIS"), c.anis);
    for (const auto &l : c.removed)
      EXPECT_TRUE(Lists(told, l)) << l << "\n" << told;
    // An ANIS line whose atoms lose one is asked about with the lines that name the atom.
    if (c.atom == "C2" || c.atom == "C3") {
      EXPECT_TRUE(Lists(asked, "ANIS 2")) << asked;
    }
  }
}

TEST(FittedGroup, AGroupFittedToAFragmentThatLosesAMemberIsFreed) {
  for (const std::string gone : {"C1", "C4"}) {
    SCOPED_TRACE(gone);
    Opened f("orva/editing2/fitted.res");
    ASSERT_EQ(f.ws.AsymAtomCount, 8) << "the fragment's atoms are no atoms of the structure";
    const auto [asked, told] = f.Delete(gone);
    EXPECT_NE(asked.find("AFIX 176"), std::string::npos) << asked;
    for (const std::string other : {"C1", "C2", "C3", "C4", "C5", "C6"})
      EXPECT_EQ(told.find(other) != std::string::npos, other != gone) << other << ": " << told;
    const std::vector<std::string> saved = f.Saved();
    EXPECT_TRUE(LinesOf(saved, "AFIX 176").empty()) << "five atoms fitted to six";
    EXPECT_TRUE(Holds(saved, "FEND")) << "the fragment stays for the user";
  }
}

TEST(NameMode, TheLinesThatStillNameTheOldLabelAreNamed) {
  Opened f("orva/editing2/ranges.res");
  const std::vector<std::string> before = f.Saved();
  f.ws.PickCount = 0;
  Pick(f.ws, NonH, f.Index("C20"));
  f.ws.Mouse.Mode = MouseMode::Name;
  ApplyControls c;
  c.element = 3; // N
  c.prefix = "N";
  const ApplyResult r = ApplyButton(f.ws, c);
  ASSERT_GT(f.Index("N3"), 0);
  std::string told;
  for (const auto &m : r.messages)
    told += m + "\n";
  EXPECT_NE(told.find("C20"), std::string::npos) << told;
  EXPECT_NE(told.find("N3"), std::string::npos) << told;
  for (const char *l : {"FLAT C20 > C26", "MPLA C20 > C26", "CONF C20 > C23", "DELU C20 C21",
                        "SAME C20 C21 C22", "SAME C31 > C33 C20", "EADP C20 C30"})
    EXPECT_TRUE(Lists(told, l)) << l << "\n" << told;
  EXPECT_FALSE(Lists(told, "SIMU 0.01 C22 > C26")) << "covers C20 by no name";
  // The lines themselves are left as they were.
  const std::vector<std::string> after = f.Saved();
  for (const auto &l : before)
    if (l.rfind("TITL", 0) != 0 && l.rfind("C20 ", 0) != 0) {
      EXPECT_TRUE(Holds(after, l)) << l;
    }

  // A name that no line holds, or the naming of a peak, says nothing of lines.
  Opened g("orva/editing2/ranges.res");
  g.ws.PickCount = 0;
  Pick(g.ws, NonH, g.Index("C32"));
  g.ws.Mouse.Mode = MouseMode::Name;
  const ApplyResult quiet = ApplyButton(g.ws, c);
  for (const auto &m : quiet.messages)
    EXPECT_EQ(m.find("instruction lines"), std::string::npos) << m;
}

TEST(RenameByMeaning, ANameFollowsTheAtomItMeans) {
  struct Case {
    std::string atom;
    int residue;
    std::string to;
    std::vector<std::string> after;
    bool classWide; // named in the warning, left as it stands
  };
  // "C1_+" of residue 1 means C1 of residue 2; O9 is named from residue 2 but stands in
  // residue 0; DFIX_BEN is for residue 3 alone.
  const Case cases[] = {
      {"C1", 2, "C7", {"DFIX 1.34 N1 C7_+", "DANG 2.5 C7 O9", "DFIX_BEN 1.39 C1 C2"}, false},
      {"O9", 0, "O5", {"DFIX 1.34 N1 C1_+", "DANG 2.5 C1 O5"}, false},
      {"C1", 1, "C7", {"DFIX 1.34 N1 C1_+", "DANG 2.5 C1 O9", "DFIX_BEN 1.39 C1 C2"}, false},
      {"C1", 3, "C7", {"DFIX 1.34 N1 C1_+", "DFIX_BEN 1.39 C1 C2"}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.atom + "_" + std::to_string(c.residue));
    Opened f("orva/editing2/residue_names.res");
    // As the atom table renames: the label first, then the lines.
    const CellEditResult r = ApplyOneCell(f.ws, 1, f.Index(c.atom, c.residue), c.to, false);
    ASSERT_EQ(r.renamed.size(), 1u);
    f.ws.RenameTable = {{r.renamed[0].OldLabel, r.renamed[0].NewLabel, r.renamed[0].Residue}};
    const RenameResult rr = RenameLabelsInModel(f.ws);
    const std::vector<std::string> saved = f.Saved();
    for (const auto &l : c.after)
      EXPECT_TRUE(Holds(saved, l)) << l;
    EXPECT_EQ(rr.ClassWide.empty(), !c.classWide);
  }
}
