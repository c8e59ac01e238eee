// A value typed for a parameter that a code ties to a free variable is refused: the save
// writes the code, so the typed value would be lost. The field shows again what is written.
#include "orva/editing/atom_editor.h"
#include "orva/editing/atom_table.h"
#include "orva/shelx/ins_writer.h"

#include "editing_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;

namespace {

// C1 with sof 21, C2 with sof -21 and O1 fixed at 1, fv(2) = 0.6.
constexpr const char *kTied = "orva/edit_windows/tied_sof.res";

std::string SavedLineOf(const Workspace &ws, const std::string &label) {
  for (const auto &l : InstructionFileLines(ws))
    if (l.rfind(label + " ", 0) == 0)
      return l;
  return "";
}

} // namespace

TEST(TiedValue, ATypedValueOfATiedParameterIsRefusedAndTheFieldShowsWhatIsWritten) {
  struct Case {
    const char *what;
    const char *atom;
    std::string value;      // typed for the occupancy
    std::string code;       // typed into the editor's code field ("" in the table)
    const char *refusal;    // what the refusal says, or nullptr when the value is taken
    double occupancy;       // the model's afterwards
    const char *savedField; // the occupancy field of the saved atom line
  } cases[] = {
      {"table, 21", "C1", "0.3", "", "1 x fv(2)", 0.6, "21.000000"},
      {"table, -21", "C2", "0.3", "", "1 x (1 - fv(2))", 0.4, "-21.000000"},
      {"editor, 21", "C1", "0.3", "21", "1 x fv(2)", 0.6, "21.000000"},
      {"table, fixed", "O1", "0.5", "", nullptr, 0.5, "10.500000"},
      // The code changed with the value: the value is the one written.
      {"editor, fixed now", "C1", "0.3", "10", nullptr, 0.3, "10.300000"},
      // The code changed alone: the value is the one the code gives.
      {"editor, tied now", "O1", "1", "21", nullptr, 0.6, "21.000000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir tmp;
    Workspace ws = editingtest::ReadFixture(tmp.path(), kTied);
    const int i = editingtest::IndexOf(ws, NonH, c.atom);
    std::string message;
    if (c.code.empty()) {
      message = ApplyOneCell(ws, 6, i, c.value, false).message;
      EXPECT_EQ(AtomTableCell(ws, i, 6), Rounded7Text(c.occupancy));
    } else {
      AtomEditorFields f = LoadAtomFields(ws, NonH, i);
      f[4] = c.value;
      f[14] = c.code;
      const AtomWriteResult r = WriteAtomFields(ws, NonH, i, f);
      message = r.message;
      EXPECT_EQ(r.written, c.refusal == nullptr);
      if (c.refusal) {
        EXPECT_EQ(r.fieldBack, 4);
        EXPECT_EQ(r.fieldBackText, Rounded7Text(c.occupancy));
      }
    }
    if (c.refusal) {
      EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
      EXPECT_NE(message.find("code"), std::string::npos) << message;
    } else {
      EXPECT_EQ(message, "");
    }
    EXPECT_DOUBLE_EQ(ws.AtomOcc[static_cast<size_t>(i)], c.occupancy);
    EXPECT_NE(SavedLineOf(ws, c.atom).find(c.savedField), std::string::npos)
        << SavedLineOf(ws, c.atom);
  }
}

TEST(TiedValue, ABlockOverATiedParameterChangesNoCell) {
  testsupport::TempDir tmp;
  Workspace ws = editingtest::ReadFixture(tmp.path(), kTied);
  const std::vector<std::string> before = InstructionFileLines(ws);
  // The sof column of C1 and C2 (tied) and O1 (fixed, which alone would take it).
  const CellEditResult r = ApplyMultiCells(ws, 6, 1, 6, 3, "0.3");
  EXPECT_NE(r.message.find("fv(2)"), std::string::npos) << r.message;
  EXPECT_EQ(InstructionFileLines(ws), before);
}
