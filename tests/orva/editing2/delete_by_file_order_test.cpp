// Deleting atoms where the file's order carries meaning: H atoms stay in their residue, SAME
// keeps the pairs SHELXL makes in file order, rigid groups and RTAB lines are not left
// half-defined.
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

struct Opened {
  testsupport::TempDir tmp;
  Workspace start, ws;
  fs::path copy;
  explicit Opened(const std::string &fixture) {
    testsupport::CopyProgramData(tmp / "program");
    copy = tmp / fs::path(fixture).filename().string();
    fs::copy_file(testsupport::FixturePath(fixture), copy);
    start.Paths.StartupDir = tmp / "program";
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
    ws = Read(copy);
  }
  Workspace Read(const fs::path &file) {
    ReaderEvents ev;
    Workspace w = ReadInstructionFile(start, file, ev);
    ReAssignFV1Click(w);
    return w;
  }
  int Index(int kind, const std::string &label, int residue) const {
    const auto &labels = kind == NonH ? ws.AtomLabels : ws.HLabels;
    const auto &resi = kind == NonH ? ws.AtomResiNumber : ws.HResiNumber;
    for (int i = 1; i <= (kind == NonH ? ws.AsymAtomCount : ws.AsymHCount); ++i)
      if (common::TrimControl(labels[i]) == label && resi[i] == residue)
        return i;
    return 0;
  }
  // Deletes the atoms with Yes to any question; returns the question ("" when none).
  std::string Delete(std::initializer_list<std::pair<std::string, int>> atoms,
                     std::vector<std::string> *messages = nullptr) {
    ws.PickCount = 0;
    for (const auto &[label, residue] : atoms) {
      const int i = Index(NonH, label, residue);
      EXPECT_GT(i, 0) << label;
      Pick(ws, NonH, i);
    }
    ws.Mouse.Mode = MouseMode::Delete;
    std::string asked;
    ApplyControls c;
    c.confirmDelete = [&](const std::string &q) {
      asked = q;
      return true;
    };
    const ApplyResult r = ApplyButton(ws, c);
    if (messages)
      *messages = r.messages;
    ReAssignFV1Click(ws);
    return asked;
  }
  // Saves and reads the saved file back.
  Workspace SavedAndRead() {
    const fs::path written = SaveInstructionFile(ws, "2026/01/02 03:04:05").Written;
    return Read(written);
  }
};

std::vector<std::pair<std::string, int>> HResidues(const Workspace &ws) {
  std::vector<std::pair<std::string, int>> out;
  for (int h = 1; h <= ws.AsymHCount; ++h)
    out.push_back({common::TrimControl(ws.HLabels[h]), ws.HResiNumber[h]});
  std::sort(out.begin(), out.end());
  return out;
}

} // namespace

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
