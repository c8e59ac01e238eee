// The plane window: a calculation from the picked atoms, the report file and Exit.
#include "common/dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/ui/plane_window.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>

using namespace orva;

TEST(PlaneWindow, CalculatesFromThePicksReleasesThemAndSavesTheReport) {
  testsupport::TempDir program, work;
  testsupport::CopyProgramData(program.path());
  common::ScriptedDialogs dialogs;
  OrvaWindows windows(dialogs, program.path());
  Workspace &ws = windows.Form1->ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  for (int j = 1; j <= 3; ++j)
    ws.Cell.OrthoMatrix[j][j] = 2; // a cubic cell of 2 angstrom
  const double xyz[4][3] = {{0, 0, 0.25}, {1, 0, 0.25}, {0, 1, 0.25}, {1, 1, 0.5}};
  for (int i = 1; i <= 4; ++i) {
    ws.AtomLabels[i] = "C" + std::to_string(i);
    ws.FracX[NonH][i] = xyz[i - 1][0];
    ws.FracY[NonH][i] = xyz[i - 1][1];
    ws.FracZ[NonH][i] = xyz[i - 1][2];
    ws.PickList[i] = {NonH, i};
  }
  ws.AtomCount = ws.AsymAtomCount = 4;
  ws.PickCount = 3;
  ws.Paths.CurrentFileName = work / "mol.ins";
  TForm37 &f = *windows.Form37;
  f.FillAtomList();
  // The Z column is 0.25 × 2 = 0.5 Å.
  EXPECT_EQ(f.StringGrid1->item(1, 3)->text(), "0.5000");
  // The calculation uses the three picks and then clears the pick list.
  f.DefinePlaneClick();
  EXPECT_EQ(ws.PickCount, 0);
  // The d of aX + bY + Z + d = 0 for the plane Z = 0.5 is −0.5.
  EXPECT_EQ(f.StringGrid2->item(3, 1)->text(), "-0.5000");
  // C4 lies 1.0 − 0.5 = 0.5 Å above the plane.
  EXPECT_EQ(f.StringGrid1->item(4, 4)->text(), "0.5000");
  EXPECT_EQ(f.UValue->text(), "0.000000");
  // Each column as wide as its longest text.
  for (QTableWidget *g : {f.StringGrid1, f.StringGrid2})
    for (int c = 0; c < g->columnCount(); ++c)
      for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, c)) {
          EXPECT_LE(g->fontMetrics().horizontalAdvance(g->item(r, c)->text()), g->columnWidth(c))
              << r << ", " << c;
        }
  dialogs.saveFiles.push_back(work / "report.txt");
  f.File2Click();
  // The save dialog's default name is the current file without its extension plus
  // "_plane_calc.txt".
  EXPECT_EQ(dialogs.saveDefaults.back(), (work / "mol").string() + "_plane_calc.txt");
  std::string report = testsupport::ReadAll(work / "report.txt");
  // The report starts with a blank CRLF line, the first section title and the tab-separated header
  // row.
  EXPECT_EQ(report.rfind("\r\nList of Atomic Coordinates and Shifts from the Planes\r\n"
                         "Atom Label\tX (angstrm)\tY (angstrm)\tZ (angstrm)\tShift(A)@Plane_1\r\n",
                         0),
            0u);
  EXPECT_NE(report.find("\r\n\r\nSummary of Interplane Dihedral Angles\r\n"), std::string::npos);
  // Exit only hides the window; the program and its unsaved structure stay.
  f.show();
  // Exit hides the window and raises no dialog message.
  f.Exit1Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(dialogs.messages.empty());
}
