/*
 * Drives the Qt tool windows through the main window. It covers the OMIT and split-atom windows
 * fed by the listing, the peaks window and the job-command window. It also covers renaming through
 * DecodeCommandsClick, structure inversion and reading peaks from another file. A Session copies
 * program data, tools.ins and old.lst (as tools.lst) into a temp folder, builds the windows with
 * scripted dialogs, and opens the file. Tests then call click handlers directly and read back grid
 * cells, edit texts and the workspace.
 */
#include "common/dialogs.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/shelx/label_renaming.h"
#include "orva/shelx/ui/job_command_window.h"
#include "orva/shelx/ui/listing_windows.h"
#include "orva/shelx/ui/peaks_window.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace orva {
namespace {

namespace fs = std::filesystem;

// Members are destroyed in reverse order, so the windows go before the scripted dialogs and the
// temp folder they were built with.
struct Session {
  testsupport::TempDir dir;
  testsupport::CurrentDirGuard cwd;
  common::ScriptedDialogs d;
  std::unique_ptr<OrvaWindows> w;
  fs::path ins;
  Session() {
    testsupport::CopyProgramData(dir / "program");
    ins = dir / "tools.ins";
    fs::copy_file(testsupport::FixturePath("orva/shelx_tools/tools.ins"), ins);
    fs::copy_file(testsupport::FixturePath("orva/shelx_tools/old.lst"), dir / "tools.lst");
    w = std::make_unique<OrvaWindows>(d, dir / "program");
    // The file is queued in openFiles before Open1Click, so the scripted open dialog returns the
    // fixture.
    d.openFiles = {ins};
    w->Form1->Open1Click();
  }
  TForm1 &main() { return *w->Form1; }
  // Returns the index of the first of the HeaderCount header lines equal to the text, or -1.
  int Row(const std::string &line) {
    const auto &h = main().ws.Doc.HeaderLines;
    for (int r = 0; r < main().ws.Doc.HeaderCount; ++r)
      if (h[r] == line)
        return r;
    return -1;
  }
};

// An empty cell has no item, and it reads as "".
std::string Cell(QTableWidget *t, int row, int column) {
  auto *i = t->item(row, column);
  return i ? i->text().toStdString() : "";
}

TEST(ToolsWindow, OmitAndSplitFromTheListingAreSaved) {
  Session s;
  TForm1 &m = s.main();
  ASSERT_EQ(m.ws.AsymAtomCount, 3);
  m.OMITHKLusinglst1Click();
  TForm7 &f7 = *s.w->Form7;
  ASSERT_TRUE(f7.isVisible());
  EXPECT_EQ(f7.StringGrid1->rowCount(), 8) << "three lines and five reflections below the heading";
  int ls = m.ws.Doc.Rows.LsRow;
  // Selecting the column-heading row and pressing the button must leave L.S. where it was. The
  // reflection row fills the boxes, and its OMIT is inserted at the old L.S. row, which pushes
  // L.S. down one.
  f7.StringGrid1SelectCell(2, 0);
  f7.Button1Click();
  EXPECT_EQ(m.ws.Doc.Rows.LsRow, ls) << "the column headings give no OMIT";
  f7.StringGrid1SelectCell(4, 0);
  EXPECT_EQ(f7.Edit1->text().toStdString(), "-4");
  EXPECT_EQ(f7.Edit4->text().toStdString(), "1.40");
  f7.Button1Click();
  EXPECT_EQ(s.Row("OMIT -4 2 1"), ls);
  EXPECT_EQ(m.ws.Doc.Rows.LsRow, ls + 1);
  EXPECT_EQ(Cell(f7.StringGrid1, 3, 1), "Used");

  m.SplitAtomusinglst1Click();
  TForm8 &f8 = *s.w->Form8;
  ASSERT_TRUE(f8.isVisible());
  EXPECT_EQ(f8.StringGrid1->rowCount(), 2);
  f8.StringGrid1SelectCell(1, 1);
  EXPECT_EQ(f8.Edit1->text().toStdString(), "C3");
  EXPECT_EQ(f8.Edit3->text().toStdString(), "C3B");
  // Adding the split takes C3 and its two halves from 3 to 5 atoms and hides the window. The row
  // is marked "Added" so that a second press adds nothing.
  f8.Button1Click();
  EXPECT_FALSE(f8.isVisible());
  EXPECT_EQ(m.ws.AsymAtomCount, 5);
  EXPECT_EQ(Cell(f8.StringGrid1, 0, 0), "Added");
  f8.Button1Click();
  EXPECT_EQ(m.ws.AsymAtomCount, 5) << "one row adds its atoms once";

  // Saved with CRLF line ends, OMIT sits just before L.S. The C3A line carries occupancy 10.5,
  // SHELX's fixed form of 0.5, and U 0.05.
  m.Save1Click();
  std::string text = testsupport::ReadAll(s.ins);
  EXPECT_NE(text.find("OMIT -4 2 1\r\nL.S. 4"), std::string::npos) << text;
  EXPECT_NE(text.find("C3A   1    0.321000    0.123400    0.456700   10.500000   0.050000"),
            std::string::npos)
      << text;
}

TEST(ToolsWindow, PeaksJobCommandsRenamingAndWholeModelCommands) {
  Session s;
  TForm1 &m = s.main();
  ASSERT_EQ(m.ws.AsymPeakCount, 5);
  m.ShowPeaks1Click();
  TForm9 &f9 = *s.w->Form9;
  ASSERT_TRUE(f9.isVisible());
  EXPECT_TRUE(m.ShowPeaks1->isChecked());
  EXPECT_EQ(f9.StringGrid1->rowCount(), 5);
  EXPECT_EQ(Cell(f9.StringGrid1, 2, 6), "NONE") << "Q3 lies far from every atom";
  // With no selection, the button deletes peak 1, so the first row shows the old peak 2 as Pk.1
  // with height 1.2.
  f9.Button1Click(); // before any selection: peak 1
  EXPECT_EQ(m.ws.AsymPeakCount, 4);
  EXPECT_EQ(Cell(f9.StringGrid1, 0, 0), "Pk.1");
  EXPECT_EQ(Cell(f9.StringGrid1, 0, 1), "1.2");
  m.ShowPeaks1Click();
  EXPECT_FALSE(f9.isVisible());
  EXPECT_FALSE(m.ShowPeaks1->isChecked());

  m.LS1Click();
  TForm5 &f5 = *s.w->Form5;
  ASSERT_TRUE(f5.isVisible());
  int ls = m.ws.Doc.Rows.LsRow;
  // The job command is inserted at the L.S. row. On row 0, neither delete nor apply may remove the
  // TITL line.
  f5.Button2Click();
  EXPECT_EQ(s.Row("ACTA"), ls);
  EXPECT_EQ(f5.Edit3->text().toStdString(), "0");
  EXPECT_EQ(f5.StringGrid1->rowCount(), m.ws.Doc.HeaderCount);
  f5.StringGrid1SelectCell(0, 0);
  f5.Button4Click();
  EXPECT_EQ(m.ws.Doc.HeaderLines[0].substr(0, 4), "TITL") << "the TITL line stays";
  f5.Edit1->setText("REM gone");
  f5.Button1Click();
  EXPECT_EQ(m.ws.Doc.HeaderLines[0].substr(0, 4), "TITL");
  m.LS1Click();
  EXPECT_FALSE(f5.isVisible());

  s.d.messages.clear();
  // The pairs C1 to C3 and C3 to C4 are applied once, giving "DFIX 1.43 C3 C4". The renaming ends
  // with the notice message, and the first grid row shows the first pair.
  m.ws.RenameTable = {{"C1", "C3"}, {"C3", "C4"}};
  m.DecodeCommandsClick();
  EXPECT_GE(s.Row("DFIX 1.43 C3 C4"), 1);
  ASSERT_FALSE(s.d.messages.empty());
  EXPECT_EQ(s.d.messages.back(), RenameNoticeMessage);
  EXPECT_EQ(m.StringGrid3[1], (std::array<std::string, 2>{"C1", "C3"}));
  m.ShowtheWorkingGrids1Click();
  EXPECT_FALSE(m.WorkingGrids->isHidden());
  EXPECT_EQ(m.ShowtheWorkingGrids1->text().toStdString(), "Hide the Working Grids");
  m.ShowtheWorkingGrids1Click();
  EXPECT_TRUE(m.WorkingGrids->isHidden());

  double x = m.ws.FracX[NonH][2];
  m.InvertStructure1Click();
  // Inversion maps each fractional x to 1 − x.
  EXPECT_DOUBLE_EQ(m.ws.FracX[NonH][2], 1 - x);

  // Lines SHELXL ignores before TITL do not stop the overlay.
  fs::path other = s.dir.Write(
      "other.res",
      "\nREM Solution 1\n  by a program\nTITL other\nFVAR 1\nQ1 1 0.1 0.2 0.3 11 0.05 2.25\n"
      "Q2 1 0.4 0.5 0.6 11 0.05 1.75\nHKLF 4\nEND\n");
  // The peaks of the other file replace the current ones, but the current file name and the three
  // atoms stay.
  s.d.openFiles = {other};
  m.ReadPeaks1Click();
  EXPECT_EQ(m.ws.AsymPeakCount, 2);
  EXPECT_DOUBLE_EQ(m.ws.PeakHeights[1], 2.25);
  EXPECT_EQ(m.ws.Paths.CurrentFileName, s.ins);
  EXPECT_EQ(m.ws.AsymAtomCount, 3);
}

TEST(ToolsWindow, OmitRefusesIndicesThatAreNotWholeAndSplitSaysWhenNoParentMatches) {
  Session s;
  TForm1 &m = s.main();
  m.OMITHKLusinglst1Click();
  TForm7 &f7 = *s.w->Form7;
  f7.StringGrid1SelectCell(4, 0);
  int count = m.ws.Doc.HeaderCount;
  // "x" and "1.5" are refused as k, and only the first refusal is counted in messages before "+2"
  // is accepted as a whole number.
  f7.Edit2->setText("x");
  s.d.messages.clear();
  f7.Button1Click();
  EXPECT_EQ(m.ws.Doc.HeaderCount, count) << "no OMIT x line";
  ASSERT_EQ(s.d.messages.size(), 1u);
  EXPECT_NE(s.d.messages[0].find("The box k"), std::string::npos) << s.d.messages[0];
  f7.Edit2->setText("1.5");
  f7.Button1Click();
  EXPECT_EQ(m.ws.Doc.HeaderCount, count);
  f7.Edit2->setText("+2");
  f7.Button1Click();
  EXPECT_EQ(m.ws.Doc.HeaderCount, count + 1);

  m.SplitAtomusinglst1Click();
  TForm8 &f8 = *s.w->Form8;
  f8.StringGrid1SelectCell(1, 1);
  // With no atom labelled C9, nothing is added and one message names the label.
  f8.Edit1->setText("C9");
  s.d.messages.clear();
  f8.Button1Click();
  EXPECT_EQ(m.ws.AsymAtomCount, 3);
  ASSERT_EQ(s.d.messages.size(), 1u);
  EXPECT_NE(s.d.messages[0].find("No atom is labelled \"C9\""), std::string::npos);
}

TEST(ToolsWindow, ShownPeaksAndJobCommandWindowsFollowTheModel) {
  Session s;
  TForm1 &m = s.main();
  m.LS1Click();
  TForm5 &f5 = *s.w->Form5;
  int plan = s.Row("PLAN 5");
  f5.StringGrid1SelectCell(plan, 0);
  // An OMIT added from the listing window goes before L.S., above the selected PLAN line.
  ASSERT_TRUE(m.AddOMIT("1", "2", "3"));
  // The grid is refilled to HeaderCount rows, and the PLAN selection moves down one because the
  // OMIT went in above it.
  EXPECT_EQ(f5.StringGrid1->rowCount(), m.ws.Doc.HeaderCount);
  EXPECT_EQ(f5.Edit2->text().toInt(), plan + 1) << "the selection follows its line";
  EXPECT_EQ(f5.Edit1->text().toStdString(), "PLAN 5");
  f5.Edit1->setText("PLAN 10");
  f5.Button1Click();
  EXPECT_GE(s.Row("L.S. 4"), 1) << "Apply on the row showing PLAN leaves L.S. alone";
  EXPECT_EQ(s.Row("PLAN 10"), plan + 1);
  // A job command inserted here keeps the selection on its line as well.
  f5.Button2Click();
  EXPECT_EQ(f5.Edit1->text().toStdString(), "PLAN 10");
  EXPECT_EQ(f5.Edit2->text().toInt(), s.Row("PLAN 10"));

  m.ShowPeaks1Click();
  TForm9 &f9 = *s.w->Form9;
  f9.StringGrid1SelectCell(4, 0);
  // After the table has five rows and row 4 is selected, the overlay leaves two peaks. The table
  // shrinks to match and the spin box is kept within 2.
  fs::path other = s.dir.Write("other.res", "TITL other\nFVAR 1\nQ1 1 0.1 0.2 0.3 11 0.05 2.25\n"
                                            "Q2 1 0.4 0.5 0.6 11 0.05 1.75\nHKLF 4\nEND\n");
  s.d.openFiles = {other};
  m.ReadPeaks1Click();
  EXPECT_EQ(f9.StringGrid1->rowCount(), 2) << "the overlay refills the shown table";
  EXPECT_EQ(Cell(f9.StringGrid1, 0, 1), "2.25");
  EXPECT_LE(f9.SpinEdit1->value(), 2);
  // Reopening the file brings its five peaks back into the table.
  s.d.openFiles = {s.ins};
  m.Open1Click();
  EXPECT_EQ(f9.StringGrid1->rowCount(), 5);
  f9.StringGrid1SelectCell(4, 0);
  f9.StringGrid1SelectCell(2, 0);
  // With row 2 selected, deleting it leaves four rows, and the boxes then show the peak now
  // numbered Pk.2.
  f9.Button1Click();
  EXPECT_EQ(f9.Edit1->text().toStdString(), "Pk.2");
  EXPECT_EQ(f9.StringGrid1->rowCount(), 4);
}

} // namespace
} // namespace orva
