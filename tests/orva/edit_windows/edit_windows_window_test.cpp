// The atom table, fixing, editor and global edition windows on an opened structure.
#include "orva/app/ui/windows.h"
#include "orva/editing/selection.h"
#include "orva/editing/ui/atom_editor_window.h"
#include "orva/editing/ui/atom_table_window.h"
#include "orva/editing/ui/fixing_codes_window.h"
#include "orva/editing/ui/global_edition_window.h"
#include "orva/editing/ui/overall_shift_window.h"
#include "orva/editing/ui/text_grid_model.h"
#include "orva/view/ui/main_window.h"

#include "common/dialogs.h"
#include "common/pacing.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

class EditWindows : public ::testing::Test {
protected:
  // Pauses are turned off so clicks run at once. p21c.res is copied into a fresh work directory so
  // saves write p21c.ins there.
  void SetUp() override {
    common::SetPausesEnabled(false);
    testsupport::CopyProgramData(program.path());
    file = work / "p21c.res";
    fs::copy_file(testsupport::FixturePath("orva/editing/p21c.res"), file);
    windows = std::make_unique<OrvaWindows>(dialogs, program.path());
    w().resize(1000, 800);
    w().show();
    // The scripted open dialog takes its answer from openFiles, so the path must be queued before
    // Open1Click.
    dialogs.openFiles.push_back(file);
    w().Open1Click();
    ASSERT_GT(ws().AsymAtomCount, 0);
  }
  TForm1 &w() { return *windows->Form1; }
  Workspace &ws() { return w().ws; }
  // Index gives the 1-based record of a non-H label, or 0 when no such atom is left. The tests use
  // the 0 to detect deletes and renames.
  int Index(const std::string &label) {
    for (int i = 1; i <= ws().AsymAtomCount; ++i)
      if (common::TrimControl(ws().AtomLabels[i]) == label)
        return i;
    return 0;
  }
  bool HeaderNames(const std::string &label) {
    for (int m = 0; m < ws().Doc.HeaderCount; ++m)
      if (ws().Doc.HeaderLines[m].find(label) != std::string::npos)
        return true;
    return false;
  }

  // dialogs is declared before windows, so it is built before them and destroyed after them.
  common::ScriptedDialogs dialogs;
  testsupport::TempDir program, work;
  fs::path file;
  std::unique_ptr<OrvaWindows> windows;
};

} // namespace

TEST_F(EditWindows, AtomTableRenamesIntoTheInstructionLines) {
  TForm2 &t = *windows->Form2;
  w().XYZBUpdateClick();
  // The grid has one title row on top of one row per non-H atom and per hydrogen.
  EXPECT_EQ(t.Model->rowCount(), ws().AsymAtomCount + ws().AsymHCount + 1);
  const int i = Index("C1");
  ASSERT_GT(i, 0);
  // The arguments are column then row. Column 1 is the label, and the edit box receives its text.
  t.StringGrid1SelectCell(1, i);
  EXPECT_EQ(t.Edit1->text(), "C1");
  t.Edit1->setText("c99");
  t.Button1Click();
  EXPECT_EQ(common::TrimControl(ws().AtomLabels[i]), "C99");
  EXPECT_EQ(t.Model->Cell(i, 1), "C99");
  // The save writes the new label in the atom list.
  w().Save1Click();
  bool written = false;
  for (const auto &l : common::ReadLines(work / "p21c.ins"))
    written = written || l.rfind("C99 ", 0) == 0;
  EXPECT_TRUE(written);
}

TEST_F(EditWindows, FixingWindowCodeAppliesAndRefreshes) {
  TForm23 &f = *windows->Form23;
  w().FreeVariables1Click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.CodeModel->rowCount(), ws().AsymAtomCount + ws().AsymHCount + 1);
  const int before = ws().FvarCount;
  // The empty Edit4 fails to convert, so FvarCount is unchanged.
  f.AddNewFVAR1Click(); // Edit4 empty: a conversion message, nothing added
  EXPECT_EQ(ws().FvarCount, before);
  f.Edit4->setText("0.8");
  f.AddNewFVAR1Click();
  ASSERT_EQ(ws().FvarCount, before + 1);
  f.StringGrid1SelectCell(4, 1);
  // The new free variable is number before + 1. With two already there it is fv(3), and code 31
  // gives an occupancy of 1 * 0.8.
  f.Edit3->setText(QString::number((before + 1) * 10 + 1));
  f.Button1Click();
  EXPECT_DOUBLE_EQ(ws().AtomOcc[1], 0.8);
  // Code 10 fixes the occupancy. No parameter refers to the new free variable any more, so it is
  // removed again.
  f.Edit3->setText("10");
  f.Button1Click(); // the last reference gone: the free variable is dropped
  EXPECT_EQ(ws().FvarCount, before);
  f.Exit1Click();
  EXPECT_FALSE(f.isVisible());
}

TEST_F(EditWindows, FixingWindowChangedFreeVariableMovesItsTiedParameters) {
  TForm23 &f = *windows->Form23;
  w().FreeVariables1Click();
  f.Edit4->setText("0.77327");
  f.AddNewFVAR1Click();
  const int m = ws().FvarCount;
  f.StringGrid1SelectCell(4, 1);
  f.Edit3->setText(QString::number(m * 10 + 1));
  f.Button1Click();
  ASSERT_DOUBLE_EQ(ws().AtomOcc[1], 0.77327);
  // "Apply This to the Selected" on that free variable: the occupancy follows.
  f.StringGrid2SelectCell(1, m);
  f.Edit4->setText("0.6");
  f.Button2Click();
  EXPECT_DOUBLE_EQ(ws().FvarValues[m], 0.6);
  EXPECT_DOUBLE_EQ(ws().AtomOcc[1], 0.6);
}

TEST_F(EditWindows, OneAtomEditorLoadsAndWritesBack) {
  TForm24 &e = *windows->Form24;
  // Kind 1 is non-H. Changing SpinEdit1 to 2 reloads the fields for hydrogen 2.
  e.ShowAtom(1, 2);
  EXPECT_EQ(e.Edit[21]->text().trimmed().toStdString(), common::TrimControl(ws().AtomLabels[2]));
  e.Edit[1]->setText("0.5");
  e.Update1Click();
  EXPECT_DOUBLE_EQ(ws().FracX[1][2], 0.5);
  e.SpinEdit1->setValue(2);
  EXPECT_EQ(e.Edit[21]->text().trimmed().toStdString(), common::TrimControl(ws().HLabels[2]));
}

TEST_F(EditWindows, GlobalEditionFixesTheSelectedAtoms) {
  TForm27 &g = *windows->Form27;
  w().GlobalEdit1Click();
  EXPECT_EQ(g.Atoms.size(), static_cast<size_t>(ws().AsymAtomCount + ws().AsymHCount));
  // Row 0 is put on the chosen list by a double-click. A second double-click on the same row adds
  // nothing.
  g.SpinEdit1->setValue(0);
  g.StringGrid1DblClick();
  g.StringGrid1DblClick(); // already there
  EXPECT_EQ(g.Selected.size(), 1u);
  g.CheckBox[3]->setChecked(true);
  // Check box 3 with Button4 fixes x of atom 1 with code 10.
  g.CheckBoxClick(3);
  g.Button4Click();
  EXPECT_DOUBLE_EQ(ws().ParamCodes[1][1][1], 10);
  g.CheckBox[12]->setChecked(true);
  // Check box 12 unchecks box 3 and replaces the chosen list with every hydrogen.
  g.CheckBoxClick(12);
  EXPECT_FALSE(g.CheckBox[3]->isChecked());
  EXPECT_EQ(g.Selected.size(), static_cast<size_t>(ws().AsymHCount));
}

// The row of `label` in a Global Edition list, or -1.
int RowOf(const std::vector<GlobalRow> &rows, const std::string &label) {
  // Rows are 0-based and matched on the trimmed column 0.
  for (size_t r = 0; r < rows.size(); ++r)
    if (common::TrimControl(rows[r][0]) == label)
      return static_cast<int>(r);
  return -1;
}

TEST_F(EditWindows, GlobalDeleteRemovesOnlyTheListedAtomsWhateverTheMainModeAndPicks) {
  TForm27 &g = *windows->Form27;
  w().GlobalEdit1Click();
  ASSERT_TRUE(g.isVisible());
  g.CheckBox[1]->setChecked(true);
  // Check box 1 makes Button4 delete the chosen atoms.
  g.CheckBoxClick(1);
  auto globalDelete = [&](const std::string &label) {
    g.SpinEdit1->setValue(RowOf(g.Atoms, label));
    g.StringGrid1DblClick();
    g.Button4Click();
  };
  const int atoms = ws().AsymAtomCount;
  // The main window is in the Name mode with O1 still picked: that pick takes no part.
  w().ModeCommandClick(ModeCommand::Name1);
  Pick(ws(), NonH, Index("O1"));
  globalDelete("C1");
  EXPECT_EQ(ws().AsymAtomCount, atoms - 1);
  EXPECT_EQ(Index("C1"), 0);
  ASSERT_GT(Index("O1"), 0);
  // O1 is still element 3, so the Name-mode pick was not applied to it.
  EXPECT_EQ(ws().AtomElem[Index("O1")], 3);
  // Nor a stale pick in the HFIX mode: no HFIX line is inserted for it.
  w().ModeCommandClick(ModeCommand::HFIX1);
  Pick(ws(), NonH, Index("C3"));
  globalDelete("C2");
  EXPECT_EQ(ws().AsymAtomCount, atoms - 2);
  EXPECT_EQ(Index("C2"), 0);
  EXPECT_FALSE(HeaderNames("HFIX"));
  EXPECT_EQ(g.Atoms.size(), static_cast<size_t>(ws().AsymAtomCount + ws().AsymHCount));
  // Each delete rebuilds the atom list to the new counts and empties the chosen list.
  EXPECT_TRUE(IsEmptyList(g.Selected));
  w().Save1Click();
  int o1Lines = 0;
  for (const auto &l : common::ReadLines(work / "p21c.ins")) {
    EXPECT_NE(l.rfind("C1 ", 0), 0u) << l;
    EXPECT_NE(l.rfind("C2 ", 0), 0u) << l;
    o1Lines += l.rfind("O1 ", 0) == 0;
  }
  // O1 is written exactly once and neither deleted label appears in the saved file.
  EXPECT_EQ(o1Lines, 1);
}

TEST_F(EditWindows, GlobalEditionListsFollowAtomsDeletedRenamedOrAddedElsewhere) {
  TForm27 &g = *windows->Form27;
  w().GlobalEdit1Click();
  for (const char *label : {"C3", "O1"}) {
    g.SpinEdit1->setValue(RowOf(g.Atoms, label));
    g.StringGrid1DblClick();
  }
  auto listed = [&] {
    return g.Atoms.size() == static_cast<size_t>(ws().AsymAtomCount + ws().AsymHCount);
  };
  // Deleted in the main window: C1 leaves the list, the chosen atoms keep their place.
  w().ModeCommandClick(ModeCommand::Delete2);
  Pick(ws(), NonH, Index("C1"));
  w().ApplyButtonClick();
  ASSERT_EQ(Index("C1"), 0);
  EXPECT_TRUE(listed());
  EXPECT_EQ(RowOf(g.Atoms, "C1"), -1);
  ASSERT_EQ(g.Selected.size(), 2u);
  // After C1 is deleted elsewhere, the chosen entries still equal the current rows of C3 and O1.
  EXPECT_EQ(g.Selected[0], g.Atoms[static_cast<size_t>(RowOf(g.Atoms, "C3"))]);
  EXPECT_EQ(g.Selected[1], g.Atoms[static_cast<size_t>(RowOf(g.Atoms, "O1"))]);
  // Renamed in the atom table.
  TForm2 &t = *windows->Form2;
  w().XYZBUpdateClick();
  t.StringGrid1SelectCell(1, Index("C2"));
  t.Edit1->setText("C99");
  t.Button1Click();
  ASSERT_GT(Index("C99"), 0);
  EXPECT_GE(RowOf(g.Atoms, "C99"), 0);
  EXPECT_EQ(RowOf(g.Atoms, "C2"), -1);
  // Added from a peak in the main window.
  const int atoms = ws().AsymAtomCount;
  w().ModeCommandClick(ModeCommand::Name1);
  Pick(ws(), Peak, 1);
  w().ApplyButtonClick();
  ASSERT_EQ(ws().AsymAtomCount, atoms + 1);
  EXPECT_TRUE(listed());
  // Column 2 holds the record number. The 0-based row atoms - 1 shows record atoms.
  EXPECT_EQ(g.Atoms[static_cast<size_t>(atoms) - 1][2], std::to_string(atoms));
  // The Delete of the window acts on the chosen atoms as they are now.
  g.CheckBox[1]->setChecked(true);
  g.CheckBoxClick(1);
  g.Button4Click();
  EXPECT_EQ(Index("C3"), 0);
  EXPECT_EQ(Index("O1"), 0);
  EXPECT_GT(Index("C99"), 0);
  // The count was atoms + 1 after the peak was named. Deleting C3 and O1 leaves atoms - 1, and C99
  // was not chosen, so it stays.
  EXPECT_EQ(ws().AsymAtomCount, atoms - 1);
}

TEST_F(EditWindows, OverallShiftMovesAndRedraws) {
  const double x = ws().FracX[1][1];
  TForm26 &s = *windows->Form26;
  s.SpinEdit1->setValue(1);
  s.OK1Click();
  // SpinEdit1 = 1 shifts every x by one cell length.
  EXPECT_DOUBLE_EQ(ws().FracX[1][1], x + 1);
}

TEST_F(EditWindows, OverallShiftNamesTheAtomsWhoseShiftedCoordinatesAreFreeVariables) {
  // C1 has x = fv(2), O1 x = 1 - fv(2): their x is written as the code, so no shift reaches it.
  // C3's z and H1's z are only fixed (10 + z): those move.
  const fs::path tied = work / "tied_x.res";
  fs::copy_file(testsupport::FixturePath("orva/edit_windows/tied_x.res"), tied);
  dialogs.openFiles.push_back(tied);
  w().Open1Click();
  ASSERT_EQ(ws().AsymAtomCount, 5);
  TForm26 &s = *windows->Form26;
  dialogs.messages.clear();
  s.SpinEdit1->setValue(0);
  s.SpinEdit3->setValue(1);
  // A shift along SpinEdit3 moves only C3 and H1, whose z is fixed rather than tied, so no message
  // is shown.
  s.OK1Click();
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
  s.SpinEdit1->setValue(1);
  s.SpinEdit3->setValue(0);
  s.OK1Click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // A shift in x names C1 and O1, whose x is a free-variable code that the shift cannot change.
  EXPECT_EQ(dialogs.messages[0], std::string(kShiftTiedCoordinates) + "C1 O1");
  w().Save1Click();
  for (const auto &l : common::ReadLines(work / "tied_x.ins")) {
    if (l.rfind("C1 ", 0) == 0 || l.rfind("O1 ", 0) == 0) {
      EXPECT_NE(l.find("21.00000"), std::string::npos) << l;
    }
    if (l.rfind("C3 ", 0) == 0) {
      // 11.25000 is 10 + 1.25: C3's fixed z written after the shift.
      EXPECT_NE(l.find("11.25000"), std::string::npos) << l;
    }
  }
}

TEST_F(EditWindows, EditorShowsTheWrittenValueOfARefusedFieldAndTheTableAsksBeforeFreeingARing) {
  for (const char *name : {"tied_sof.res", "groups.res"})
    fs::copy_file(testsupport::FixturePath(std::string("orva/edit_windows/") + name), work / name);
  dialogs.openFiles.push_back(work / "tied_sof.res");
  w().Open1Click();
  TForm24 &editor = *windows->Form24;
  editor.ShowAtom(NonH, Index("C1"));
  editor.Edit[4]->setText("0.3");
  editor.Edit[1]->setText("0.125");
  dialogs.messages.clear();
  editor.Update1Click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // C1's sof is 1 x fv(2), so the typed 0.3 is refused, the field shows the written 0.6 again, and
  // x is not written either.
  EXPECT_NE(dialogs.messages[0].find("1 x fv(2)"), std::string::npos) << dialogs.messages[0];
  EXPECT_EQ(editor.Edit[4]->text(), "0.6");
  EXPECT_EQ(editor.Edit[1]->text(), "0.125"); // the other fields keep what was typed
  EXPECT_DOUBLE_EQ(ws().FracX[1][Index("C1")], 0.1);

  dialogs.openFiles.push_back(work / "groups.res");
  w().Open1Click();
  TForm2 &table = *windows->Form2;
  w().XYZBUpdateClick();
  table.StringGrid1SelectCell(14, Index("C13"));
  table.Edit1->setText("0");
  // The scripted answer No to the rigid-group question leaves C13 in ring group 2.
  dialogs.answers = {false};
  table.Button1Click();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_NE(dialogs.questions[0].find("AFIX 66"), std::string::npos) << dialogs.questions[0];
  EXPECT_EQ(table.Model->Cell(Index("C13"), 14), "2"); // still in the ring's group
}
