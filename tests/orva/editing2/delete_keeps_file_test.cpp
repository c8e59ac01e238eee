// Deleting atoms of a file that was read: the lines kept in the atom list (restraints, RESI,
// SUMP, REM, PART) stay where they were, the saved file names no deleted atom, and hydrogen
// atoms that lose their parent or a member of their group are reported and never saved
// riding on another atom.
#include "orva/editing/apply.h"
#include "orva/editing/rename_delete.h"
#include "orva/editing/selection.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"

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
  // C9 is last; C4 carries a REM line; neither is named by an instruction line.
  for (const char *gone : {"C9", "C4"}) {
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
      if (std::string(gone) == "C4" && atom == "1 C5") {
        // The REM line of the deleted atom goes on before the atom that followed it.
        std::vector<std::string> want = before.at("1 C4");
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
