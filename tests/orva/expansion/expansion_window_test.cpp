/*
 * Drives the main window, as a user would, through connection expansion, packing, the packing
 * range window and the space group panel, then checks what each step leaves behind. The Opened
 * fixture builds a small hand-made structure in a temp folder and runs the same drawing steps an
 * open runs. The TwofoldOpened fixture opens a real file through the scripted open dialog instead.
 * The tests read results from several places: the message texts recorded by ScriptedDialogs, the
 * unit files written to the working folder (expand.txt, packing.txt), the workspace's atom counts
 * and labels, and the visibility and range of the yellow spinner.
 */
#include "common/dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/shelx/space_groups.h"
#include "orva/view/bonds.h"
#include "orva/view/expansion.h"
#include "orva/view/ui/distances_angles_window.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/packing_range_window.h"
#include "orva/view/ui/paint_box.h"
#include "support/temp_dir.h"

#include "../view/view_model.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Chain is a P1 cell with C1 and C2 half a cell apart, so the tests expect copies shifted by one
// cell (3 along Cartesian x). Isolated and Packed share the other cell, operators and coordinates,
// and differ only in the second atom's label (N2 or C2). The tests expect no connection for
// Isolated.
enum class Shape { Chain, Isolated, Packed };

// The main window with a small structure as an open leaves it, the working folder a temp dir.
struct Opened {
  // This folder is both the program data folder and the working folder, so expand.txt and
  // packing.txt are written here and File reads them back. It is declared before windows, so it is
  // destroyed after the windows that use it.
  testsupport::TempDir dir;
  // The dialogs object collects every message box text in messages, so the tests compare the exact
  // sequence of messages and their count after each step.
  common::ScriptedDialogs dialogs;
  // The windows object owns every form; w only points at the main form and stays valid while
  // windows lives.
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;

  explicit Opened(Shape shape) {
    testsupport::CopyProgramData(dir.path());
    windows = std::make_unique<OrvaWindows>(dialogs, dir.path());
    w = windows->Form1.get();
    // Showing the window and processing events first gives the paint box a real size before
    // InitGraphics and DrawMolecule use it.
    w->resize(700, 560);
    w->show();
    QApplication::processEvents();
    Workspace &ws = w->ws;
    Workspace hand = shape == Shape::Chain ? viewtest::HandWorkspace(3, 10, 10)
                                           : viewtest::HandWorkspace(8, 9, 10, 90, 100, 90);
    // The window's own paths are kept, and only the current file and the working folder are moved
    // into the temp folder.
    hand.Paths = ws.Paths;
    hand.Paths.CurrentFileName = dir.path() / "hand.res";
    hand.Paths.WorkDir = dir.path();
    // The search needs a space group in force, as the panel shows after a REM SPCG line.
    hand.SpaceGroup.Name = shape == Shape::Chain ? "P1" : "P21/c";
    // The whole workspace is replaced, so the atoms below are added to the hand-made structure,
    // not to whatever the window held.
    ws = hand;
    if (shape == Shape::Chain) {
      viewtest::AddAtom(ws, "C1", 1, 0.25, 0.5, 0.5);
      viewtest::AddAtom(ws, "C2", 1, 0.75, 0.5, 0.5);
      viewtest::AddH(ws, "H2", 0.75, 0.6, 0.5);
    } else {
      // The group's operators are installed here. The bad-file test's message expects these to be
      // numbered 1 to 4.
      auto e = BuiltInEntry(14, 1);
      ws.Symmetry.Operators = e->Operators;
      viewtest::AddAtom(ws, "C1", 1, 0.1875, 0.125, 0.375);
      viewtest::AddAtom(ws, shape == Shape::Packed ? "C2" : "N2", 3, 0.3125, 0.125, 0.375);
    }
    // These steps run in the same order as an open: graphics first, then the cell (which also sets
    // the packing range defaults), the extents, the bonds and the drawing. Expansion and packing
    // build on the bonds and extents made here.
    w->PaintBox1->setEnabled(true);
    w->InitGraphics();
    w->UnitCellClick();
    w->DetectMaxMin();
    w->DetectConnection();
    w->DrawMolecule();
  }
  // This returns "(none)" for an absent file, so a file that was never written cannot be mistaken
  // for an empty one.
  std::string File(const char *name) const {
    return fs::exists(dir / name) ? testsupport::ReadAll(dir / name) : std::string("(none)");
  }
};

// With the Chain shape the search finds the two neighbours along a. The spinner then applies the
// first k units (k = 1 gives 2 + 2 atoms, k = 2 gives 6). Remove goes back to the asymmetric unit,
// and ReExp reapplies the saved list without searching again.
TEST(ExpansionWindow, ExpandShowsTheChosenUnitsAndReturns) {
  Opened o(Shape::Chain);
  Workspace &ws = o.w->ws;
  o.w->Expand2->trigger();
  EXPECT_TRUE(ws.Switches.Expand);
  ASSERT_EQ(o.dialogs.messages,
            std::vector<std::string>{"2 Units Connected!  Change the Yellow SpinButton!"});
  // Each line holds the operator number, the three cell translations and the operator text, and
  // ends in CRLF.
  EXPECT_EQ(o.File("expand.txt"), "    1   -1    0    0      X-1, Y, Z\r\n"
                                  "    1    1    0    0      X+1, Y, Z\r\n");
  EXPECT_TRUE(o.w->SpinEdit19->isVisible());
  EXPECT_EQ(o.w->SpinEdit19->maximum(), 2);
  EXPECT_EQ(o.w->SpinEdit19->value(), 1);
  EXPECT_EQ(o.w->Edit4->text(), " X-1, Y, Z");
  EXPECT_FALSE(o.w->ReExp1->isVisible());
  // One unit copies both carbons and the hydrogen: 2 → 4 atoms and 1 → 2 hydrogens, with each copy
  // labelled with its unit number after a '*'.
  EXPECT_EQ(ws.AtomCount, 4);
  EXPECT_EQ(ws.HCount, 2);
  EXPECT_EQ(ws.AtomLabels[3], "C1*1");
  EXPECT_EQ(ws.HLabels[2], "H2*1");
  // The copy of C2 one cell back is bonded to C1.
  EXPECT_NEAR(ws.CartX[NonH][4], ws.CartX[NonH][2] - 3, 1e-12);
  EXPECT_EQ(ws.Bonds[NhBonds].size(), 3u);

  o.w->SpinEdit19->setValue(2);
  EXPECT_EQ(ws.AtomCount, 6);
  EXPECT_EQ(ws.AtomLabels[6], "C2*2");
  EXPECT_EQ(o.w->Edit4->text(), " X+1, Y, Z");
  // A value of 0 removes every copy and clears the operator text.
  o.w->SpinEdit19->setValue(0);
  EXPECT_EQ(ws.AtomCount, 2);
  EXPECT_EQ(o.w->Edit4->text(), "");
  o.w->SpinEdit19->setValue(1);
  EXPECT_EQ(ws.AtomCount, 4);

  // A resize resets the turned view of the asymmetric unit and the copies follow it.
  o.w->SpinEdit3->setValue(30);
  // Once the view is turned, the copy no longer sits 3 along Cartesian x from C2.
  EXPECT_GT(std::abs(ws.CartX[NonH][4] - (ws.CartX[NonH][2] - 3)), 0.1);
  const int width = ws.View.PaintWidth;
  o.w->resize(820, 600);
  // The resize and its repaint arrive as queued events, so several rounds are processed before the
  // new paint width is checked.
  for (int n = 0; n < 3; ++n)
    QApplication::processEvents();
  EXPECT_NE(ws.View.PaintWidth, width);
  EXPECT_EQ(o.w->SpinEdit3->value(), 0);
  EXPECT_EQ(ws.AtomCount, 4);
  EXPECT_NEAR(ws.CartX[NonH][4], ws.CartX[NonH][2] - 3, 1e-12);

  // Remove clears the expand mark and shows ReExp, because expand.txt is still in the folder. It
  // adds no message box.
  o.w->Remove1->click();
  EXPECT_FALSE(ws.Switches.Expand);
  EXPECT_EQ(ws.AtomCount, 2);
  EXPECT_EQ(ws.HCount, 1);
  EXPECT_TRUE(o.w->ReExp1->isVisible());
  EXPECT_EQ(o.dialogs.messages.size(), 1u);

  // "ReExp" shows the list of the folder again without a search; the spinner works.
  o.w->Expand2->trigger(); // the mark was still set: this only clears it
  EXPECT_FALSE(o.w->SpinEdit19->isVisible());
  o.w->ReExp1->click();
  EXPECT_EQ(ws.ReExpChk, 1);
  EXPECT_FALSE(ws.Switches.Expand);
  EXPECT_TRUE(o.w->SpinEdit19->isVisible());
  EXPECT_EQ(ws.AtomCount, 4);
  // A list read back from expand.txt shows the operator text without the leading space that a
  // fresh search puts in front of it.
  EXPECT_EQ(o.w->Edit4->text(), "X-1, Y, Z");
  o.w->SpinEdit19->setValue(2);
  EXPECT_EQ(ws.AtomCount, 6);
  o.w->Remove1->click();
  EXPECT_EQ(ws.AtomCount, 2);
  // Remove also resets ReExpChk and hides the spinner again.
  EXPECT_EQ(ws.ReExpChk, 0);
  EXPECT_FALSE(o.w->SpinEdit19->isVisible());
  EXPECT_EQ(o.dialogs.messages.size(), 1u);
}

// When nothing connects, the text box reports it instead of a message box, the spinner's range
// stays at 0, and no expand.txt is written.
TEST(ExpansionWindow, NoConnectionSaysSoQuietly) {
  Opened o(Shape::Isolated);
  Workspace &ws = o.w->ws;
  o.w->Expand2->trigger();
  EXPECT_TRUE(o.dialogs.messages.empty());
  EXPECT_EQ(o.w->Edit4->text(), "No Connection Detected!");
  EXPECT_EQ(o.w->SpinEdit19->value(), 0);
  EXPECT_EQ(o.w->SpinEdit19->maximum(), 0);
  EXPECT_EQ(ws.AtomCount, 2);
  EXPECT_EQ(o.File("expand.txt"), "(none)");
}

// Packing adds three units, writes packing.txt, keeps the base view scale, and centres the cell:
// reference points 1 and 7 lie symmetrically about 0 along this axis.
TEST(ExpansionWindow, PackingFramesTheCellAndRePckKeepsItsCentring) {
  Opened o(Shape::Packed);
  Workspace &ws = o.w->ws;
  const double base = ws.View.BaseViewScale;
  o.w->Packing1->trigger();
  ASSERT_EQ(
      o.dialogs.messages,
      std::vector<std::string>{"3 Units Added!  Change the Yellow SpinButton for Information!"});
  EXPECT_EQ(o.File("packing.txt"), "    2    1    0    0      -X+1, Y+1/2, -Z+1/2\r\n"
                                   "    3    1    1    1      -X+1, -Y+1, -Z+1\r\n"
                                   "    4    0    0    0      X, -Y+1/2, Z+1/2\r\n");
  EXPECT_EQ(ws.AtomCount, 8);
  EXPECT_EQ(o.w->Edit4->text(), "Packing View");
  EXPECT_EQ(ws.View.BaseViewScale, base);
  const double a = ws.RefPoints.X[2][7] - ws.RefPoints.X[2][1];
  EXPECT_NEAR(ws.RefPoints.X[2][1] + ws.RefPoints.X[2][7], 0, 1e-12); // the cell is centred
  EXPECT_GT(a, 0);
  // In packing mode the spinner only shows each unit's text.
  o.w->SpinEdit19->setValue(2);
  EXPECT_EQ(o.w->Edit4->text(), " -X+1, -Y+1, -Z+1");
  EXPECT_EQ(ws.AtomCount, 8);

  // "Expand Connections" unchecks "Packing" and searches.
  o.w->Expand2->trigger();
  EXPECT_FALSE(ws.Switches.Packing);
  EXPECT_TRUE(ws.Switches.Expand);
  EXPECT_FALSE(o.w->Packing1->isChecked());
  o.w->Remove1->click();
  EXPECT_EQ(ws.AtomCount, 2);

  // RePck reapplies packing.txt without searching again.
  o.w->RePck1->click();
  EXPECT_EQ(ws.RePckChk, 1);
  EXPECT_EQ(ws.AtomCount, 8);
  const double x1 = ws.CartX[NonH][1];
  o.w->Remove1->click();
  EXPECT_EQ(ws.AtomCount, 2);
  // Remove after RePck leaves the drawn coordinates where the packing put them and does not
  // re-centre them.
  EXPECT_EQ(ws.CartX[NonH][1], x1); // not re-centred
}

// Each refused file costs one message that names the file and the line. Neither apply flag is set
// and no atoms are added, even though the first line of expand.txt is valid.
TEST(ExpansionWindow, ABadUnitFileChangesNothing) {
  Opened o(Shape::Packed);
  Workspace &ws = o.w->ws;
  o.dir.Write("expand.txt", "    2    0    0    0      -X, Y+1/2, -Z+1/2\r\n"
                            "    9    0    0    0      X\r\n");
  o.dir.Write("packing.txt", "    2    a    0    0\r\n");
  o.w->ReExp1->click();
  o.w->RePck1->click();
  EXPECT_EQ(o.dialogs.messages,
            (std::vector<std::string>{
                "expand.txt, line 2: operator 9 is not one of the 1 to 4 of the space group!",
                "packing.txt, line 1: '    a' is not a valid integer value"}));
  EXPECT_EQ(ws.ReExpChk, 0);
  EXPECT_EQ(ws.RePckChk, 0);
  EXPECT_EQ(ws.AtomCount, 2);
  EXPECT_FALSE(o.w->SpinEdit19->isVisible());
  // A missing file does nothing.
  fs::remove(o.dir / "expand.txt");
  o.w->ReExp1->click();
  EXPECT_EQ(o.dialogs.messages.size(), 2u);
}

// The range window pairs each edit with a spinner in tenths: moving spinner 3 to -11 shows "-1.1".
// The text is also stored in ws.PackingRange.Edits. Setting text in code does not emit textEdited,
// so the tests emit it by hand to reach the window's handler.
TEST(ExpansionWindow, PackingRangeWindowFollowsItsSpinnersAndTheCell) {
  Opened o(Shape::Packed);
  Workspace &ws = o.w->ws;
  TForm14 &f = *o.windows->Form14;
  o.w->PackingRange1->trigger();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.Edits[1]->text(), "-0.1");
  EXPECT_EQ(f.SpinEdits[2]->value(), 11);
  f.SpinEdits[3]->setValue(-11);
  EXPECT_EQ(f.Edits[3]->text(), "-1.1");
  EXPECT_EQ(ws.PackingRange.Edits[3], "-1.1");
  f.Edits[6]->setText("2");
  f.Edits[6]->textEdited("2");
  EXPECT_EQ(ws.PackingRange.Edits[6], "2");
  // A new cell sets the defaults again.
  ws.FracX[NonH][1] = ws.FracX[NonH][2] = 1.5;
  o.w->UnitCellClick();
  EXPECT_EQ(f.Edits[1]->text(), "0.9");
  EXPECT_EQ(f.SpinEdits[1]->value(), 9);
  // A bound that is no number stops the packing with the conversion message.
  f.Edits[2]->setText("x");
  f.Edits[2]->textEdited("x");
  // Packing reads the stored range text, so the unparsable bound stops it before any unit is
  // added.
  o.w->Packing1->trigger();
  EXPECT_EQ(o.dialogs.messages,
            std::vector<std::string>{"'x' is not a valid floating point value"});
  EXPECT_EQ(ws.AtomCount, 2);
  int redraws = o.w->RedrawCount;
  // Closing the range window redraws the main window twice.
  f.File1Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(o.w->RedrawCount, redraws + 2);
}

} // namespace

namespace {

// SpinEdit12 picks the group (2 gives "P1-" with two operators), SpinEdit16 picks the operator
// shown, and SpinEdit13 adds a whole cell along X to it. Expand then searches with that group, and
// the popup menu flips the label switch together with its menu check mark.
TEST(ExpansionWindow, SpaceGroupControlsChooseTheOperators) {
  Opened o(Shape::Chain);
  Workspace &ws = o.w->ws;
  int redraws = o.w->RedrawCount;
  o.w->SpaceGroup1->trigger();
  EXPECT_TRUE(o.w->SpaceGroupPanel->isVisible());
  // Showing the panel redraws twice.
  EXPECT_EQ(o.w->RedrawCount, redraws + 2);
  o.w->SpinEdit12->setValue(2);
  EXPECT_EQ(ws.Symmetry.SymmetryOperatorCount(), 2);
  EXPECT_EQ(o.w->Edit2->text(), "P1-");
  EXPECT_EQ(o.w->SpinEdit16->maximum(), 2);
  o.w->SpinEdit16->setValue(2);
  EXPECT_EQ(o.w->Edit3->text(), " -X, -Y, -Z");
  o.w->SpinEdit13->setValue(1);
  EXPECT_EQ(o.w->Edit3->text(), " -X+1, -Y, -Z");
  // The expansion uses the chosen group.
  o.w->Expand2->trigger();
  EXPECT_GT(ws.ExpansionCount, 2); // the chain's neighbours and inverted copies
  o.w->SpaceGroup1->trigger();
  EXPECT_FALSE(o.w->SpaceGroupPanel->isVisible());

  // The popup of the drawing toggles the switches and their marks.
  ASSERT_GE(o.w->PopupMenu2->actions().size(), 7);
  QAction *labels = o.w->PopupMenu2->actions()[0];
  EXPECT_EQ(labels->text(), "Show/Hide Labels");
  labels->trigger();
  EXPECT_FALSE(ws.Switches.ShowLab);
  EXPECT_FALSE(o.w->ShowLabels1->isChecked());
  labels->trigger();
  EXPECT_TRUE(ws.Switches.ShowLab);
}

} // namespace

namespace {

// twofold.res opened from the dialog: C2/c without a REM SPCG line, O1 on the twofold axis.
struct TwofoldOpened {
  // The constructor changes the current directory, so this guard is declared first and is
  // destroyed last, putting the directory back after everything else is gone.
  testsupport::CurrentDirGuard keepCwd;
  // The program data lives in one folder, which is also the current directory. The opened file
  // lives in another, so the tests can check for expand.txt beside the opened file.
  testsupport::TempDir program, work;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;
  TwofoldOpened() {
    testsupport::CopyProgramData(program.path());
    fs::copy_file(testsupport::FixturePath("orva/expansion/twofold.res"), work / "twofold.res");
    fs::current_path(program.path());
    windows = std::make_unique<OrvaWindows>(dialogs, program.path());
    w = windows->Form1.get();
    w->resize(800, 600);
    w->show();
    // The scripted dialog answers the next open request with this path, so it must be queued
    // before Open1Click.
    dialogs.openFiles.push_back(work / "twofold.res");
    w->Open1Click();
    // Messages from the open are dropped, so each test sees only its own.
    dialogs.messages.clear();
  }
};

} // namespace

// With no space group in force, Expand and Packing both refuse with the same message, leave their
// switch and check mark off, and write no file. After the panel selects C2/c, expansion finds the
// single twofold copy: 3 → 6 atoms.
TEST(ExpansionWindow, WithoutASpaceGroupExpandAndPackingAskForOne) {
  TwofoldOpened o;
  Workspace &ws = o.w->ws;
  ASSERT_EQ(ws.AsymAtomCount, 3);
  const std::vector<std::string> ask{"Choose a space group in the panel first!"};
  o.w->Expand2->trigger();
  EXPECT_EQ(o.dialogs.messages, ask);
  EXPECT_FALSE(ws.Switches.Expand);
  EXPECT_FALSE(o.w->Expand2->isChecked());
  EXPECT_EQ(ws.AtomCount, 3);
  EXPECT_FALSE(fs::exists(o.work / "expand.txt"));
  o.dialogs.messages.clear();
  o.w->Packing1->trigger();
  EXPECT_EQ(o.dialogs.messages, ask);
  EXPECT_FALSE(ws.Switches.Packing);
  EXPECT_FALSE(o.w->Packing1->isChecked());
  EXPECT_EQ(ws.AtomCount, 3);
  EXPECT_FALSE(fs::exists(o.work / "packing.txt"));

  // Once C2/c is chosen the twofold copy is found.
  o.dialogs.messages.clear();
  o.w->SpinEdit12->setValue(15);
  ASSERT_EQ(ws.SpaceGroup.Name, "C2/c");
  o.w->Expand2->trigger();
  EXPECT_TRUE(ws.Switches.Expand);
  ASSERT_FALSE(o.dialogs.messages.empty());
  EXPECT_EQ(o.dialogs.messages.back(), "1 Units Connected!  Change the Yellow SpinButton!");
  EXPECT_EQ(ws.AtomCount, 6);
}

TEST(ExpansionWindow, DistAngLeavesOutCopiesOnTheSameSite) {
  TwofoldOpened o;
  Workspace &ws = o.w->ws;
  o.w->SpinEdit12->setValue(15);
  o.w->Expand2->trigger();
  ASSERT_EQ(ws.AtomCount, 6);
  // This picks one atom, opens the distance and angle table for it, and returns each data row (row
  // 0 is the header) as its first six cells joined by spaces, with an empty string for a missing
  // cell.
  auto rows = [&](int atom) {
    ws.PickCount = 1;
    ws.PickList[1] = {NonH, atom};
    o.w->ShowDistAngTable(QPoint(0, 0));
    QTableWidget *g = o.windows->Form16->StringGrid1;
    std::vector<std::string> out;
    for (int r = 1; r < g->rowCount(); ++r) {
      std::string row;
      for (int c = 0; c < 6; ++c)
        row += (c ? " " : "") + (g->item(r, c) ? g->item(r, c)->text().toStdString() : "");
      out.push_back(row);
    }
    return out;
  };
  // O1 on the axis: its own copy (0 A away) is no neighbour, the copy of C1 is.
  const auto o1 = rows(1);
  ASSERT_EQ(o1.size(), 1u) << o1[0];
  EXPECT_EQ(o1[0].substr(0, 3), "C1 ");
  EXPECT_NE(o1[0].find(" O1 "), std::string::npos);
  EXPECT_NE(o1[0].find("C1*1"), std::string::npos);
  // C1 meets O1 and, on the same site, the copy of O1: one neighbour, so one row with C2.
  const auto c1 = rows(2);
  ASSERT_EQ(c1.size(), 1u) << c1[0];
  // The copy of O1 sits on the same site as O1, so it must not appear as a second neighbour of C1.
  EXPECT_EQ(c1[0].find("O1*1"), std::string::npos) << c1[0];
}
