/*
 * Drives the Orva main window through its file-menu handlers with scripted dialogs. Each test
 * builds a Program that copies the program data into a temporary folder, creates the windows and
 * shows the main form. A test queues the answers to the open and save dialogs in dialogs.openFiles
 * and dialogs.saveFiles before calling a handler, then reads dialogs.messages and
 * dialogs.saveDefaults to see what the handler said and which file name it proposed. The tests
 * cover CIF import and refusal, the Cartesian mode, numbered export names, refusal of coordinates
 * that do not fit as text, the Gaussian job window and the texsan export.
 */
#include "common/dialogs.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/ui/working_coordinates_window.h"
#include "orva/exchange/ui/gaussian_window.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include "orva/exchange/texsan_export.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <limits>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Members are built in declaration order, so both temporary folders exist before the windows are
// made, and the windows are destroyed before the folders.
struct Program {
  testsupport::TempDir prog, work;
  testsupport::CurrentDirGuard cwd;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;
  Program() {
    // The program data must be in prog before OrvaWindows is given prog.path().
    testsupport::CopyProgramData(prog.path());
    windows = std::make_unique<OrvaWindows>(dialogs, prog.path());
    w = windows->Form1.get();
    w->resize(700, 560);
    w->show();
    // Runs the pending show and resize events, so the form is up before any handler is called.
    QApplication::processEvents();
  }
  // Copies one fixture from orva/exchange into the work folder and returns the copy. copy_file
  // with default options fails if the target exists, so each name can be copied only once per
  // Program.
  fs::path Fixture(const std::string &name) {
    fs::path to = work / name;
    fs::copy_file(testsupport::FixturePath("orva/exchange/" + name), to);
    return to;
  }
  // With no queued answer the open dialog counts as cancelled, as the second ABCFree1Click call
  // below relies on.
  void ImportCif(const fs::path &file) {
    dialogs.openFiles.push_back(file);
    w->CIF1Click();
  }
};

} // namespace

TEST(ExchangeWindow, CifImportReplacesTheModelAndRefusalKeepsIt) {
  Program p;
  fs::path cif = p.Fixture("shelxl_like.cif");
  p.ImportCif(cif);
  Workspace &ws = p.w->ws;
  EXPECT_EQ(ws.Paths.CurrentFileName, cif);
  EXPECT_EQ(ws.AsymAtomCount, 4);
  EXPECT_EQ(ws.AtomCount, 4);
  EXPECT_EQ(ws.HCount, 1);
  EXPECT_GT(p.w->RedrawCount, 0);
  EXPECT_FALSE(ws.CartesianMode);
  // The first line of dirinf in the program folder records the folder of the imported file.
  EXPECT_EQ(common::ReadLines(p.prog / "dirinf").at(0), p.work.path().string());
  ASSERT_GE(p.dialogs.messages.size(), 2u);
  // The second-to-last message reports the skipped peak row.
  EXPECT_NE(p.dialogs.messages[p.dialogs.messages.size() - 2].find("line 25 Q1"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(p.work / "ciftemp.txt"));

  // A CIF lacking a coordinate column is refused whole.
  p.dialogs.messages.clear();
  // The refused import leaves the file name and the model of the first import in place.
  p.ImportCif(p.Fixture("no_fract_z.cif"));
  EXPECT_EQ(ws.Paths.CurrentFileName, cif);
  EXPECT_EQ(ws.AsymAtomCount, 4);
  ASSERT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_NE(p.dialogs.messages[0].find("_atom_site_fract_z"), std::string::npos);
}

TEST(ExchangeWindow, CartesianModeFollowsTheImports) {
  Program p;
  p.work.Write("m.abc", "C1 0 0 0\nO2 1.2 0 0\n");
  p.dialogs.openFiles.push_back(p.work / "m.abc");
  p.w->ABCFree1Click();
  EXPECT_TRUE(p.w->ws.CartesianMode);
  EXPECT_EQ(p.w->ws.AsymAtomCount, 2);
  // Nothing is queued, so the open dialog is cancelled.
  p.w->ABCFree1Click(); // cancelled: the pseudo-cell model and its mode stay together
  EXPECT_TRUE(p.w->ws.CartesianMode);
  EXPECT_EQ(p.w->ws.AsymAtomCount, 2);
}

TEST(ExchangeWindow, ExportsProposeNumberedNames) {
  Program p;
  p.ImportCif(p.Fixture("shelxl_like.cif"));
  // An existing shelxl_like_1.abc moves the proposal on to _2. No .xyz exists, so the XYZ proposal
  // below stays at _1.
  p.work.Write("shelxl_like_1.abc", "");
  p.dialogs.saveFiles.push_back(p.work / "out.abc");
  p.w->SaveCartesian1Click();
  ASSERT_FALSE(p.dialogs.saveDefaults.empty());
  EXPECT_EQ(p.dialogs.saveDefaults.back(), "shelxl_like_2.abc");
  EXPECT_EQ(common::ReadLines(p.work / "out.abc").size(), 5u);
  // No save answer is queued, so the save dialog is cancelled and no file is written.
  p.w->ExportXYZClick(); // cancelled: nothing written
  EXPECT_EQ(p.dialogs.saveDefaults.back(), "shelxl_like_1.xyz");
  EXPECT_FALSE(fs::exists(p.work / "shelxl_like_1.xyz"));

  p.dialogs.saveFiles.push_back(p.work / "NewOne.ins");
  p.w->CreateNewIns1Click();
  EXPECT_EQ(p.dialogs.saveDefaults.back(), "NewOne.ins");
  auto lines = common::ReadLines(p.work / "NewOne.ins");
  // The header the import built (TITL, CELL, ZERR, LATT, SFAC, UNIT, L.S.), FVAR, atoms,
  // tail, END.
  ASSERT_EQ(lines.size(), 7u + 1u + 5u + 2u);
  EXPECT_EQ(lines[0].substr(0, 4), "TITL");
  EXPECT_EQ(lines[7].substr(0, 4), "FVAR");
  // The label is padded to six columns and followed by its SFAC number, then x with seven
  // decimals.
  EXPECT_EQ(lines[8].substr(0, 19), "C1    1   0.1234500");
  EXPECT_EQ(p.w->WorkingCoordinateRows.size(), 5u);
  EXPECT_EQ(p.w->WorkingCoordinateRows[0][1], "0.12345");
  // The working-coordinates window lists the atoms written.
  EXPECT_EQ(p.windows->Form29->Rows(), p.w->WorkingCoordinateRows);
}

// Each of the four exporters must refuse with a message that starts with the atom label. It must
// refuse before it asks for a file name, so saveDefaults does not grow.
TEST(ExchangeWindow, ACoordinateWithoutTextRefusesTheExportBeforeItsDialog) {
  Program p;
  p.ImportCif(p.Fixture("shelxl_like.cif"));
  p.w->ws.CartX[NonH][2] = std::numeric_limits<double>::quiet_NaN();
  using Handler = void (TForm1::*)();
  for (Handler h : {&TForm1::SaveCartesian1Click, &TForm1::SavePDB1Click,
                    &TForm1::CreateNewIns1Click, &TForm1::SaveGaussianCom1Click}) {
    p.dialogs.messages.clear();
    const size_t asked = p.dialogs.saveDefaults.size();
    (p.w->*h)();
    ASSERT_EQ(p.dialogs.messages.size(), 1u);
    EXPECT_EQ(p.dialogs.messages[0].rfind(p.w->ws.AtomLabels[2] + ": ", 0), 0u)
        << p.dialogs.messages[0];
    EXPECT_EQ(p.dialogs.saveDefaults.size(), asked) << "no file name asked for";
  }
  // The Gaussian handler refused before showing its window.
  EXPECT_FALSE(p.windows->Form25->isVisible());
  p.w->ws.CartX[NonH][2] = 0;
  // Restores the Cartesian value and puts an infinity into a fractional z, which the XYZ export
  // must refuse in the same way.
  p.w->ws.FracZ[NonH][1] = std::numeric_limits<double>::infinity();
  p.dialogs.messages.clear();
  p.w->ExportXYZClick();
  ASSERT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_EQ(p.dialogs.messages[0], "C1: z = Inf has no text within its 12 columns.  Nothing has "
                                   "been written!");
  EXPECT_FALSE(fs::exists(p.work / "shelxl_like_1.xyz"));
}

TEST(ExchangeWindow, GaussianJobFromTheTemplatesToTheFile) {
  Program p;
  p.ImportCif(p.Fixture("shelxl_like.cif"));
  p.w->SaveGaussianCom1Click();
  TForm25 &g = *p.windows->Form25;
  EXPECT_TRUE(g.isVisible());
  ASSERT_FALSE(g.HeadRows().empty());
  EXPECT_EQ(g.HeadRows().back().substr(0, 1), "#");
  EXPECT_EQ(g.CoordinateRows().size(), 5u);
  EXPECT_TRUE(fs::exists(p.prog / "gaussian" / "coordinates.abc"));

  // Job 3 with only its head: the message, the grids stay.
  p.prog.Write("gaussian/head3.inf", "# other\n");
  auto head = g.HeadRows();
  g.SpinEdit3->setValue(3);
  EXPECT_EQ(p.dialogs.messages.back(),
            "head3.inf and tail3.inf do not exist in your Orva/gaussian folder");
  EXPECT_EQ(g.HeadRows(), head);

  g.Title->setText("");
  g.Button1Click();
  EXPECT_TRUE(g.isVisible()); // an empty title is refused
  g.Title->setText("tiny test");
  // These two values appear as "   -1   2" on the line after the title in the written job.
  g.SpinEdit1->setValue(-1);
  g.SpinEdit2->setValue(2);
  int redraws = p.w->RedrawCount;
  p.dialogs.saveFiles.push_back(p.work / "job.com");
  g.Button1Click();
  EXPECT_EQ(p.dialogs.saveDefaults.back(), "shelxl_like_1.com");
  EXPECT_FALSE(g.isVisible());
  // Writing the job redraws the main window twice.
  EXPECT_EQ(p.w->RedrawCount, redraws + 2);
  std::string bytes = testsupport::ReadAll(p.work / "job.com");
  // The job file uses CRLF line ends, with a blank line before and after the title.
  EXPECT_NE(bytes.find("\r\n\r\ntiny test\r\n\r\n   -1   2\r\nC1      "), std::string::npos);

  // Cancelling the save dialog still hides the window.
  p.w->SaveGaussianCom1Click();
  g.Button1Click();
  EXPECT_FALSE(g.isVisible());
}

TEST(ExchangeWindow, TexsanExportWritesThreeFilesBesideTheListing) {
  Program p;
  for (const char *name : {"tiny.res", "tiny.lst"})
    fs::copy_file(testsupport::FixturePath(std::string("orva/texsan/") + name), p.work / name);
  p.dialogs.openFiles.push_back(p.work / "tiny.res");
  p.w->Open1Click();
  ASSERT_EQ(p.w->ws.AsymAtomCount, 6);
  // In the File menu after "Save All Expanded Atoms As a New *.ins".
  auto actions = p.w->FileMenu->actions();
  auto at = actions.indexOf(p.w->Savetexsaninsatomspks1);
  ASSERT_GT(at, 0);
  EXPECT_EQ(actions[at - 1], p.w->CreateNewIns1);
  EXPECT_EQ(actions[at + 1], p.w->SaveCartesian1);

  p.dialogs.messages.clear();
  p.w->Savetexsaninsatomspks1Click();
  // Each of the three files is non-empty, uses LF line ends only and ends with a newline.
  for (const char *name : {"texsan.ins", "atoms.dat", "atoms.pks"}) {
    std::string bytes = testsupport::ReadAll(p.work / name);
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << name;
    EXPECT_EQ(bytes.back(), '\n') << name;
  }
  ASSERT_EQ(p.dialogs.messages.size(), 2u);
  // C5 is missing from the listing, so it is reported before the success message.
  EXPECT_EQ(p.dialogs.messages[0], TexsanMissingAtomsMessage({"C5"}));
  EXPECT_EQ(p.dialogs.messages[1], "Three Files Created! Without Any Errer");
  EXPECT_EQ(p.w->ws.Doc.FileBuffer.front().substr(0, 3), "C10");

  // Without the listing: the message first, then every atom with zero esds.
  fs::remove(p.work / "tiny.lst");
  p.dialogs.messages.clear();
  p.w->Savetexsaninsatomspks1Click();
  ASSERT_EQ(p.dialogs.messages.size(), 2u);
  EXPECT_EQ(p.dialogs.messages[0],
            common::ShownPath(p.work / "tiny.lst") +
                " does not exists! Errors of the parameters will not be included in the "
                "atoms.dat!!");
  EXPECT_EQ(p.dialogs.messages[1], "Three Files Created! Without Any Errer");

  // The listing of an L.S. 0 run: the three files all the same, and one word on the esds.
  for (const char *name : {"texsan.ins", "atoms.dat", "atoms.pks"})
    fs::remove(p.work / name);
  fs::copy_file(testsupport::FixturePath("orva/texsan/ls0.lst"), p.work / "tiny.lst");
  p.dialogs.messages.clear();
  p.w->Savetexsaninsatomspks1Click();
  for (const char *name : {"texsan.ins", "atoms.dat", "atoms.pks"})
    EXPECT_FALSE(testsupport::ReadAll(p.work / name).empty()) << name;
  ASSERT_EQ(p.dialogs.messages.size(), 2u);
  EXPECT_EQ(p.dialogs.messages[0],
            TexsanNoEsdMessage(common::ShownPath(p.work / "tiny.lst"), {}, true));
  EXPECT_EQ(p.dialogs.messages[1], "Three Files Created! Without Any Errer");
}
