// The main window's Apply actions driven as a user does: the mode menu, clicks on the
// drawing, Apply, the one-atom menu, the group-move buttons, Hide/Show and the maintenance
// view; results checked in the model and in the saved file.
#include "orva/app/ui/windows.h"
#include "orva/editing/atom_actions.h"
#include "orva/editing/maintenance_access.h"
#include "orva/editing/picking.h"
#include "orva/editing/ui/locate_window.h"
#include "orva/view/geometry.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"

#include "common/dialogs.h"
#include "common/number_text.h"
#include "common/pacing.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

class ApplySession : public ::testing::Test {
protected:
  void SetUp() override {
    common::SetPausesEnabled(false);
    testsupport::CopyProgramData(program.path());
    file = work / "ring.res";
    fs::copy_file(testsupport::FixturePath("orva/editing2/ring.res"), file);
    windows = std::make_unique<OrvaWindows>(dialogs, program.path());
    w().resize(1000, 800);
    w().show();
    dialogs.openFiles.push_back(file);
    w().Open1Click();
    ASSERT_EQ(ws().AsymAtomCount, 9) << (dialogs.messages.empty() ? "" : dialogs.messages[0]);
    ASSERT_EQ(ws().Symmetry.SymmetryOperatorCount(), 4);
    dialogs.messages.clear();
  }

  TForm1 &w() { return *windows->Form1; }
  Workspace &ws() { return w().ws; }

  int Index(int kind, const std::string &label) {
    const auto &labels = kind == 1 ? ws().AtomLabels : ws().HLabels;
    for (int i = 1; i <= (kind == 1 ? ws().AtomCount : ws().HCount); ++i)
      if (common::TrimControl(labels[i]) == label)
        return i;
    return 0;
  }

  void Click(const std::string &label, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const int i = Index(1, label);
    ASSERT_GT(i, 0) << label;
    const QPoint p(ScreenX(ws().View, ws().CartX[1][i]), ScreenY(ws().View, ws().CartY[1][i]));
    QTest::mouseClick(w().PaintBox1, Qt::LeftButton, mods, p);
  }

  void Choose(ModeCommand c) { w().PopupMenu3Items.at(c)->trigger(); }
  void Apply() { QTest::mouseClick(w().ApplyButton, Qt::LeftButton); }

  std::vector<std::string> Saved() {
    w().Save1Click();
    return common::ReadLines(work / "ring.ins");
  }

  static bool Has(const std::vector<std::string> &lines, const std::string &start) {
    for (const auto &l : lines)
      if (l.rfind(start, 0) == 0)
        return true;
    return false;
  }

  testsupport::CurrentDirGuard keepDir;
  testsupport::TempDir program, work;
  fs::path file;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
};

} // namespace

TEST_F(ApplySession, RenumberCarriesTheNewLabelsIntoTheInstructions) {
  Choose(ModeCommand::Renumber1);
  w().SpinEdit20->setValue(1); // C
  // C4 to C8 are taken, so the new labels start at C9.
  w().SpinEdit21->setValue(9);
  Click("C1");
  Click("C2");
  Click("C3");
  Apply();
  EXPECT_EQ(ws().AtomLabels[1], "C9   ");
  EXPECT_EQ(ws().AtomLabels[2], "C10  ");
  EXPECT_EQ(ws().AtomLabels[3], "C11  ");
  EXPECT_EQ(w().SpinEdit21->value(), 12);
  EXPECT_EQ(ws().PickCount, 0);
  const auto lines = Saved();
  EXPECT_TRUE(Has(lines, "DFIX 1.39 0.02 C9 C10")) << lines[7];
  EXPECT_TRUE(Has(lines, "SADI C11 C4 C4 C5"));
}

TEST_F(ApplySession, OneAtomDeleteActsOnTheClickedAtomAndRestoresTheMode) {
  Choose(ModeCommand::FLAT1);
  Click("C1");
  Click("C2");
  Click("C3");
  ASSERT_EQ(ws().PickCount, 3);
  w().Rotate1->trigger();
  ASSERT_TRUE(ws().Mouse.Rotate);
  Click("C5", Qt::ControlModifier);
  w().PopupMenu1->hide();
  w().Delete1->trigger();
  EXPECT_EQ(Index(1, "C5"), 0);
  EXPECT_GT(Index(1, "C3"), 0); // the last entry is not what was clicked
  EXPECT_EQ(ws().AsymAtomCount, 8);
  EXPECT_TRUE(ws().Mouse.Rotate);
  EXPECT_EQ(ws().Mouse.Mode, MouseMode::FLAT);
  EXPECT_EQ(ws().PickCount, 0);
  EXPECT_TRUE(w().PopupMenu3Items.at(ModeCommand::FLAT1)->isChecked());
  // The PART lines around C5 stay in the file.
  const auto lines = Saved();
  EXPECT_FALSE(Has(lines, "C5 "));
  EXPECT_TRUE(Has(lines, "PART 1"));
  EXPECT_TRUE(Has(lines, "C6 "));

  // Center from the menu: the clicked atom goes to the origin of the view.
  Click("C6", Qt::ControlModifier);
  w().PopupMenu1->hide();
  w().Center1->trigger();
  const int c6 = Index(1, "C6");
  EXPECT_NEAR(ws().CartX[1][c6], 0, 1e-12);
  EXPECT_NEAR(ws().CartY[1][c6], 0, 1e-12);
  EXPECT_TRUE(ws().Mouse.Rotate);
}

TEST_F(ApplySession, OneAtomLocateStartsAtTheClickedAtomAndIsRefusedWithCopiesShown) {
  // With symmetry copies shown the new atoms would start from a copy, which has no record.
  w().Packing1->trigger();
  ASSERT_GT(ws().AtomCount, ws().AsymAtomCount);
  if (!ws().Mouse.Rotate)
    w().Rotate1->trigger();
  ASSERT_TRUE(ws().Mouse.Rotate);
  dialogs.messages.clear();
  Click("C6", Qt::ControlModifier);
  w().PopupMenu1->hide();
  w().Locate1->trigger();
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{kExpandedDenied});
  EXPECT_FALSE(windows->Form28->isVisible());
  w().Packing1->trigger();
  ASSERT_EQ(ws().AtomCount, ws().AsymAtomCount);

  Choose(ModeCommand::FLAT1);
  Click("C1");
  Click("C2");
  Click("C3");
  ASSERT_EQ(ws().PickCount, 3);
  if (!ws().Mouse.Rotate)
    w().Rotate1->trigger();
  ASSERT_TRUE(ws().Mouse.Rotate);
  Click("C6", Qt::ControlModifier);
  w().PopupMenu1->hide();
  w().Locate1->trigger();
  ASSERT_TRUE(windows->Form28->isVisible());
  // The fragment starts at C6, which the view centres on; C3 (the last pick) stays put.
  const int c6 = Index(1, "C6");
  EXPECT_EQ(ws().FragmentSets[1], NonH);
  EXPECT_EQ(ws().FragmentIndices[1], c6);
  EXPECT_NEAR(ws().CartX[1][c6], 0, 1e-12);
  EXPECT_NEAR(ws().CartY[1][c6], 0, 1e-12);
  EXPECT_EQ(windows->Form28->CentroidAtoms(1), (std::vector<std::array<int, 2>>{{NonH, c6}}));
}

TEST_F(ApplySession, GroupMoveSearchesPreviewsCommitsAndSaves) {
  Choose(ModeCommand::MoveGroupdefinegroup1);
  Click("C7");
  Click("C8");
  ASSERT_EQ(ws().PickCount, 2);
  const std::array<double, 3> c7{ws().FracX[1][8], ws().FracY[1][8], ws().FracZ[1][8]};
  // The distance of the group's centre (C7, C8) from the ring's (atoms 1 to 7).
  auto apart = [&] {
    double d[3] = {0, 0, 0};
    for (int i = 1; i <= 9; ++i) {
      const double f = i <= 7 ? 1.0 / 7 : -0.5;
      d[0] += f * ws().CartX[1][i];
      d[1] += f * ws().CartY[1][i];
      d[2] += f * ws().CartZ[1][i];
    }
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  };
  const double before = apart();
  Apply();
  EXPECT_TRUE(ws().UndoMoveAvailable);
  const int op = ws().SpaceGroup.Operator;
  const auto shift = ws().SpaceGroup.Shift;
  EXPECT_NE(op * 100 + shift[0] * 10 + shift[2], 100); // the group does move
  EXPECT_EQ(ws().FracX[1][8], c7[0]);                  // only drawn there so far
  QTest::mouseClick(w().MVUpdate, Qt::LeftButton);
  EXPECT_FALSE(ws().UndoMoveAvailable);
  const auto moved = MoveBySymmetry(ws().Symmetry, ws().Symmetry.Operators[op - 1], shift, c7);
  EXPECT_DOUBLE_EQ(ws().FracX[1][8], moved[0]);
  EXPECT_DOUBLE_EQ(ws().FracZ[1][8], moved[2]);
  // The moved group now sits nearer the ring.
  w().DetectMaxMin();
  EXPECT_LT(apart(), before - 1.0);
  QTest::mouseClick(w().UndoMove, Qt::LeftButton); // nothing to undo any more
  EXPECT_TRUE(dialogs.messages.empty());
  const auto lines = Saved();
  bool found = false;
  for (const auto &l : lines)
    if (l.rfind("C7 ", 0) == 0)
      found = l.find(common::FormatFixed(moved[0], 10, 6)) != std::string::npos;
  EXPECT_TRUE(found);

  // After the selection is released the buttons only speak.
  Apply();
  w().ClearButtonClick();
  QTest::mouseClick(w().UndoMove, Qt::LeftButton);
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"Cannot undo after the selection is released!!"});
}

TEST_F(ApplySession, HideShowAndTheMaintenanceView) {
  ASSERT_EQ(w().ShowHide->text(), "Hide");
  EXPECT_TRUE(w().Panel5->isVisible());
  QTest::mouseClick(w().ShowHide, Qt::LeftButton);
  EXPECT_FALSE(w().Panel5->isVisible());
  EXPECT_EQ(w().ShowHide->text(), "Show");
  QTest::mouseClick(w().ShowHide, Qt::LeftButton);
  EXPECT_TRUE(w().Panel5->isVisible());
  EXPECT_EQ(w().ShowHide->text(), "Hide");

  // No access name is shipped: without the settings file the command does nothing at all.
  ASSERT_EQ(ReadMaintenanceAccessName(program.path()), "");
  dialogs.openFiles = {work / "anything"};
  dialogs.openDirs.clear();
  w().N24->trigger();
  EXPECT_TRUE(dialogs.openDirs.empty());
  EXPECT_FALSE(w().GroupBox1->isVisible());

  // The access name comes from the settings file of the program folder.
  common::WriteLines(MaintenanceSettingsFile(program.path()), {"Key4Test9Access1#"});
  const std::string name = ReadMaintenanceAccessName(program.path());
  ASSERT_EQ(name.size(), 17u);
  std::string wrongCase = name;
  wrongCase[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(wrongCase[0])));
  dialogs.openFiles = {work / wrongCase, std::nullopt, work / name, work / name};
  w().N24->trigger();
  EXPECT_FALSE(w().GroupBox1->isVisible());
  w().N24->trigger(); // cancelled
  EXPECT_FALSE(w().GroupBox1->isVisible());
  w().N24->trigger();
  EXPECT_TRUE(w().GroupBox1->isVisible());
  EXPECT_TRUE(w().GroupBox2->isVisible());
  EXPECT_EQ(w().GroupBox2->x(), w().GroupBox1->width() + 10);
  // A mode box clicked directly runs its mode.
  w().ModeBoxes.at(MouseMode::Delete)->click();
  EXPECT_EQ(ws().Mouse.Mode, MouseMode::Delete);
  EXPECT_FALSE(ws().Mouse.Rotate);
  w().N24->trigger();
  EXPECT_FALSE(w().GroupBox1->isVisible());
  EXPECT_FALSE(w().GroupBox2->isVisible());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ApplySession, ParamAndPlaneHandTheSelectionToTheirWindows) {
  Choose(ModeCommand::PARAM1);
  Click("C1");
  Click("C2");
  Apply();
  ASSERT_TRUE(windows->Form30);
  EXPECT_TRUE(reinterpret_cast<QWidget *>(windows->Form30.get())->isVisible());
  EXPECT_EQ(ws().PickCount, 2); // kept for the window's Update

  Choose(ModeCommand::PlaneCalculation1);
  Click("C1");
  Click("C2");
  Apply();
  EXPECT_EQ(dialogs.messages.back(),
            "At least 3 atoms should be selected to conduct plane calculation!");
  Click("C3");
  Apply();
  EXPECT_TRUE(reinterpret_cast<QWidget *>(windows->Form37.get())->isVisible());
  EXPECT_EQ(ws().PickCount, 0);
}
