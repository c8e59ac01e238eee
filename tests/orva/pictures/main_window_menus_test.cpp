// The main window's menus hold every item in the order its users know, and its work panel
// stays inside the window at any width.
#include "common/dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/mouse_modes.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"
#include "orva/view/view_model.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Fixture holding a program folder filled with the shipped data before the windows are built over
// it, plus scripted dialogs and w, the main form the windows own. work is a second folder for
// structure files.
struct Program {
  testsupport::TempDir dir, work;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;
  Program() {
    testsupport::CopyProgramData(dir.path());
    windows = std::make_unique<OrvaWindows>(dialogs, dir.path());
    w = windows->Form1.get();
  }
};

// An item's caption without its accelerator mark.
QString Caption(const QAction *a) {
  // Every '&' is removed, so the caption compares as plain text.
  return QString(a->text()).remove('&');
}

// ... followed by its shortcut, if it has one.
QString Item(const QAction *a) {
  // PortableText writes the shortcut as the expected lists do, such as "Ctrl+O", whatever the
  // platform.
  const QString keys = a->shortcut().toString(QKeySequence::PortableText);
  return keys.isEmpty() ? Caption(a) : Caption(a) + "  [" + keys + "]";
}

} // namespace

// Checks the menu bar's titles in order, then each menu's items in order with their shortcuts,
// skipping separators.
TEST(MainWindowMenus, HoldEveryItemInItsOrder) {
  Program p;
  const std::vector<std::pair<QString, QStringList>> expected{
      {"File",
       {"Open *.ins/*.res/backups  [Ctrl+O]", "Open *.res after LS (Shelxl-2019)  [Ctrl+R]",
        "Open *.ins (Re-Open)  [Ctrl+I]", "List of *.ins/*.res/backups",
        "Read (Overlay) Q-Peaks in *.ins/*.res", "Edit *.ins (the last saved)",
        "Save *.ins  [Ctrl+S]", "Save All Expanded Atoms As a New *.ins",
        "Save texsan.ins/atoms.dat/atoms.pks", "Save Cartesian (->DFT etc.)", "Save Fragment",
        "Save PDB", "Save XYZ (Label X Y Z)", "Save Gaussian Com (->DFT)",
        "Show the File Buffer  [F9]", "Show the Working Grids for Renumbering  [F10]",
        "Exit  [Ctrl+Q]"}},
      {"Import", {"CIF", "FDAT (CSD)", "XYZ Coordinates", "Cartesian (<-DFT)", "PDB"}},
      {"Params",
       {"Formula/Cell", "Space Group", "XYZUij + Others  [Ctrl+X]", "Fixing/FVAR  [Ctrl+F]",
        "Global Edition  [Ctrl+G]", "List of Peaks  [Ctrl+D]", "List of XYZs", "Show Distances"}},
      {"View",
       {"Show Labels", "Show H Atoms", "Hide H Labels", "Spot H Atoms", "Show Peaks",
        "Expand H Atoms", "Expand Peaks", "Show Cells  [Ctrl+Z]", "Ellipse  [Ctrl+T]",
        "Stereo View  [Ctrl+W]", "Expand Connections  [Ctrl+A]", "Packing View  [Ctrl+P]",
        "Show Plane Calc Window", "Numerical Positions  [Ctrl+N]", "Tracking Bars  [Ctrl+B]",
        "Bonds/Peaks Thresholds  [F2]", "Initialize View Items  [F1]"}},
      {"Commands",
       {"Edit Shelxl-97 Commands  [Ctrl+E]", "HFIX Selection (H atoms)", "OMIT HKL using *.lst",
        "Split Atom using *.lst", "Invert Structure", "Shift XYZs",
        "Check Duplication of Labeling"}},
      {"Preferences",
       {"Packing View Range", "Ellipse View Params", "Definition of Elements",
        "Customize Graphics"}},
      {"Options",
       {"Text Editor", "Generate CIF (Auto)", "View CIF Generation Window",
        "Maintenance Only  [F12]"}},
      {"About", {"About Orva", "Shelxl/ORTEP Information"}},
      {"Help", {"Graphic Treatment", "Shelxl Refinement"}},
  };
  QStringList titles, wanted;
  for (const auto &[title, items] : expected)
    wanted << title;
  for (QAction *m : p.w->menuBar()->actions())
    titles << Caption(m);
  EXPECT_EQ(titles, wanted);
  // A title with no matching menu yields an empty list, so a missing menu fails here as well as
  // above.
  for (const auto &[title, items] : expected) {
    QStringList built;
    for (QAction *m : p.w->menuBar()->actions())
      if (Caption(m) == title && m->menu())
        for (QAction *a : m->menu()->actions())
          if (!a->isSeparator())
            built << Item(a);
    // The lists are joined by newlines so that a failure prints every item of both.
    EXPECT_EQ(built.join("\n").toStdString(), items.join("\n").toStdString())
        << title.toStdString();
  }
}

// Two labels that differ only in case, C1 and c1, must be reported as one duplicate.
TEST(MainWindowMenus, CheckDuplicationOfLabelingRunsTheCheck) {
  Program p;
  Workspace hand = viewtest::HandWorkspace();
  // The hand-built workspace takes the window's paths so that it still points at the program
  // folder.
  hand.Paths = p.w->ws.Paths;
  viewtest::AddAtom(hand, "C1", 1, 0.1, 0.2, 0.3);
  viewtest::AddAtom(hand, "c1", 1, 0.2, 0.2, 0.3);
  p.w->ws = hand;
  QAction *check = nullptr;
  for (QAction *m : p.w->menuBar()->actions())
    if (Caption(m) == "Commands")
      for (QAction *a : m->menu()->actions())
        if (Caption(a) == "Check Duplication of Labeling")
          check = a;
  ASSERT_NE(check, nullptr);
  // Triggering the action runs its slot directly, and its one message comes back through the
  // scripted dialogs.
  check->trigger();
  EXPECT_EQ(p.dialogs.messages,
            std::vector<std::string>{"1 duplicated atom labels exist!  Check them by F10!"});
}

// Every button and box of the work panel lies inside the drawing, however narrow the window,
// and neither the inputs of a mouse mode nor the mode indicators cover it.
TEST(MainWindowLayout, TheWorkPanelStaysInsideTheWindowAtAnyWidth) {
  // The structure file is copied into the work folder and handed to the open through the scripted
  // dialogs.
  Program p;
  fs::copy_file(testsupport::FixturePath("orva/texsan/tiny.res"), p.work.path() / "tiny.res");
  p.dialogs.openFiles.push_back(p.work.path() / "tiny.res");
  // The window is sized and shown and its events are processed before the open, so the checks
  // start from a laid-out window.
  p.w->resize(1200, 700);
  p.w->show();
  QApplication::processEvents();
  p.w->Open1Click();
  ASSERT_GT(p.w->ws.AsymAtomCount, 0);
  // Maps a widget's rectangle into PaintBox1's coordinates whatever its parent, so every check
  // compares against the drawing.
  auto at = [&](QWidget *c) { return QRect(c->mapTo(p.w->PaintBox1, QPoint(0, 0)), c->size()); };
  for (bool renumbering : {false, true}) {
    SCOPED_TRACE(renumbering ? "Renumber mode, its inputs shown" : "no mode inputs");
    // The Renumber mode is entered once and stays on for every width of the second pass.
    if (renumbering)
      p.w->ModeCommandClick(ModeCommand::Renumber1);
    for (int width : {1200, 1100, 900, 800, 600, 420, 200}) {
      SCOPED_TRACE(width);
      p.w->resize(width, 700);
      QApplication::processEvents();
      // Widths below the window's minimum are clamped, so 200 tests the minimum width itself.
      ASSERT_EQ(p.w->width(), std::max(width, p.w->minimumWidth()));
      const QRect drawing = p.w->PaintBox1->rect();
      ASSERT_TRUE(p.w->ApplyButton->isVisible());
      EXPECT_TRUE(drawing.contains(at(p.w->ApplyButton)))
          << "Apply at " << at(p.w->ApplyButton).x() << " of " << drawing.width();
      std::vector<QWidget *> others{p.w->Panel2, p.w->Panel3, p.w->ShowHide};
      if (renumbering) {
        ASSERT_TRUE(p.w->ModeInputsBar->isVisible());
        others.push_back(p.w->ModeInputsBar);
      }
      // Each visible child of Panel5 must lie inside the drawing and clear of every visible
      // indicator, and in the mode pass clear of the mode inputs bar too.
      for (QWidget *c : p.w->Panel5->findChildren<QWidget *>()) {
        if (!c->isVisible())
          continue;
        const QRect r = at(c);
        EXPECT_TRUE(drawing.contains(r)) << c->metaObject()->className() << " at " << r.x() << "+"
                                         << r.width() << " of " << drawing.width();
        for (QWidget *o : others)
          if (o->isVisible()) {
            EXPECT_FALSE(at(o).intersects(r))
                << o->metaObject()->className() << " covers a " << c->metaObject()->className();
          }
      }
      // The indicators must also keep off the mode inputs bar itself.
      if (renumbering)
        for (QWidget *o : {p.w->Panel2, p.w->Panel3, p.w->ShowHide}) {
          EXPECT_FALSE(at(o).intersects(at(p.w->ModeInputsBar))) << "indicator on the inputs";
        }
    }
  }
}
