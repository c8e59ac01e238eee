// The main window's plane window launcher, the plane mode's atom list and the Dist/Ang table.
#include "orva/app/ui/windows.h"
#include "orva/editing/ui/plane_window.h"
#include "orva/view/geometry.h"
#include "orva/view/ui/distances_angles_window.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"

#include "common/dialogs.h"
#include "common/pacing.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Each test opens p21c.res (26 asymmetric atoms) in a shown main window; Open can be called again
// to reload the same file.
class PlaneSession : public ::testing::Test {
protected:
  void SetUp() override {
    common::SetPausesEnabled(false);
    testsupport::CopyProgramData(program.path());
    file = work / "p21c.res";
    fs::copy_file(testsupport::FixturePath("orva/editing/p21c.res"), file);
    windows = std::make_unique<OrvaWindows>(dialogs, program.path());
    w().resize(1000, 800);
    w().show();
    Open();
  }
  void Open() {
    dialogs.openFiles.push_back(file);
    w().Open1Click();
    ASSERT_EQ(w().ws.AsymAtomCount, 26) << (dialogs.messages.empty() ? "" : dialogs.messages[0]);
  }

  TForm1 &w() { return *windows->Form1; }
  Workspace &ws() { return w().ws; }

  // Kind 1 searches the non-H labels, and any other kind searches the hydrogen labels. A missing
  // label records a failure and returns 0, which is no valid 1-based index.
  int Index(int kind, const std::string &label) {
    const auto &labels = kind == 1 ? ws().AtomLabels : ws().HLabels;
    for (int i = 1; i <= (kind == 1 ? ws().AtomCount : ws().HCount); ++i)
      if (common::TrimControl(labels[i]) == label)
        return i;
    ADD_FAILURE() << "no atom " << label;
    return 0;
  }
  // The atom's view x and y are turned into paint-box pixels, so the click lands only if the atom
  // is drawn at that point.
  void Click(const std::string &label, int kind = 1) {
    const int i = Index(kind, label);
    const QPoint p(ScreenX(ws().View, ws().CartX[kind][i]),
                   ScreenY(ws().View, ws().CartY[kind][i]));
    QTest::mouseClick(w().PaintBox1, Qt::LeftButton, Qt::NoModifier, p);
  }
  // at() throws if the popup menu has no item for the command.
  void Choose(ModeCommand c) { w().PopupMenu3Items.at(c)->trigger(); }
  // An empty cell has no item, so this returns an empty string instead of reading through null.
  static QString Cell(QTableWidget *g, int r, int c) {
    auto *item = g->item(r, c);
    return item ? item->text() : QString();
  }

  testsupport::TempDir program, work;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  fs::path file;
};

TEST_F(PlaneSession, DistAngShowsEveryPairOfNeighboursOfThePickedAtom) {
  Choose(ModeCommand::DistancesandAngles1);
  Click("C1");
  TForm16 &t = *windows->Form16;
  ASSERT_TRUE(t.isVisible());
  QTableWidget *g = t.StringGrid1;
  const QStringList heads = {"Atom1", "Dist.", "Atom2", "Dist.", "Atom3", "Angle"};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(Cell(g, 0, c), heads[c]);
  // C1 has C2, C6 and H1: three pairs, all with C1 in the middle.
  ASSERT_EQ(g->rowCount(), 4);
  const int c1 = Index(1, "C1"), c2 = Index(1, "C2"), c6 = Index(1, "C6");
  EXPECT_EQ(Cell(g, 1, 0), "C2");
  EXPECT_EQ(Cell(g, 1, 2), "C1");
  EXPECT_EQ(Cell(g, 1, 4), "C6");
  // Distances are shown to three decimals and angles to two; for example, a distance of 1.38449
  // gives nearbyint(1384.49) / 1000 = 1.384.
  EXPECT_EQ(Cell(g, 1, 1).toDouble(),
            std::nearbyint(AtomDistance(ws(), 1, c1, 1, c2) * 1000) / 1000);
  EXPECT_EQ(Cell(g, 1, 5).toDouble(),
            std::nearbyint(BondAngle(ws(), 1, c2, 1, c1, 1, c6) * 100) / 100);
  EXPECT_EQ(Cell(g, 3, 0), "C6");
  EXPECT_EQ(Cell(g, 3, 4), "H1");
  // Every column is in view and wide enough for its texts.
  QApplication::processEvents();
  int right = 0;
  for (int c = 0; c < 6; ++c) {
    for (int r = 0; r < g->rowCount(); ++r)
      EXPECT_LT(g->fontMetrics().horizontalAdvance(Cell(g, r, c)), g->columnWidth(c))
          << "row " << r << ", column " << c;
    // Tracks the right edge of the widest-reaching column; it must stay inside the viewport.
    right = std::max(right, g->columnViewportPosition(c) + g->columnWidth(c));
  }
  EXPECT_LE(right, g->viewport()->width());
  // A hydrogen atom has no neighbours of its own.
  Click("H1", 2);
  // A hydrogen atom leaves the header plus one message row that spans all six columns.
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(Cell(g, 1, 0), "Not Enough Bonds Here To Show!");
  EXPECT_EQ(g->columnSpan(1, 0), 6);
  // A click on empty space drops the atom and hides the table; another mode hides it too.
  QTest::mouseClick(w().PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_FALSE(t.isVisible());
  Click("C4");
  EXPECT_TRUE(t.isVisible());
  Choose(ModeCommand::Delete2);
  EXPECT_FALSE(t.isVisible());
}

TEST_F(PlaneSession, PlaneWindowListsTheAtomsAndAnOpenEmptiesIt) {
  QMenu *view = nullptr;
  // The & mnemonic markers are removed before the menu text is compared.
  for (QAction *a : w().menuBar()->actions())
    if (a->text().remove('&') == "View")
      view = a->menu();
  ASSERT_NE(view, nullptr);
  const auto items = view->actions();
  int packing = -1;
  for (int n = 0; n < items.size(); ++n)
    if (items[n]->text() == "Packing View")
      packing = n;
  ASSERT_GE(packing, 0);
  ASSERT_LT(packing + 1, items.size());
  // The plane-window item must come straight after "Packing View".
  ASSERT_EQ(items[packing + 1]->text(), "Show Plane Calc Window");
  items[packing + 1]->trigger();
  TForm37 &p = *windows->Form37;
  EXPECT_TRUE(p.isVisible());
  // There is one row for each non-H and H atom, plus the header.
  ASSERT_EQ(p.StringGrid1->rowCount(), ws().AtomCount + ws().HCount + 1);
  EXPECT_EQ(Cell(p.StringGrid1, 1, 0), "C1");

  // A plane through the ring: its distances appear in the list's plane column.
  Choose(ModeCommand::PlaneCalculation1);
  for (const char *a : {"C1", "C2", "C3", "C4", "C5", "C6"})
    Click(a);
  QTest::mouseClick(w().ApplyButton, Qt::LeftButton);
  ASSERT_EQ(Cell(p.StringGrid1, 0, 4), "Shift(A)@Plane_1");
  // The shift must be an optionally negative value with one digit, a point and four decimals.
  EXPECT_TRUE(QRegularExpression("^-?[0-9]\\.[0-9]{4}$")
                  .match(Cell(p.StringGrid1, Index(1, "C1"), 4))
                  .hasMatch())
      << Cell(p.StringGrid1, Index(1, "C1"), 4).toStdString();
  // O1 is not in the ring, yet it still gets its distance from the plane.
  EXPECT_FALSE(Cell(p.StringGrid1, Index(1, "O1"), 4).isEmpty());
  EXPECT_FALSE(Cell(p.StringGrid2, 8, 1).isEmpty());

  // Opening again leaves no plane of the old structure behind.
  Open();
  // After reopening, the atom list shrinks to at most a header, and the plane result cells are
  // empty.
  EXPECT_LE(p.StringGrid1->rowCount(), 1);
  EXPECT_TRUE(Cell(p.StringGrid2, 8, 1).isEmpty());
  EXPECT_TRUE(Cell(p.StringGrid2, 10, 1).isEmpty());
  // Triggering the menu item again refills the list from the new structure, with no plane column
  // values.
  items[packing + 1]->trigger();
  EXPECT_EQ(p.StringGrid1->rowCount(), ws().AtomCount + ws().HCount + 1);
  EXPECT_TRUE(Cell(p.StringGrid1, 1, 4).isEmpty());
}

} // namespace
