/*
 * Opens the Orva main window over a temporary copy of the program data and checks the information
 * windows it owns. Each window is checked for its caption, the stay-on-top flag and being hidden
 * until asked for. Once shown, each must fit inside the 900 by 700 main window, and closing it
 * must cost the main view exactly two redraws. The fixed texts of the about, websites and
 * quick-reference windows are then checked, and the distances-and-angles grid is filled.
 */
#include "common/dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/view/ui/about_window.h"
#include "orva/view/ui/distances_angles_window.h"
#include "orva/view/ui/help_windows.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/websites_window.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace orva;

TEST(InformationWindows, CaptionsLaunchersAndClosing) {
  testsupport::TempDir dir;
  testsupport::CopyProgramData(dir.path());
  common::ScriptedDialogs dialogs;
  // ScriptedDialogs stands in for every dialog the windows would open, so nothing waits on a user.
  OrvaWindows windows(dialogs, dir.path());
  TForm1 &w = *windows.Form1;
  w.resize(900, 700);
  w.show();
  // Events are processed so the resize and show take effect before any window size is compared
  // with the main window.
  QApplication::processEvents();

  struct Case {
    QMainWindow *window;
    // Pointer to the TForm1 menu handler that opens the window; nullptr means the case shows the
    // window directly instead.
    void (TForm1::*launcher)();
    const char *caption;
  };
  const Case cases[] = {
      {windows.Form19.get(), &TForm1::VersionInformation1Click, "About Orva"},
      {windows.Form20.get(), &TForm1::ShelxlORTEPInformation1Click,
       "Shelxl/ORTEP/Others Relevant Websites"},
      {windows.Form32.get(), &TForm1::GraphicTreatment1Click, "Quick References; How to Use Orva"},
      {windows.Form33.get(), &TForm1::Crystallography1Click,
       "Minimum Instructions for Shelxl structure refinment in Orva"},
      {windows.Form35.get(), nullptr, "Some Instructions for the  CIF Generation"},
      {windows.Form16.get(), nullptr, "Distances and Angles"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.window->windowTitle(), c.caption);
    EXPECT_TRUE(c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(c.window->isVisible()) << "created at start, shown only on request";
    // The handler is called through the member pointer on the main window, just as its menu item
    // would call it.
    if (c.launcher)
      (w.*c.launcher)();
    else
      c.window->show();
    EXPECT_TRUE(c.window->isVisible());
    EXPECT_LE(c.window->width(), w.width());
    EXPECT_LE(c.window->height(), w.height());
    // RedrawCount is read just before closing, so only the redraws caused by the close are
    // counted.
    int before = w.RedrawCount;
    c.window->close();
    EXPECT_FALSE(c.window->isVisible());
    EXPECT_EQ(w.RedrawCount - before, 2) << "closing draws the main view twice";
  }

  TForm19 &about = *windows.Form19;
  EXPECT_EQ(about.Label1->text(), "Orva2025d");
  EXPECT_EQ(about.Label2->text(), "Multipurpose  Program for Molecular Science");
  EXPECT_EQ(about.Label3->text(), "2025-08-31 Updated");
  EXPECT_FALSE(about.Image1->pixmap().isNull());

  // The addresses are text only.
  const QString sites = windows.Form20->Memo1->toPlainText();
  // The websites memo is read-only, so the listed addresses can be read and copied but not edited.
  EXPECT_TRUE(windows.Form20->Memo1->isReadOnly());
  for (const char *topic :
       {"SHELXL", "ORTEP-3", "PLATON", "checkCIF", "printCIF", "plotCIF", "platonPlot", "pubBio",
        "publCIF", "catCIF", "International Union of Crystallography", "Orva", "Revised"})
    EXPECT_TRUE(sites.contains(topic)) << topic;
  const QString quick = windows.Form32->Memo1->toPlainText();
  for (const char *topic : {"Shift + left", "Alt + right", "Double click", "Ctrl + left", "Center",
                            "Adopt", "Locate", "Delete", "SADI"})
    EXPECT_TRUE(quick.contains(topic)) << topic;

  TForm16 &dist = *windows.Form16;
  EXPECT_EQ(dist.StringGrid1->columnCount(), 6);
  // Fill takes whole rows with the header first, so two rows give a grid of two rows and the angle
  // lands in column 5, the sixth.
  dist.Fill({{"Atom1", "Dist.", "Atom2", "Dist.", "Atom3", "Angle"},
             {"C1", "1.54", "C2", "1.4", "N3", "109.47"}});
  EXPECT_EQ(dist.StringGrid1->rowCount(), 2);
  EXPECT_EQ(dist.StringGrid1->item(1, 5)->text(), "109.47");
}
