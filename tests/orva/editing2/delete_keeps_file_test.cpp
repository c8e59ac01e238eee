// Deleting atoms of a file that was read: the lines kept in the atom list (restraints, RESI,
// SUMP, REM, PART) stay where they were, the saved file names no deleted atom, and hydrogen
// atoms that lose their parent or a member of their group are reported and never saved
// riding on another atom.
#include "orva/editing/apply.h"
#include "orva/editing/atom_table.h"
#include "orva/editing/rename_delete.h"
#include "orva/editing/selection.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/label_renaming.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <map>

using namespace orva;
namespace fs = std::filesystem;

namespace {

struct Opened {
  testsupport::TempDir tmp;
  Workspace ws;
  explicit Opened(const std::string &fixture) {
    testsupport::CopyProgramData(tmp / "program");
    const fs::path copy = tmp / fs::path(fixture).filename().string();
    fs::copy_file(testsupport::FixturePath(fixture), copy);
    Workspace start;
    start.Paths.StartupDir = tmp / "program";
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
    ReaderEvents ev;
    ws = ReadInstructionFile(start, copy, ev);
    ReAssignFV1Click(ws);
  }
  int Index(int kind, const std::string &label) const {
    const auto &labels = kind == NonH ? ws.AtomLabels : ws.HLabels;
    for (int i = 1; i <= (kind == NonH ? ws.AsymAtomCount : ws.AsymHCount); ++i)
      if (common::TrimControl(labels[i]) == label)
        return i;
    return 0;
  }
  ApplyResult Delete(std::initializer_list<std::pair<int, std::string>> atoms,
                     ApplyControls c = {}) {
    ws.PickCount = 0;
    for (const auto &[kind, label] : atoms) {
      const int i = Index(kind, label);
      EXPECT_GT(i, 0) << label;
      Pick(ws, kind, i);
    }
    ws.Mouse.Mode = MouseMode::Delete;
    ApplyResult r = ApplyButton(ws, c);
    ReAssignFV1Click(ws);
    return r;
  }
  std::vector<std::string> Saved() {
    return common::ReadLines(SaveInstructionFile(ws, "2026/01/02 03:04:05").Written);
  }
};

// Every atom's kept lines by label, non-hydrogen atoms first.
std::map<std::string, std::vector<std::string>> KeptByAtom(const Workspace &ws) {
  std::map<std::string, std::vector<std::string>> out;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    out["1 " + common::TrimControl(ws.AtomLabels[i])] = ws.LinesBefore[NonH][i];
  for (int h = 1; h <= ws.AsymHCount; ++h)
    out["2 " + common::TrimControl(ws.HLabels[h])] = ws.LinesBefore[Hydrogen][h];
  return out;
}

bool Has(const std::vector<std::string> &lines, const std::string &text) {
  for (const auto &l : lines)
    if (common::TrimControl(l) == text)
      return true;
  return false;
}

} // namespace

TEST(DeleteKeepsTheFile, EveryKeptLineStaysBeforeItsAtom) {
  // C9 is last; C10 carries a REM line; neither is named by an instruction line.
  for (const char *gone : {"C9", "C10"}) {
    SCOPED_TRACE(gone);
    Opened f("orva/editing2/restrained.res");
    const auto before = KeptByAtom(f.ws);
    const std::vector<std::string> original = f.Saved();
    f.Delete({{NonH, gone}});
    auto after = KeptByAtom(f.ws);
    for (const auto &[atom, lines] : before) {
      if (atom == std::string("1 ") + gone)
        continue;
      ASSERT_TRUE(after.count(atom)) << atom;
      if (std::string(gone) == "C10" && atom == "1 C8") {
        // The REM line of the deleted atom goes on before the atom that followed it.
        std::vector<std::string> want = before.at("1 C10");
        want.insert(want.end(), lines.begin(), lines.end());
        EXPECT_EQ(after[atom], want);
      } else {
        EXPECT_EQ(after[atom], lines) << atom;
      }
    }
    // The saved file holds every line of the first save but the atom's, in the same order.
    const std::vector<std::string> saved = f.Saved();
    size_t j = 0;
    for (size_t i = 1; i < original.size(); ++i) {
      if (original[i].rfind(std::string(gone) + " ", 0) == 0)
        continue;
      while (j < saved.size() && saved[j] != original[i])
        ++j;
      ASSERT_LT(j, saved.size()) << "lost or moved: " << original[i];
    }
  }
}

TEST(DeleteKeepsTheFile, SavedFileNamesNoDeletedAtom) {
  struct Case {
    const char *gone;
    std::vector<std::string> named;   // the lines the question lists
    std::vector<std::string> removed; // left with too few atoms
    std::vector<std::string> become;  // lines as they read after
  };
  const Case cases[] = {
      {"C8", {"EADP C7 C8"}, {"EADP C7 C8"}, {}},
      {"C2",
       {"DFIX 1.39 0.02 C1 C2 C2 C3", "FLAT C1 C2 C3 C4 C5"},
       {"DFIX 1.39 0.02 C1 C2 C2 C3"},
       {"FLAT C1 C3 C4 C5"}},
      {"O1", {"HTAB O1 O2", "ISOR 0.1 O1 O2"}, {"HTAB O1 O2"}, {"ISOR 0.1 O2"}},
      // The end of a range moves to the next atom inside it.
      {"C3",
       {"RIGU C3 > C6", "DFIX 1.39 0.02 C1 C2 C2 C3", "SADI C3 C4 C4 C5", "FLAT C1 C2 C3 C4 C5"},
       {"SADI C3 C4 C4 C5"},
       {"RIGU C4 > C6", "DFIX 1.39 0.02 C1 C2", "FLAT C1 C2 C4 C5"}},
      // A bare SIMU or DELU would restrain every atom.
      {"C5",
       {"SADI C3 C4 C4 C5", "FLAT C1 C2 C3 C4 C5", "SIMU 0.01 C5 C6", "DELU C5 C6"},
       {"SADI C3 C4 C4 C5"},
       {"RIGU C3 > C6", "FLAT C1 C2 C3 C4", "SIMU 0.01 C6", "DELU C6"}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.gone);
    Opened f("orva/editing2/restrained.res");
    std::vector<std::string> asked;
    ApplyControls controls;
    controls.confirmDelete = [&](const std::string &q) {
      asked.push_back(q);
      return true;
    };
    const ApplyResult r = f.Delete({{NonH, c.gone}}, controls);
    ASSERT_EQ(asked.size(), 1u);
    for (const auto &l : c.named)
      EXPECT_NE(asked[0].find("\n" + l + "\n"), std::string::npos) << l << "\n" << asked[0];
    EXPECT_EQ(f.Index(NonH, c.gone), 0);
    const std::vector<std::string> saved = f.Saved();
    for (const auto &l : c.removed) {
      EXPECT_FALSE(Has(saved, l)) << l;
      ASSERT_FALSE(r.messages.empty());
      EXPECT_NE(r.messages[0].find("\n" + l), std::string::npos) << r.messages[0];
    }
    for (const auto &l : c.become)
      EXPECT_TRUE(Has(saved, l)) << l;
    for (const auto &l : saved)
      for (const auto &item : SplitCommandTokens(l))
        EXPECT_NE(common::UpperAscii(item.substr(0, item.find('_'))), c.gone) << l;
  }

  // No: nothing is deleted and the file stays as it was.
  Opened f("orva/editing2/restrained.res");
  const std::vector<std::string> before = f.Saved();
  ApplyControls no;
  no.confirmDelete = [](const std::string &) { return false; };
  f.Delete({{NonH, "C2"}, {NonH, "C9"}}, no);
  EXPECT_GT(f.Index(NonH, "C2"), 0);
  EXPECT_GT(f.Index(NonH, "C9"), 0);
  EXPECT_EQ(f.ws.PickCount, 0);
  const std::vector<std::string> after = f.Saved();
  EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
            std::vector<std::string>(before.begin() + 1, before.end()));
}

namespace {

// The saved line of an atom and the last AFIX line before it.
struct SavedAtom {
  std::string line, afix = "AFIX 0", before;
};
SavedAtom Find(const std::vector<std::string> &lines, const std::string &label) {
  SavedAtom a;
  std::string previous;
  for (const auto &l : lines) {
    if (l.rfind("AFIX", 0) == 0)
      a.afix = SplitCommandTokens(l).size() > 1 && SplitCommandTokens(l)[1] != "0" ? l : "AFIX 0";
    if (l.rfind(label + " ", 0) == 0) {
      a.line = l;
      a.before = previous;
      return a;
    }
    if (!l.empty() && l[0] != ' ' && !SplitCommandTokens(l).empty() &&
        !IsInstructionKeyword(SplitCommandTokens(l)[0]))
      previous = SplitCommandTokens(l)[0];
  }
  return a;
}

double Uiso(const std::string &line) {
  return common::ParseDouble(SplitCommandTokens(line).at(6));
}

} // namespace

TEST(DeleteKeepsTheFile, HydrogenAtomsNeverRideOnAnotherAtom) {
  struct Case {
    int kind;
    const char *gone;
    std::vector<std::string> freed; // named in the message
    std::string after;              // the atom each freed one is saved after
  };
  const Case cases[] = {// H1 rides on C1 (AFIX 43, Uiso -1.2).
                        {NonH, "C1", {"H1"}, ""},
                        {NonH, "C2", {"H2"}, "H1"},
                        // One H of the AFIX 137 group on O2: the other two stay on O2, free.
                        {Hydrogen, "H3A", {"H3B", "H3C"}, ""},
                        // H7 is a free atom: not a rider, nothing to report.
                        {NonH, "C7", {}, ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.gone);
    Opened f("orva/editing2/restrained.res");
    const ApplyResult r = f.Delete({{c.kind, c.gone}});
    std::string message;
    for (const auto &m : r.messages)
      if (m.find("hydrogen atoms") != std::string::npos)
        message = m;
    EXPECT_EQ(message.empty(), c.freed.empty()) << message;
    for (const auto &h : c.freed)
      EXPECT_NE(message.find(h), std::string::npos) << message;
    EXPECT_EQ(message.find("H7"), std::string::npos);
    const std::vector<std::string> saved = f.Saved();
    for (const auto &h : c.freed) {
      const SavedAtom a = Find(saved, h);
      ASSERT_FALSE(a.line.empty()) << h << " was not saved";
      EXPECT_EQ(a.afix, "AFIX 0") << h;
      if (c.kind == NonH) {
        // Its Uiso no longer refers to the atom before it: 1.2 Ueq of the deleted parent, fixed.
        EXPECT_NEAR(Uiso(a.line), 10.06, 1e-6) << a.line;
      } else {
        EXPECT_LT(Uiso(a.line), 0) << "rides on its own parent still";
        EXPECT_TRUE(a.before == "O2" || a.before == "H3B") << a.before;
      }
      if (!c.after.empty()) {
        EXPECT_EQ(a.before, c.after);
      }
    }
    if (std::string(c.gone) == "C7") {
      EXPECT_FALSE(Find(saved, "H7").line.empty());
    }
  }
}

TEST(RenumberKeepsLabelsUnique, ATakenLabelInTheResidueChangesNothing) {
  struct Case {
    std::vector<std::string> picks;
    int first;
    std::string taken; // named in the refusal; empty: renumbered
  };
  // C1..C6 are residue 1, O1 and O2 residue 2, C7..C10 outside any residue.
  const Case cases[] = {
      {{"C7"}, 8, "C8"},       {{"C7"}, 1, ""}, // C1 of residue 1 is another atom's name there
      {{"C1", "C2"}, 2, "C3"}, {{"C1", "C2"}, 7, ""},   // C7 is in another residue
      {{"C9"}, 10, "C10"},     {{"C10", "C9"}, 9, ""}}; // a swap within the picks
  for (const Case &c : cases) {
    SCOPED_TRACE(c.picks[0] + " from " + std::to_string(c.first));
    Opened f("orva/editing2/restrained.res");
    const std::vector<std::string> before = f.Saved();
    f.ws.PickCount = 0;
    for (const auto &l : c.picks)
      Pick(f.ws, NonH, f.Index(NonH, l));
    f.ws.Mouse.Mode = MouseMode::Renumber;
    ApplyControls controls;
    controls.prefix = "C";
    controls.firstNumber = c.first;
    const ApplyResult r = ApplyButton(f.ws, controls);
    if (c.taken.empty()) {
      EXPECT_TRUE(r.messages.empty()) << r.messages[0];
      EXPECT_GT(f.Index(NonH, "C" + std::to_string(c.first)), 0);
      continue;
    }
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find(c.taken), std::string::npos) << r.messages[0];
    EXPECT_FALSE(r.renames.has_value());
    for (const auto &l : c.picks)
      EXPECT_GT(f.Index(NonH, l), 0) << l;
    const std::vector<std::string> after = f.Saved();
    EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
              std::vector<std::string>(before.begin() + 1, before.end()));
  }
}

TEST(RenumberKeepsLabelsUnique, PaddingIsNoLengthInTheLongLabelWarning) {
  Opened f("orva/editing2/restrained.res");
  f.ws.AtomLabels[1] = "C11  "; // as Renumber pads it
  f.ws.AtomLabels[2] = "C1234";
  const SaveResult r = SaveInstructionFile(f.ws, "2026/01/02 03:04:05");
  EXPECT_EQ(r.LongLabels, std::vector<std::string>{"C1234"});
}

TEST(RenameInResidues, OnlyTheRenamedAtomsResidueFollows) {
  Opened f("orva/editing2/residues.res");
  ASSERT_EQ(f.ws.AtomResiNumber[1], 1);
  ASSERT_EQ(f.ws.AtomResiNumber[5], 2);
  // C1 of residue 1 becomes C9, as the atom table renames.
  const CellEditResult r = ApplyOneCell(f.ws, 1, 1, "C9", false);
  ASSERT_EQ(r.renamed.size(), 1u);
  EXPECT_EQ(r.renamed[0].Residue, 1);
  f.ws.RenameTable = {{r.renamed[0].OldLabel, r.renamed[0].NewLabel, r.renamed[0].Residue}};
  const RenameResult rr = RenameLabelsInModel(f.ws);
  const std::vector<std::string> saved = f.Saved();
  for (const char *line : {"DFIX 1.5 C9_1 C2_1 C1_2 C2_2", "SADI_BEN C1 C2 C2 C3", "SAME_2 C1 > O1",
                           "FLAT C9 C2 C3 O1", "DELU C9_1 C1_*"})
    EXPECT_TRUE(Has(saved, line)) << line;
  // The lines for the whole class are named in one warning.
  EXPECT_EQ(rr.ClassWide, (std::vector<std::string>{"SADI_BEN C1 C2 C2 C3", "DELU C1_1 C1_*"}));
  EXPECT_NE(ClassWideRenameWarning(rr.ClassWide).find("SADI_BEN"), std::string::npos);
}

namespace {

// The restraint lines of each part of a saved file: "" before the first RESI line, then each
// RESI line's own. A continuation row is joined to its line.
std::map<std::string, std::vector<std::string>>
RestraintsByResidue(const std::vector<std::string> &saved) {
  std::map<std::string, std::vector<std::string>> out;
  std::string part;
  bool carried = false;
  for (const auto &l : saved) {
    const std::string t = common::TrimControl(l);
    if (carried && !l.empty() && l[0] == ' ')
      out[part].back() += " " + t;
    else if (t.rfind("RESI", 0) == 0)
      part = t;
    else if (IsRenamingKeywordLine(t))
      out[part].push_back(t);
    else
      continue;
    carried = !t.empty() && t.back() == '=';
  }
  return out;
}

size_t Count(const std::string &text, const std::string &line) {
  size_t n = 0;
  for (size_t p = text.find("\n" + line + "\n"); p != std::string::npos;
       p = text.find("\n" + line + "\n", p + 1))
    ++n;
  return n;
}

} // namespace

TEST(DeleteInResidues, OnlyTheDeletedAtomsResidueLosesTheName) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::vector<int> residues; // C2 of these residues goes
    std::map<std::string, size_t> asked;
    Lines removed, classWide;
    std::map<std::string, Lines> after;
  };
  const Case cases[] = {
      // Residue 1 keeps its C2: its lines stay whole, lines for the whole class stay and the
      // question names them apart.
      {{2},
       {{"DFIX 1.5 C1_1 C2_1 C1_2 C2_2", 1},
        {"DFIX 1.39 C1 C2", 1},
        {"SIMU 0.01 C1 C2 C3", 1},
        {"RIGU C2 > O1", 1},
        {"SADI 0.02 C1 C3 C3 O1 =", 1},
        {"DANG 2.5 C2 O1_$1", 1},
        {"ISOR 0.1 C2_2 C3_2 O9", 1},
        {"SADI_BEN C1 C2 C2 C3", 0},
        {"DELU C2_*", 0}},
       {"DFIX 1.39 C1 C2", "DANG 2.5 C2 O1_$1"},
       {"SADI_BEN C1 C2 C2 C3", "DELU C2_*"},
       {{"", {"DFIX 1.5 C1_1 C2_1", "SADI_BEN C1 C2 C2 C3", "DELU C2_*"}},
        {"RESI 1 BEN",
         {"DFIX 1.39 C1 C2", "SIMU 0.01 C1 C2 C3", "RIGU C2 > O1",
          "SADI 0.02 C1 C3 C3 O1 = C2 O1"}},
        {"RESI 2 BEN", {"SIMU 0.01 C1 C3", "RIGU C3 > O1", "SADI 0.02 C1 C3 C3 O1"}},
        {"RESI 0", {"ISOR 0.1 C3_2 O9"}}}},
      // Every C2 of the class goes: the class-wide names go with them.
      {{1, 2},
       {{"DFIX 1.5 C1_1 C2_1 C1_2 C2_2", 1},
        {"DFIX 1.39 C1 C2", 2},
        {"SIMU 0.01 C1 C2 C3", 2},
        {"RIGU C2 > O1", 2},
        {"SADI 0.02 C1 C3 C3 O1 =", 2},
        {"SADI_BEN C1 C2 C2 C3", 1},
        {"DELU C2_*", 1}},
       {"DFIX 1.5 C1_1 C2_1 C1_2 C2_2", "SADI_BEN C1 C2 C2 C3", "DELU C2_*", "DFIX 1.39 C1 C2",
        "DANG 2.5 C2 O1_$1"},
       {},
       {{"RESI 1 BEN", {"SIMU 0.01 C1 C3", "RIGU C3 > O1", "SADI 0.02 C1 C3 C3 O1"}},
        {"RESI 2 BEN", {"SIMU 0.01 C1 C3", "RIGU C3 > O1", "SADI 0.02 C1 C3 C3 O1"}},
        {"RESI 0", {"ISOR 0.1 C3_2 O9"}}}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.residues.size());
    Opened f("orva/editing2/same_labels.res");
    f.ws.PickCount = 0;
    for (int i = 1; i <= f.ws.AsymAtomCount; ++i)
      if (common::TrimControl(f.ws.AtomLabels[i]) == "C2" &&
          std::count(c.residues.begin(), c.residues.end(), f.ws.AtomResiNumber[i]))
        Pick(f.ws, NonH, i);
    ASSERT_EQ(f.ws.PickCount, static_cast<int>(c.residues.size()));
    std::string asked;
    ApplyControls controls;
    controls.confirmDelete = [&](const std::string &q) {
      asked = q + "\n";
      return true;
    };
    f.ws.Mouse.Mode = MouseMode::Delete;
    const ApplyResult r = ApplyButton(f.ws, controls);
    ReAssignFV1Click(f.ws);
    // The question lists the lines to edit, then those for several residues that stay.
    const size_t cut = std::min(asked.find("several residues"), asked.size());
    const std::string takeOut = asked.substr(0, cut), classWide = asked.substr(cut);
    for (const auto &[line, n] : c.asked)
      EXPECT_EQ(Count(takeOut, line), n) << line << "\n" << asked;
    for (const auto &l : c.classWide)
      EXPECT_EQ(Count(classWide, l), 1u) << l << "\n" << asked;
    EXPECT_EQ(c.classWide.empty(), classWide.empty()) << asked;
    std::string removed;
    for (const auto &m : r.messages)
      removed += m + "\n";
    for (const auto &l : c.removed)
      EXPECT_NE(removed.find("\n" + l + "\n"), std::string::npos) << l << "\n" << removed;
    EXPECT_EQ(removed.find("several residues"), std::string::npos) << "named twice";
    EXPECT_EQ(f.ws.AsymAtomCount, 9 - static_cast<int>(c.residues.size()));
    auto saved = RestraintsByResidue(f.Saved());
    for (const char *part : {"", "RESI 1 BEN", "RESI 2 BEN", "RESI 0"}) {
      const Lines want = c.after.count(part) ? c.after.at(part) : Lines{};
      EXPECT_EQ(saved[part], want) << part;
    }
  }
}

TEST(DeleteInResidues, WithoutAQuestionTheClassWideLinesAreNamedAfter) {
  Opened f("orva/editing2/same_labels.res");
  for (int i = 1; i <= f.ws.AsymAtomCount; ++i)
    if (common::TrimControl(f.ws.AtomLabels[i]) == "C2" && f.ws.AtomResiNumber[i] == 2)
      f.ws.DeleteMarks[NonH][i] = 1;
  const DeleteOutcome out = DeleteMarkedAtoms(f.ws, ConfirmFunction());
  ASSERT_TRUE(out.deleted);
  std::string all;
  for (const auto &m : out.messages)
    all += m + "\n";
  const size_t cut = std::min(all.find("several residues"), all.size());
  for (const char *l : {"SADI_BEN C1 C2 C2 C3", "DELU C2_*"})
    EXPECT_EQ(Count(all.substr(cut), l), 1u) << l << "\n" << all;
}
