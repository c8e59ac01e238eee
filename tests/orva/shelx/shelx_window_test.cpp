/*
 * Drives the main window through scripted dialogs. A ScriptedDialogs object hands each Open1Click
 * the next file from openFiles and collects the messages the window shows, so the tests can read
 * them back. Each test copies the program data into a temporary folder and builds TForm1 on it,
 * with the current folder restored when the test ends. One test checks that a file the reader
 * refuses leaves the open model and its save path as they were. The other checks how the space
 * group panel and its fields follow a file with a REM SPCG line and then one without.
 */
#include "common/dialogs.h"
#include "common/text_file.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace orva {
namespace {

namespace fs = std::filesystem;

TEST(ShelxWindow, OpenSwapsTheModelInOnlyWhenAcceptedAndSaveFollows) {
  testsupport::TempDir dir;
  testsupport::CopyProgramData(dir / "program");
  testsupport::CurrentDirGuard cwd;
  fs::path good = dir / "traps.ins";
  fs::copy_file(testsupport::FixturePath("orva/shelx/traps.ins"), good);
  fs::path bad =
      dir.Write("bad.ins", "TITL bad\nCELL 0.7 10 10 10 90 90 90\nZERR 1 0 0 0 0 0 0\n"
                           "SFAC C\nUNIT 1\nFVAR 1\nC1 1 0.1 0.2x 0.3 11 0.05\nHKLF 4\n");
  common::ScriptedDialogs d;
  // Taken in order: the first Open1Click gets good, the second gets bad.
  d.openFiles = {good, bad};
  TForm1 w(d, dir / "program");
  EXPECT_FALSE(w.SaveAction->isEnabled());
  // With nothing open, a save must not write the traps.000 file that a real save leaves.
  w.Save1Click(); // nothing is open: nothing happens
  EXPECT_FALSE(fs::exists(dir / "traps.000"));

  w.Open1Click();
  EXPECT_EQ(w.ws.Paths.CurrentFileName, good);
  EXPECT_EQ(w.ws.AsymAtomCount, 7);
  EXPECT_TRUE(w.SaveAction->isEnabled());

  // Cleared so that back() below is a message from this open alone.
  d.messages.clear();
  w.Open1Click();
  ASSERT_FALSE(d.messages.empty());
  EXPECT_NE(d.messages.back().find("bad.ins, line 7: '0.2x' is not a valid floating point value"),
            std::string::npos)
      << d.messages.back();
  EXPECT_EQ(w.ws.Paths.CurrentFileName, good) << "the refused file changes nothing";
  EXPECT_EQ(w.ws.AsymAtomCount, 7);

  // The relabelling leaves one duplicated label, which the save reports and which the last row of
  // StringGrid3 lists.
  w.ws.AtomLabels[2] = "C1";
  d.messages.clear();
  w.Save1Click();
  EXPECT_TRUE(fs::exists(dir / "traps.000"));
  EXPECT_TRUE(fs::exists(dir / "traps.bak"));
  // The rewritten first line carries ORVA from column 76 to its end.
  EXPECT_EQ(common::ReadLines(good)[0].substr(76), "ORVA");
  ASSERT_FALSE(d.messages.empty());
  EXPECT_EQ(d.messages.back(), "1 duplicated atom labels exist!  Check them by F10!");
  EXPECT_EQ(w.StringGrid3.back()[0], "C1");
}

TEST(ShelxWindow, AFileWithoutRemSpcgShowsThePanelWithChooseAfterOneWithIt) {
  testsupport::TempDir dir;
  testsupport::CopyProgramData(dir / "program");
  testsupport::CurrentDirGuard cwd;
  fs::path p21n = dir / "p21n.ins", next = dir / "next.ins";
  fs::copy_file(testsupport::FixturePath("orva/shelx/p21n.ins"), p21n);
  fs::copy_file(testsupport::FixturePath("orva/shelx/residues.ins"), next);
  common::ScriptedDialogs d;
  d.openFiles = {p21n, next};
  TForm1 w(d, dir / "program");
  w.Open1Click();
  EXPECT_FALSE(w.SpaceGroup1->isChecked());
  EXPECT_FALSE(w.SpaceGroupPanel->isVisibleTo(&w));
  EXPECT_EQ(w.Edit2->text().toStdString(), "P21/n");
  w.Open1Click();
  EXPECT_TRUE(w.SpaceGroup1->isChecked());
  EXPECT_TRUE(w.SpaceGroupPanel->isVisibleTo(&w));
  EXPECT_EQ(w.Edit2->text().toStdString(), "Choose!!");
  EXPECT_EQ(w.SpinEdit12->value(), 1);
  EXPECT_EQ(w.SpinEdit17->value(), 1);
}

} // namespace
} // namespace orva
