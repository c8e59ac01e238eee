// One rule for every label a window sets or makes: at most the four characters SHELXL reads,
// and held by no other atom (non-H or H) of the same residue; a label held only in another
// residue is free.
#include "orva/editing/apply.h"
#include "orva/editing/atom_editor.h"
#include "orva/editing/atom_table.h"
#include "orva/editing/selection.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Two waters (O1 H1 H2 in residues 1 and 2) and a methanol (C1 H1A H1B H1C O1 H1, residue 3).
struct Waters {
  testsupport::TempDir tmp;
  Workspace ws;
  Waters() {
    testsupport::CopyProgramData(tmp / "program");
    const fs::path copy = tmp / "waters.res";
    fs::copy_file(testsupport::FixturePath("orva/editing2/waters.res"), copy);
    Workspace start;
    start.Paths.StartupDir = tmp / "program";
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
    ReaderEvents ev;
    ws = ReadInstructionFile(start, copy, ev);
    ReAssignFV1Click(ws);
  }
  int Index(int kind, const std::string &label, int residue) const {
    const auto &labels = kind == NonH ? ws.AtomLabels : ws.HLabels;
    const auto &resi = kind == NonH ? ws.AtomResiNumber : ws.HResiNumber;
    for (int i = 1; i <= (kind == NonH ? ws.AsymAtomCount : ws.AsymHCount); ++i)
      if (common::TrimControl(labels[i]) == label && resi[i] == residue)
        return i;
    return 0;
  }
};

struct Case {
  int kind;
  std::string atom;
  int residue;
  std::string fresh;
  bool allowed;
};

const Case kCases[] = {
    {NonH, "O1", 1, "H1", false},     // an H atom of its own residue holds it
    {Hydrogen, "H1", 3, "C1", false}, // and the other way round
    {NonH, "C1", 3, "O1", false},     // a non-H atom of its own residue
    {NonH, "O1", 1, "C1", true},      // held only in residue 3
    {Hydrogen, "H1", 1, "H1A", true},   {NonH, "O1", 1, "O9", true},
    {NonH, "O1", 1, "OABCD", false}, // five characters
    {NonH, "O1", 2, "O1234567", false},
};

} // namespace

TEST(LabelRule, AtomTableRenames) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.atom + "_" + std::to_string(c.residue) + " to " + c.fresh);
    Waters w;
    const int i = w.Index(c.kind, c.atom, c.residue);
    ASSERT_GT(i, 0);
    const int row = c.kind == NonH ? i : w.ws.AsymAtomCount + i;
    const CellEditResult r = ApplyOneCell(w.ws, 1, row, c.fresh, false);
    const std::string now =
        common::TrimControl(c.kind == NonH ? w.ws.AtomLabels[i] : w.ws.HLabels[i]);
    EXPECT_EQ(now, c.allowed ? c.fresh : c.atom);
    EXPECT_EQ(r.message.empty(), c.allowed) << r.message;
    EXPECT_EQ(r.renamed.size(), c.allowed ? 1u : 0u);
  }
}

TEST(LabelRule, OneAtomEditorRenames) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.atom + "_" + std::to_string(c.residue) + " to " + c.fresh);
    Waters w;
    const int i = w.Index(c.kind, c.atom, c.residue);
    ASSERT_GT(i, 0);
    AtomEditorFields f = LoadAtomFields(w.ws, c.kind, i);
    f[21] = c.fresh;
    const AtomWriteResult r = WriteAtomFields(w.ws, c.kind, i, f);
    const std::string now =
        common::TrimControl(c.kind == NonH ? w.ws.AtomLabels[i] : w.ws.HLabels[i]);
    EXPECT_EQ(now, c.allowed ? c.fresh : c.atom);
    EXPECT_EQ(r.message.empty(), c.allowed) << r.message;
  }
}

TEST(LabelRule, MultiCellLabelsFollowTheRule) {
  Waters w;
  // O1 of residues 1 and 2 may both become O5; C1 of residue 3 may not become H1A.
  const int a = w.Index(NonH, "O1", 1), b = w.Index(NonH, "O1", 2), c = w.Index(NonH, "C1", 3);
  ASSERT_EQ(b, a + 1);
  CellEditResult r = ApplyMultiCells(w.ws, 15, a, 15, b, "O5");
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(w.ws.AtomLabels[a], "O5");
  EXPECT_EQ(w.ws.AtomLabels[b], "O5");
  r = ApplyMultiCells(w.ws, 15, c, 15, c, "H1A");
  EXPECT_NE(r.message, "");
  EXPECT_EQ(w.ws.AtomLabels[c], "C1");
  r = ApplyMultiCells(w.ws, 15, c, 15, c, "CABCD");
  EXPECT_NE(r.message, "");
  EXPECT_EQ(w.ws.AtomLabels[c], "C1");
}

TEST(LabelRule, NameAndRenumberMakeNoLabelPastFourCharacters) {
  struct Make {
    MouseMode mode;
    std::string prefix;
    int first;
    bool made;
  };
  for (const Make &m :
       {Make{MouseMode::Renumber, "OX", 100, false}, Make{MouseMode::Renumber, "OX", 10, true},
        Make{MouseMode::Name, "CABC", 1, false}, Make{MouseMode::Name, "CA", 1, true}}) {
    SCOPED_TRACE(m.prefix + std::to_string(m.first));
    Waters w;
    const int i = w.Index(NonH, "O1", 2);
    w.ws.PickCount = 0;
    Pick(w.ws, NonH, i);
    w.ws.Mouse.Mode = m.mode;
    ApplyControls c;
    c.prefix = m.prefix;
    c.firstNumber = m.first;
    c.element = 1;
    const ApplyResult r = ApplyButton(w.ws, c);
    const std::string now = common::TrimControl(w.ws.AtomLabels[i]);
    EXPECT_EQ(now == "O1", !m.made) << now;
    EXPECT_LE(now.size(), 4u);
    EXPECT_EQ(r.messages.empty(), m.made);
  }
}
