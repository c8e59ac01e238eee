// The first full edit cycle in the main window: open, pick by clicking the drawing, choose a
// mode, Apply, save, and read the written header back.
#include "orva/app/ui/windows.h"
#include "orva/editing/selection.h"
#include "orva/editing/ui/atom_editor_window.h"
#include "orva/shelx/ui/formula_window.h"
#include "orva/view/geometry.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"

#include "common/dialogs.h"
#include "common/pacing.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

class EditSession : public ::testing::Test {
protected:
  void SetUp() override {
    // Pauses are switched off before any window is built, so the scripted clicks below run without
    // waiting.
    common::SetPausesEnabled(false);
    // The program data has to be in place before OrvaWindows is built, since its constructor is
    // given program.path().
    testsupport::CopyProgramData(program.path());
    file = work / "p21c.res";
    fs::copy_file(testsupport::FixturePath("orva/editing/p21c.res"), file);
    windows = std::make_unique<OrvaWindows>(dialogs, program.path());
    w().resize(1000, 800);
    w().show();
    // Open1Click takes its file from the scripted dialog's queue, so the path has to be queued
    // before the click.
    dialogs.openFiles.push_back(file);
    w().Open1Click();
    // On failure this prints the first dialog message, so a failed open shows its reason and not
    // just a wrong count.
    ASSERT_EQ(w().ws.AsymAtomCount, 26) << (dialogs.messages.empty() ? "" : dialogs.messages[0]);
  }

  TForm1 &w() { return *windows->Form1; }
  Workspace &ws() { return w().ws; }

  // Searches the 1-based label arrays: kind 1 runs over AtomLabels up to AtomCount, and any other
  // kind runs over HLabels up to HCount. Labels are compared after their control characters are
  // trimmed. A missing label marks the test failed but returns 0, so the caller still goes on with
  // index 0.
  int Index(int kind, const std::string &label) {
    const auto &labels = kind == 1 ? ws().AtomLabels : ws().HLabels;
    for (int i = 1; i <= (kind == 1 ? ws().AtomCount : ws().HCount); ++i)
      if (common::TrimControl(labels[i]) == label)
        return i;
    ADD_FAILURE() << "no atom " << label;
    return 0;
  }

  // A click where the atom is drawn.
  void Click(const std::string &label, Qt::KeyboardModifiers mods = Qt::NoModifier, int kind = 1) {
    const int i = Index(kind, label);
    // The point comes from the current View and the atom's Cartesian x and y, so the press goes
    // through the same hit test as a user's click.
    const QPoint p(ScreenX(ws().View, ws().CartX[kind][i]),
                   ScreenY(ws().View, ws().CartY[kind][i]));
    QTest::mouseClick(w().PaintBox1, Qt::LeftButton, mods, p);
  }

  // at() throws when the menu has no item for the command, rather than triggering nothing.
  void Choose(ModeCommand c) { w().PopupMenu3Items.at(c)->trigger(); }

  void Apply() { QTest::mouseClick(w().ApplyButton, Qt::LeftButton); }

  // Saves and returns the header of the written file: the lines before FVAR.
  std::vector<std::string> SavedHeader() {
    // The save writes p21c.ins into the work folder, which is the file read back below.
    w().Save1Click();
    std::vector<std::string> out;
    for (const auto &line : common::ReadLines(work / "p21c.ins")) {
      // rfind with position 0 is a prefix test. The FVAR line itself is left out of the header.
      if (line.rfind("FVAR", 0) == 0)
        break;
      out.push_back(line);
    }
    return out;
  }

  // Collects the lines after the UNIT line and stops before the first line that starts with
  // `before`. If no such line comes, it runs to the end. With before = "BOND" and the fixture's
  // rows, this returns the inserted instructions followed by "L.S. 4".
  std::vector<std::string> Between(const std::vector<std::string> &header, const char *before) {
    std::vector<std::string> out;
    bool in = false;
    for (const auto &line : header) {
      if (line.rfind("WGHT", 0) == 0 || line.rfind(before, 0) == 0) {
        if (line.rfind(before, 0) == 0)
          break;
      }
      if (in)
        out.push_back(line);
      if (line.rfind("UNIT", 0) == 0)
        in = true;
    }
    return out;
  }

  // Members are destroyed in reverse order, so the windows go first, then the dialogs, then the
  // temporary folders, and the current-directory guard goes last.
  testsupport::CurrentDirGuard keepDir;
  testsupport::TempDir program, work;
  fs::path file;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
};

} // namespace

// The window starts in Rotate with Panel2 shown. Choosing DFIX leaves Rotate, shows Panel3 with
// the distance box Edit9, and hides the HFIX spin box.
TEST_F(EditSession, StartsInRotateAndTheMenuChoosesModes) {
  EXPECT_TRUE(w().Rotate1->isChecked());
  EXPECT_TRUE(w().Panel2->isVisible());
  EXPECT_FALSE(w().Panel3->isVisible());
  Click("C1"); // a plain click in the Rotate mode picks nothing
  EXPECT_EQ(ws().PickCount, 0);
  Choose(ModeCommand::DFIX1);
  EXPECT_FALSE(w().Rotate1->isChecked());
  EXPECT_TRUE(w().PopupMenu3Items.at(ModeCommand::DFIX1)->isChecked());
  EXPECT_EQ(w().Panel3->text(), "DFIX");
  EXPECT_TRUE(w().Panel3->isVisible());
  EXPECT_TRUE(w().Edit9->isVisible());
  EXPECT_FALSE(w().SpinEdit22->isVisible());
  Click("C1");
  Click("C2");
  EXPECT_EQ(ws().PickCount, 2);
  // C1-C2 in the fixture is an aromatic-length bond, about 1.39 angstrom.
  EXPECT_NEAR(ws().PickedDistance, 1.39, 0.01);
  // Rotate on and off keeps the DFIX picks.
  w().Rotate1->trigger();
  EXPECT_TRUE(ws().Mouse.Rotate);
  // The selection is emptied while the Rotate overlay is on. Leaving Rotate then restores the two
  // picks that were made before it.
  ReleaseSelection(ws());
  w().Rotate1->trigger();
  EXPECT_EQ(ws().PickCount, 2);
  EXPECT_EQ(w().Panel3->text(), "DFIX");
  // A double click on the drawing toggles the Rotate mode as well.
  QTest::mouseDClick(w().PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 400));
  EXPECT_TRUE(ws().Mouse.Rotate);
  EXPECT_TRUE(w().Rotate1->isChecked());
  EXPECT_TRUE(w().Panel2->isVisible());
  QTest::mouseDClick(w().PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 400));
  EXPECT_FALSE(ws().Mouse.Rotate);
  // The second double click returns to the mode that waited underneath Rotate.
  EXPECT_EQ(ws().Mouse.Mode, MouseMode::DFIX);
}

TEST_F(EditSession, RestraintLinesReachTheSavedHeaderBeforeLs) {
  Choose(ModeCommand::HFIX1);
  w().SpinEdit22->setValue(2);
  w().SpinEdit23->setValue(3);
  Click("C1");
  Click("C2");
  // C1 and C2 each have the two bonds that m = 2 needs, so only those two are picked.
  Click("C4"); // three bonds: not a CH2 site for m = 2
  EXPECT_EQ(ws().PickCount, 2);
  Apply();
  // Apply marks each HFIX atom with AFIX group -1.
  EXPECT_EQ(ws().AtomAfixGroup[Index(1, "C1")], -1);

  Choose(ModeCommand::HFIX1);
  // m = 13 and n = 7 are written together as "HFIX 137" with -1.5, while m = 2 and n = 3 gave
  // "HFIX 23" with -1.2.
  w().SpinEdit22->setValue(13);
  w().SpinEdit23->setValue(7);
  Click("C7");
  Apply();

  Choose(ModeCommand::SADI1);
  // Five clicks give five picks, but the written SADI line holds only the first two pairs: the
  // unpaired C6 is dropped.
  for (const char *l : {"C1", "C2", "C1", "C3", "C6"})
    Click(l);
  EXPECT_EQ(ws().PickCount, 5);
  Apply();

  Choose(ModeCommand::FLAT1);
  Click("C1");
  Click("C2");
  for (char c = 'A'; c <= 'Q'; ++c)
    Click(std::string("C10") + c); // 4 + 6 + 17 x 5 = 95
  Apply();

  Choose(ModeCommand::DFIX1);
  w().Edit9->setText("1.54");
  Click("C1");
  Click("C2");
  Apply();

  const auto header = SavedHeader();
  std::string flat = "FLAT C1 C2";
  for (char c = 'A'; c <= 'Q'; ++c)
    flat += std::string(" C10") + c;
  // Blanks sit at 0-based 10 + 5k. The last one at or before 77 is at 75 (k = 13), so the first
  // line is 76 characters plus "=" and the second line is the 20 characters that start with that
  // blank.
  ASSERT_EQ(flat.size(), 95u);
  const std::vector<std::string> expected = {"HFIX 23 -1.2 C1 C2",
                                             "HFIX 137 -1.5 C7",
                                             "SADI C1 C2 C1 C3",
                                             flat.substr(0, flat.rfind(' ', 77) + 1) + "=",
                                             flat.substr(flat.rfind(' ', 77)),
                                             "DFIX 1.54 0.03 C1 C2",
                                             "L.S. 4"};
  // The lines appear in the order the Applies ran, each inserted just before L.S., which therefore
  // ends the list.
  EXPECT_EQ(Between(header, "BOND"), expected);
}

TEST_F(EditSession, BindDrawsTheNewBond) {
  Choose(ModeCommand::BIND1);
  Click("C7");
  Click("C10A");
  // The size is taken after both picks but before Apply, so the check counts only the bond that
  // Apply adds.
  const size_t before = ws().Bonds[1].size();
  Apply();
  ASSERT_EQ(ws().Bonds[1].size(), before + 1);
  const auto bond = ws().Bonds[1].back();
  // The new bond holds the two atoms in the order they were picked.
  EXPECT_EQ(bond, (std::array<int, 2>{Index(1, "C7"), Index(1, "C10A")}));
  // A pixel in the middle of the new bond is no longer background.
  const int i = bond[0], j = bond[1];
  const QPoint mid(
      (ScreenX(ws().View, ws().CartX[1][i]) + ScreenX(ws().View, ws().CartX[1][j])) / 2,
      (ScreenY(ws().View, ws().CartY[1][i]) + ScreenY(ws().View, ws().CartY[1][j])) / 2);
  const QImage &image = w().PaintBox1->Canvas().Image();
  // The background colour is sampled at the far left of the picture, away from the molecule.
  const QRgb background = image.pixel(2, image.height() / 2);
  // The canvas is read back after Apply, so a changed midpoint pixel shows that the repaint drew
  // the new bond.
  EXPECT_NE(image.pixel(mid), background);
  const auto header = SavedHeader();
  // Stopping at L.S. leaves only the inserted BIND line.
  EXPECT_EQ(Between(header, "L.S."), std::vector<std::string>{"BIND C7 C10A"});
}

TEST_F(EditSession, DfixWithoutADistanceNamesTheBox) {
  Choose(ModeCommand::DFIX1);
  Click("C1");
  Click("C2");
  Apply(); // the distance box is empty at start
  ASSERT_FALSE(dialogs.messages.empty());
  // The message names the empty field by its caption, "dist(A)". The header keeps its 12 rows and
  // the two picks stay for another try.
  EXPECT_NE(dialogs.messages.back().find("dist(A)"), std::string::npos);
  EXPECT_EQ(ws().Doc.HeaderCount, 12);
  EXPECT_EQ(ws().PickCount, 2);
}

TEST_F(EditSession, ApplySetsCellContentsAndTheFormulaWindowFollows) {
  TForm3 &f = *windows->Form3;
  Choose(ModeCommand::ANIS1);
  Click("O1");
  Apply();
  // P21/c: four general positions. 25 C, 4 H and one O in the asymmetric unit.
  EXPECT_DOUBLE_EQ(ws().UnitCounts[1], 100);
  EXPECT_DOUBLE_EQ(ws().UnitCounts[2], 16);
  EXPECT_DOUBLE_EQ(ws().UnitCounts[3], 4);
  EXPECT_EQ(f.Edit[1]->text(), "C");
  EXPECT_EQ(f.Edit[21]->text(), "100.000");
  EXPECT_EQ(f.Edit[23]->text(), "4.000");
  // fw = (100 x 12.0107 + 16 x 1.00794 + 4 x 15.9994) / 4 = 320.29865
  EXPECT_EQ(f.Edit[61]->text().toStdString(), "320.2986"); // cut, not rounded
  EXPECT_FALSE(f.Edit[69]->text().isEmpty());
  // "Update" writes them into the UNIT line; the Apply itself did not.
  EXPECT_EQ(ws().Doc.HeaderLines[ws().Doc.Rows.UnitRow], "UNIT 104 16 4");
  QTest::mouseClick(f.Button4, Qt::LeftButton);
  EXPECT_EQ(ws().Doc.HeaderLines[ws().Doc.Rows.UnitRow], "UNIT  100 16 4");
  const auto header = SavedHeader();
  EXPECT_NE(std::find(header.begin(), header.end(), "UNIT  100 16 4"), header.end());
  EXPECT_NE(std::find(header.begin(), header.end(), "ANIS O1"), header.end());
}

TEST_F(EditSession, SelectionCommands) {
  Choose(ModeCommand::FLAT1);
  Click("C1");
  Click("C3");
  // Choosing a mode empties the selection, so C1 and C3 are picked again for the memo.
  Choose(ModeCommand::MemoSelection1);
  Click("C1");
  Click("C3");
  Apply(); // remembered in the structure's folder, then released
  EXPECT_EQ(ws().PickCount, 0);
  // The file is written beside the opened structure, in the work folder.
  EXPECT_TRUE(fs::exists(work / "selection_mem.txt"));
  QTest::mouseClick(w().ReSelect, Qt::LeftButton);
  EXPECT_EQ(ws().PickCount, 2);
  QTest::mouseClick(w().ReverseSelect, Qt::LeftButton);
  // The inversion covers atoms and hydrogens only, so the count is every atom and H except the two
  // that were picked.
  EXPECT_EQ(ws().PickCount, ws().AtomCount + ws().HCount - 2);
  EXPECT_FALSE(IsPicked(ws(), 1, Index(1, "C1")));
  QTest::mouseClick(w().ClearButton, Qt::LeftButton);
  EXPECT_EQ(ws().PickCount, 0);
  // InitGBttns1 clears the mode and the Panel3 caption.
  QTest::mouseClick(w().InitGBttns1, Qt::LeftButton);
  EXPECT_EQ(ws().Mouse.Mode, MouseMode::None);
  EXPECT_EQ(w().Panel3->text(), "");
}

TEST_F(EditSession, RotateDragTurnsTheMolecule) {
  const int i = Index(1, "C10A");
  const double x0 = ws().CartX[1][i], z0 = ws().CartZ[1][i];
  const QPoint start(300, 300);
  QTest::mousePress(w().PaintBox1, Qt::LeftButton, Qt::NoModifier, start);
  // The move event carries Left as the held button, so the paint box treats it as a drag step of
  // dx = 100, dy = 0.
  QMouseEvent move(QEvent::MouseMove, QPointF(400, 300),
                   w().PaintBox1->mapToGlobal(QPointF(400, 300)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w().PaintBox1, &move);
  QTest::mouseRelease(w().PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  // A horizontal drag turns about the view Y axis: x and z change, y does not.
  EXPECT_NE(ws().CartX[1][i], x0);
  EXPECT_NE(ws().CartZ[1][i], z0);
  // The release clears the drag flag, so later moves without a press do nothing.
  EXPECT_FALSE(ws().MouseIsDown);

  const int zoom = w().TrackBar7->value();
  // With Alt held, the vertical drag goes to the zoom slider TrackBar7 instead of turning the
  // molecule.
  QTest::mousePress(w().PaintBox1, Qt::LeftButton, Qt::AltModifier, start);
  QMouseEvent zoomMove(QEvent::MouseMove, QPointF(300, 200),
                       w().PaintBox1->mapToGlobal(QPointF(300, 200)), Qt::NoButton, Qt::LeftButton,
                       Qt::AltModifier);
  QApplication::sendEvent(w().PaintBox1, &zoomMove);
  QTest::mouseRelease(w().PaintBox1, Qt::LeftButton, Qt::AltModifier, QPoint(300, 200));
  EXPECT_GT(w().TrackBar7->value(), zoom); // dragged up: larger picture
}

// In Edit mode a single pick opens Form24. Its first spin box gets the kind (1) and its second
// gets the atom index.
TEST_F(EditSession, EditModeOpensTheOneAtomEditorOnThePickedAtom) {
  Choose(ModeCommand::Edit11);
  Click("C2");
  ASSERT_EQ(ws().PickCount, 1);
  EXPECT_TRUE(windows->Form24->isVisible());
  EXPECT_EQ(windows->Form24->SpinEdit1->value(), 1);
  EXPECT_EQ(windows->Form24->SpinEdit2->value(), Index(1, "C2"));
}
