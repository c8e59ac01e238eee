// The AFIX field of the atom table and the one-atom editor, and the label sorts, never split
// or reorder an AFIX group: AFIX 0 frees a group whole, a rigid group only after a question,
// and the sorts wait until no rigid group is left.
#include "orva/editing/atom_editor.h"
#include "orva/editing/atom_table.h"
#include "orva/shelx/ins_writer.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "editing_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orva;

namespace {

// O1, C40 with its AFIX 33 methyl H40A..C, the AFIX 66 ring C16 C11..C15 and the AFIX 176
// ring C21..C26 fitted to FRAG 17.
constexpr const char *kGroups = "orva/edit_windows/groups.res";

bool HasLineStarting(const std::vector<std::string> &lines, const std::string &start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string &l) { return l.rfind(start, 0) == 0; });
}

// AFIX 0 typed for `label` in the atom table or the one-atom editor.
std::string TypeAfixZero(Workspace &ws, bool editor, int kind, const std::string &label,
                         const ConfirmFunction &confirm) {
  const int i = editingtest::IndexOf(ws, kind, label);
  EXPECT_GT(i, 0) << label;
  if (!editor)
    return ApplyOneCell(ws, 14, (kind == NonH ? 0 : ws.AsymAtomCount) + i, "0", false, confirm)
        .message;
  AtomEditorFields f = LoadAtomFields(ws, kind, i);
  f[24] = "0";
  return WriteAtomFields(ws, kind, i, f, confirm).message;
}

} // namespace

TEST(AfixField, AfixZeroFreesTheWholeGroupAndARigidOneOnlyAfterTheQuestion) {
  struct Case {
    const char *what;
    bool editor;
    int kind;
    const char *label;
    bool yes;                       // the answer to a question
    bool asked;                     // a rigid group is put to the user
    std::vector<std::string> freed; // named, with AFIX 0 in the field; empty: nothing changes
    const char *goneLine;           // the group's AFIX line, no longer written
  } cases[] = {
      {"table, one H of the methyl",
       false,
       Hydrogen,
       "H40B",
       true,
       false,
       {"H40A", "H40B", "H40C"},
       "AFIX 33"},
      {"editor, one H of the methyl",
       true,
       Hydrogen,
       "H40C",
       true,
       false,
       {"H40A", "H40B", "H40C"},
       "AFIX 33"},
      {"table, the methyl's carbon",
       false,
       NonH,
       "C40",
       true,
       false,
       {"H40A", "H40B", "H40C"},
       "AFIX 33"},
      {"editor, a carbon of the rigid ring",
       true,
       NonH,
       "C13",
       true,
       true,
       {"C16", "C11", "C12", "C13", "C14", "C15"},
       "AFIX 66"},
      {"table, a carbon of the rigid ring, No", false, NonH, "C13", false, true, {}, nullptr},
      {"table, a carbon of the fitted ring",
       false,
       NonH,
       "C23",
       true,
       true,
       {"C21", "C22", "C23", "C24", "C25", "C26"},
       "AFIX 176"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir tmp;
    Workspace ws = editingtest::ReadFixture(tmp.path(), kGroups);
    const std::vector<std::string> before = InstructionFileLines(ws);
    std::vector<std::string> questions;
    const std::string message =
        TypeAfixZero(ws, c.editor, c.kind, c.label, [&](const std::string &q) {
          questions.push_back(q);
          return c.yes;
        });
    ASSERT_EQ(questions.size(), c.asked ? 1u : 0u);
    const std::vector<std::string> saved = InstructionFileLines(ws);
    if (c.freed.empty()) {
      EXPECT_EQ(saved, before);
      EXPECT_EQ(message, "");
      continue;
    }
    EXPECT_FALSE(HasLineStarting(saved, c.goneLine));
    for (const std::string &atom : c.freed) {
      if (c.asked) {
        EXPECT_NE(questions[0].find(atom), std::string::npos) << atom;
      }
      EXPECT_NE(message.find(atom), std::string::npos) << atom;
      const int kind = atom[0] == 'H' ? Hydrogen : NonH;
      EXPECT_EQ(
          AtomTableCell(
              ws, (kind == NonH ? 0 : ws.AsymAtomCount) + editingtest::IndexOf(ws, kind, atom), 14),
          "0")
          << atom;
    }
    // The other groups stay as they were.
    for (const char *line : {"AFIX 33", "AFIX 66", "AFIX 176"})
      if (std::string(line) != c.goneLine) {
        EXPECT_TRUE(HasLineStarting(saved, line)) << line;
      }
  }
}

TEST(AfixField, TheSortsWaitUntilNoRigidGroupIsLeft) {
  testsupport::TempDir tmp;
  Workspace ws = editingtest::ReadFixture(tmp.path(), kGroups);
  const auto yes = [](const std::string &) { return true; };
  // The rigid ring first, then the fitted ring: each refusal names the group's first atom.
  for (const auto &[first, member, code] :
       {std::tuple{"C16", "C13", "AFIX 66"}, std::tuple{"C21", "C23", "AFIX 176"}}) {
    SCOPED_TRACE(code);
    const std::string refusal = LabelSortRefusal(ws);
    EXPECT_NE(refusal.find(std::string(first) + " begins a rigid group (" + code + ")"),
              std::string::npos)
        << refusal;
    const std::vector<std::string> before = InstructionFileLines(ws);
    for (int kind : {NonH, Hydrogen})
      EXPECT_THROW(SortLabels(ws, kind), common::CommandStopped);
    EXPECT_EQ(InstructionFileLines(ws), before);
    TypeAfixZero(ws, false, NonH, member, yes);
  }
  EXPECT_EQ(LabelSortRefusal(ws), "");
  SortLabels(ws, NonH);
  EXPECT_EQ(editingtest::IndexOf(ws, NonH, "O1"), 1);
  EXPECT_EQ(editingtest::IndexOf(ws, NonH, "C11"), 2);
}
