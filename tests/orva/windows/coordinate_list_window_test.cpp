/*
 * Opens the main window on a hand-built structure and checks two companion windows. The coordinate
 * list shows the fractional coordinates as added, whatever the view turn, shift or hidden kinds,
 * and it is placed flush with the main window's top and right edges. The atom table is toggled by
 * a checked menu action, redraws the main window when hidden, and loses its check mark when closed
 * by its own box.
 */
#include "common/dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/ui/atom_table_window.h"
#include "orva/editing/ui/working_coordinates_window.h"
#include "orva/view/navigation.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"
#include "orva/view/view_model.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

using namespace orva;
using Row = std::array<std::string, 4>;

namespace {

// Fixture: a temporary program-data folder, scripted dialogs, the full window set, and a shown 900
// x 700 main window holding a small structure that is framed, bonded and drawn.
struct Shown {
  testsupport::TempDir dir;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;

  Shown() {
    testsupport::CopyProgramData(dir.path());
    windows = std::make_unique<OrvaWindows>(dialogs, dir.path());
    w = windows->Form1.get();
    w->resize(900, 700);
    w->show();
    QApplication::processEvents();
    Workspace &ws = w->ws;
    Workspace hand = viewtest::HandWorkspace(10, 11, 12, 90, 100, 90);
    // The hand-built workspace takes over the paths the windows set up, so only the structure is
    // replaced.
    hand.Paths = ws.Paths;
    ws = hand;
    viewtest::AddAtom(ws, "C1", 1, 0.25, 0.5, 0.75);
    viewtest::AddAtom(ws, "N2", 3, 0.1, 0, 0.2);
    viewtest::AddH(ws, "H1", 0.3, 0.55, 0.8);
    viewtest::AddPeak(ws, 0.9, 0.2, 0.2, 0.2);
    w->PaintBox1->setEnabled(true);
    w->InitGraphics();
    w->UnitCellClick();
    w->DetectMaxMin();
    w->DetectConnection();
    w->DrawMolecule();
  }
};

} // namespace

TEST(CoordinateList, ListsTheDisplayedAtomsBesideTheMainWindow) {
  Shown s;
  // Turns and a shift change only the view, so the list must still show the fractional values.
  RotateAboutY(s.w->ws, 0.7);
  RotateAboutX(s.w->ws, -1.3);
  ShiftAlong(s.w->ws, 2, 1.5);
  // H1 is still listed while H atoms are hidden from the view.
  s.w->ws.Switches.ShowHs = false;
  s.w->ListOfXYZ1Click();
  TForm29 &f = *s.windows->Form29;
  ASSERT_TRUE(f.isVisible());
  EXPECT_EQ(f.Rows(), (std::vector<Row>{{"C1", "0.25", "0.5", "0.75"},
                                        {"N2", "0.1", "0", "0.2"},
                                        {"H1", "0.3", "0.55", "0.8"}}));
  EXPECT_EQ(f.y(), s.w->y());
  EXPECT_EQ(f.x() + f.width(), s.w->x() + s.w->width());
  EXPECT_LE(f.height(), s.w->height());
}

TEST(CoordinateList, AtomTableToggle) {
  Shown s;
  TForm2 &f = *s.windows->Form2;
  s.w->XYZB1->trigger();
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(s.w->XYZB1->isChecked());
  int before = s.w->RedrawCount;
  s.w->XYZB1->trigger();
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(s.w->XYZB1->isChecked());
  // Hiding the table redraws the main window twice.
  EXPECT_EQ(s.w->RedrawCount - before, 2);
  s.w->XYZB1Click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(s.w->XYZB1->isChecked());
  f.close(); // its close box takes the mark away
  EXPECT_FALSE(s.w->XYZB1->isChecked());
}
