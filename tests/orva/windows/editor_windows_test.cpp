/*
 * Drives the instruction-file editor, the plain text editor and the HFIX rules window through the
 * main window, with scripted dialogs and files in a temporary folder. The instruction editor opens
 * the current file as it is on disk and preselects a row from the L.S. line. Its numbered buttons
 * edit rows, and saving writes the named file plus a .bak with the line ends as read, leaving the
 * workspace model alone. The text editor keeps the line style it read. The HFIX window builds an
 * AFIX code from m and n and passes them to the main window only on adopt.
 */
#include "common/dialogs.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/shelx/hfix_rules.h"
#include "orva/shelx/ins_editor.h"
#include "orva/shelx/ui/hfix_rules_window.h"
#include "orva/shelx/ui/ins_editor_window.h"
#include "orva/shelx/ui/text_editor_window.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <gtest/gtest.h>

using namespace orva;
using Lines = std::vector<std::string>;

namespace {

struct Program {
  testsupport::TempDir dir;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;
  // The bytes of the sample instruction file, read once per program.
  std::string fixture;

  Program() {
    testsupport::CopyProgramData(dir.path());
    windows = std::make_unique<OrvaWindows>(dialogs, dir.path());
    w = windows->Form1.get();
    w->resize(900, 700);
    w->show();
    QApplication::processEvents();
    fixture = testsupport::ReadAll(testsupport::FixturePath("orva/windows/editor.ins"));
  }
  // The file the open commands would have left as the current file.
  std::filesystem::path Current(const std::string &name, const std::string &bytes) {
    // Writes the file into the temporary folder and makes it the current file, without reading it
    // into the workspace.
    auto p = dir.Write(name, bytes);
    w->ws.Paths.CurrentFileName = p;
    return p;
  }
  TForm6 &Editor() { return *windows->Form6; }
  // Rows are 0-based; at() throws past the end, so an out-of-range row fails the test.
  std::string Row(int r) { return Editor().Lines().at(static_cast<size_t>(r)); }
  void SelectOnGrid(int r) {
    TForm6 &f = Editor();
    // Selecting on the grid must move the row selector and the edit field along with it.
    f.StringGrid1->setCurrentIndex(f.Model->index(r, 0));
  }
};

} // namespace

TEST(InstructionEditor, OpensOnTheLineAfterLsWithTheFileAsOnDisk) {
  Program p;
  auto file = p.Current("x.ins", p.fixture);
  p.w->EditIns1Click();
  TForm6 &f = p.Editor();
  ASSERT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowTitle(), "Edit and Save *.ins file");
  EXPECT_EQ(f.Lines(), common::ReadLines(file));
  EXPECT_EQ(p.w->ws.Doc.FileBuffer, common::ReadLines(file))
      << "the buffer holds the file untrimmed";
  // In the sample file L.S. is row 7, so the editor selects row 8, the PLAN line.
  EXPECT_EQ(f.SpinEdit1->value(), 8) << "L.S. is row 7";
  EXPECT_EQ(f.Edit1->text(), "PLAN 20");
  EXPECT_EQ(f.StringGrid1->currentIndex().row(), 8);
  EXPECT_EQ(f.Edit2->text().toStdString(), file.string());

  // Without L.S. or CGLS: row 11.
  std::string noLs;
  // Sixteen lines with neither L.S. nor CGLS: TITL is row 0 and "REM n" is row n + 1, so row 11 is
  // "REM 10".
  for (int i = 0; i < 15; ++i)
    noLs += "REM " + std::to_string(i) + "\r\n";
  p.Current("y.ins", "TITL y\r\n" + noLs);
  p.w->EditIns1Click();
  EXPECT_EQ(f.SpinEdit1->value(), 11);
  EXPECT_EQ(f.Edit1->text(), "REM 10");
}

TEST(InstructionEditor, EditingCommandsActOnTheRowShownAsSelected) {
  Program p;
  p.Current("x.ins", p.fixture);
  p.w->EditIns1Click();
  TForm6 &f = p.Editor();
  const Lines original = f.Lines();

  f.SpinEdit1->setValue(0);
  // Add puts an empty row above the selected one, so the old row 0 becomes row 1 and the edit
  // field is cleared.
  f.Button10Click(); // Add on row 0
  EXPECT_EQ(p.Row(0), "");
  EXPECT_EQ(p.Row(1), original[0]);
  EXPECT_EQ(f.Edit1->text(), "");
  EXPECT_EQ(f.Lines().size(), original.size() + 1);

  // The new last row can be selected and edited (the selector's range follows the rows).
  const int last = static_cast<int>(f.Lines().size()) - 1;
  p.SelectOnGrid(last);
  EXPECT_EQ(f.SpinEdit1->value(), last);
  EXPECT_EQ(f.Edit1->text(), "END");
  // Trailing spaces are kept when the row is replaced.
  f.Edit1->setText("END  ");
  f.Button1Click();
  EXPECT_EQ(p.Row(last), "END  ");

  // A keyword insert leaves the edit field alone.
  f.SpinEdit1->setValue(8);
  f.Edit1->setText("typed");
  // ACTA is inserted at row 8; TEMP 23 is then inserted there too, pushing ACTA to row 9.
  f.Button2Click();
  EXPECT_EQ(p.Row(8), "ACTA");
  EXPECT_EQ(f.Edit1->text(), "typed");
  f.Button9Click();
  EXPECT_EQ(p.Row(8), "TEMP 23");
  EXPECT_EQ(p.Row(9), "ACTA");

  // Moves carry the selection with the line.
  f.SpinButton1DownClick();
  EXPECT_EQ(f.SpinEdit1->value(), 9);
  EXPECT_EQ(p.Row(9), "TEMP 23");
  EXPECT_EQ(f.Edit1->text(), "TEMP 23");
  f.SpinButton1UpClick();
  EXPECT_EQ(p.Row(8), "TEMP 23");
  EXPECT_EQ(f.SpinEdit1->value(), 8);

  // Two deletes on row 8 remove TEMP 23 and ACTA and bring back the L.S. line, shifted down one by
  // the empty row added at the top.
  f.Button4Click();
  f.Button4Click();
  EXPECT_EQ(p.Row(8), "L.S. 10");

  // Deleting the last row keeps the selection on a row that exists.
  f.SpinEdit1->setValue(static_cast<int>(f.Lines().size()) - 1);
  // Deleting the last row moves the selection back to the new last row.
  f.Button4Click();
  EXPECT_EQ(f.SpinEdit1->value(), static_cast<int>(f.Lines().size()) - 1);
  EXPECT_EQ(f.Edit1->text().toStdString(), f.Lines().back());
}

TEST(InstructionEditor, SaveInsWritesTheNamedFileAndItsBakAndLeavesTheModel) {
  Program p;
  auto file = p.Current("x.ins", p.fixture);
  // A marker in the model: saving must not read the file back into the workspace, so the count
  // stays 0.
  p.w->ws.AsymAtomCount = 0;
  p.w->EditIns1Click();
  TForm6 &f = p.Editor();
  // Saves to the name in Edit2, which starts as the current file.
  f.Exit2Click();
  EXPECT_EQ(testsupport::ReadAll(file), p.fixture) << "unchanged lines come back byte for byte";
  EXPECT_EQ(testsupport::ReadAll(p.dir / "x.bak"), p.fixture);

  f.SpinEdit1->setValue(8);
  f.Button3Click(); // BOND
  // A new target name: only other.ins and other.bak are written.
  f.Edit2->setText(QString::fromStdString((p.dir / "other.ins").string()));
  f.Exit2Click();
  Lines expected = common::ReadLines(file);
  expected.insert(expected.begin() + 8, "BOND");
  EXPECT_EQ(common::ReadLines(p.dir / "other.ins"), expected);
  EXPECT_EQ(common::ReadLines(p.dir / "other.bak"), expected);
  EXPECT_EQ(testsupport::ReadAll(file), p.fixture) << "the first file is not touched";
  EXPECT_TRUE(f.isVisible()) << "the window stays open";
  EXPECT_EQ(p.w->ws.AsymAtomCount, 0);
  EXPECT_TRUE(p.dialogs.messages.empty());

  // A name that cannot be written: the message, and the grid keeps its lines.
  f.Edit2->setText(QString::fromStdString((p.dir / "no" / "such.ins").string()));
  f.Exit2Click();
  ASSERT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_NE(p.dialogs.messages[0].find("Cannot save"), std::string::npos);
  EXPECT_EQ(f.Lines(), expected);
}

TEST(InstructionEditor, SaveInsKeepsTheLineEndsOfTheFileRead) {
  struct Case {
    const char *bytes;
  } cases[] = {{"TITL a\nCELL 1 2 3 4 90 90 90\nL.S. 4\nEND\n"},
               {"TITL a\r\nL.S. 4\r\nEND"},
               {"TITL a\nL.S. 4\n     continued\nEND"}};
  for (const auto &c : cases) {
    Program p;
    auto file = p.Current("x.ins", c.bytes);
    p.w->EditIns1Click();
    p.Editor().Exit2Click();
    EXPECT_EQ(testsupport::ReadAll(file), c.bytes);
    EXPECT_EQ(testsupport::ReadAll(p.dir / "x.bak"), c.bytes);
  }
}

TEST(InstructionEditor, TempButtonReplacesTheTempLine) {
  Program p;
  // The TEMP button replaces an existing TEMP line instead of inserting a second one.
  p.Current("x.ins", "TITL a\nTEMP -173\nL.S. 4\nEND\n");
  p.w->EditIns1Click();
  TForm6 &f = p.Editor();
  f.Button9Click();
  EXPECT_EQ(f.Lines(), (Lines{"TITL a", "TEMP 23", "L.S. 4", "END"}));
}

TEST(InstructionEditor, LeavingWarnsHidesAndRedrawsTwice) {
  Program p;
  p.Current("x.ins", p.fixture);
  p.w->EditIns1Click();
  TForm6 &f = p.Editor();
  f.Button7Click();
  int before = p.w->RedrawCount;
  // Leaving shows the note, hides the window and redraws twice, but saves nothing.
  f.Exit3Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(p.dialogs.messages,
            Lines{"Note that the modification here can only be saved at this window!"});
  EXPECT_EQ(p.w->RedrawCount - before, 2);
  f.show();
  // The close box gives the same note a second time.
  f.close(); // the close box does the same
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(p.dialogs.messages.size(), 2u);
  EXPECT_EQ(testsupport::ReadAll(p.dir / "x.ins"), p.fixture) << "nothing saved on leaving";
}

TEST(InstructionEditor, NotOpenedWithoutAFile) {
  Program p;
  // With no current file nothing opens, and the menu entry is disabled whenever the File menu is
  // about to show.
  p.w->EditIns1Click();
  EXPECT_FALSE(p.Editor().isVisible());
  emit p.w->FileMenu->aboutToShow();
  EXPECT_FALSE(p.w->EditIns1->isEnabled());
  auto file = p.Current("x.ins", p.fixture);
  emit p.w->FileMenu->aboutToShow();
  EXPECT_TRUE(p.w->EditIns1->isEnabled());

  // The file went away since it was opened: the file error, the buffer as it was.
  std::filesystem::remove(file);
  p.w->ws.Doc.FileBuffer = {"TITL kept"};
  p.w->EditIns1Click();
  EXPECT_FALSE(p.Editor().isVisible());
  ASSERT_EQ(p.dialogs.messages.size(), 1u);
  // rfind from position 0 checks that the message starts with "Cannot open file".
  EXPECT_EQ(p.dialogs.messages[0].rfind("Cannot open file", 0), 0u) << p.dialogs.messages[0];
  EXPECT_EQ(p.w->ws.Doc.FileBuffer, Lines{"TITL kept"});
}

TEST(TextEditor, ANewFileGetsCrLfAfterAnLfFile) {
  Program p;
  auto lf = p.dir.Write("notes.txt", "alpha\nbeta");
  // The first open reads the LF file; the second names a file that does not exist, so the text
  // stays and the save goes to the new name.
  p.dialogs.openFiles = {lf, p.dir / "new.txt"};
  p.w->Editor1Click();
  TForm11 &f = *p.windows->Form11;
  f.Open1Click();
  f.SaveQuit1Click();
  // The new file gets CRLF and a final line end, though its text came from an LF file.
  EXPECT_EQ(testsupport::ReadAll(p.dir / "new.txt"), "alpha\r\nbeta\r\n");
}

TEST(TextEditor, OpensEditsAndSavesInTheStyleRead) {
  Program p;
  auto lf = p.dir.Write("notes.txt", "alpha\n  beta\n");
  p.dialogs.openFiles.push_back(lf);
  p.w->Editor1Click();
  TForm11 &f = *p.windows->Form11;
  ASSERT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowTitle().toStdString(), "Editor :  " + lf.string());
  EXPECT_EQ(f.Memo1->toPlainText(), "alpha\n  beta");
  // The open dialog starts in the workspace's work folder.
  EXPECT_EQ(p.dialogs.openDirs.back(), p.w->ws.Paths.WorkDir);

  // The Latin-1 character must be saved as the same single byte.
  f.Memo1->setPlainText(QString::fromLatin1("alpha\n  beta\ngamma \xe9")); // e acute
  f.SaveQuit1Click();
  EXPECT_FALSE(f.isVisible());
  // The LF style is kept and a final line end is added.
  EXPECT_EQ(testsupport::ReadAll(lf), "alpha\n  beta\ngamma \xe9\n");

  // Open on a name that does not exist: previous text and caption, the new name to save to.
  auto missing = p.dir / "new.txt";
  p.dialogs.openFiles.push_back(missing);
  f.Open1Click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowTitle().toStdString(), "Editor :  " + lf.string());
  EXPECT_EQ(f.Edit1->text().toStdString(), missing.string());

  // A cancelled dialog changes nothing.
  f.hide();
  // With the scripted names used up, the dialog returns none and the window stays hidden.
  p.w->Editor1Click();
  EXPECT_FALSE(f.isVisible());

  f.Print1Click();
  // Printing hands the memo's lines to the dialogs object, one print per call.
  ASSERT_EQ(p.dialogs.printed.size(), 1u);
  EXPECT_EQ(p.dialogs.printed[0], (Lines{"alpha", "  beta", "gamma \xe9"}));
  f.PrinterSettings1Click();
  EXPECT_EQ(p.dialogs.printerSetups, 1);

  int before = p.w->RedrawCount;
  f.show();
  // Quitting without saving hides the window, redraws twice, and never creates the new file.
  f.QuitwithoutSaving1Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(p.w->RedrawCount - before, 2);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(HfixRulesWindow, StepsThroughMAndNAndAdoptsOnlyOnAdopt) {
  Program p;
  p.w->HFIXInfo1Click();
  TForm4 &f = *p.windows->Form4;
  ASSERT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowTitle(), "HFIX Coding Rules");
  // At the first show, m = 4 and n = 3 are joined with two spaces as "AFIX  43".
  EXPECT_EQ(f.Edit3->text(), "AFIX  43") << "the design code is replaced at the first show";
  EXPECT_EQ(f.Edit1->text().toStdString(), HfixMText(4));
  EXPECT_EQ(f.Edit2->text().toStdString(), HfixNText(3));

  // Setting m to 13 moves n from 3 to 7, and the code becomes their concatenation, 137.
  f.SpinEdit1->setValue(13);
  EXPECT_EQ(f.SpinEdit2->value(), 7);
  EXPECT_EQ(f.Edit3->text(), "AFIX  137");
  EXPECT_EQ(f.Edit2->text().toStdString(), HfixNText(7));
  f.SpinEdit1->setValue(3);
  EXPECT_EQ(f.SpinEdit2->value(), 7);
  EXPECT_EQ(f.Edit3->text(), "AFIX  37");
  f.SpinEdit2->setValue(2);
  EXPECT_EQ(f.Edit3->text(), "AFIX  32");

  const int m0 = p.w->SpinEdit22->value(), n0 = p.w->SpinEdit23->value();
  int before = p.w->RedrawCount;
  // Exit closes without adopting, so the main window's m and n keep their values.
  f.Exit1Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(p.w->RedrawCount - before, 2);
  EXPECT_EQ(p.w->SpinEdit22->value(), m0);
  EXPECT_EQ(p.w->SpinEdit23->value(), n0);

  // Reopening shows the m and n left from before, 3 and 2.
  p.w->HFIXInfo1Click(); // keeps its own m and n
  EXPECT_EQ(f.SpinEdit1->value(), 3);
  EXPECT_EQ(f.Edit3->text(), "AFIX  32");
  f.SpinEdit1->setValue(16);
  // After m becomes 16, n reads 3, and adopt copies both into the main window's spin boxes.
  f.Button1Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(p.w->SpinEdit22->value(), 16);
  EXPECT_EQ(p.w->SpinEdit23->value(), 3);
}

TEST(RealFiles, EditorRoundTrip) {
  namespace fs = std::filesystem;
  fs::path folder =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (folder.empty())
    GTEST_SKIP() << "no folder of real SHELX files (ORVA_FIXTURES)";
  int files = 0;
  for (const auto &e : fs::directory_iterator(folder)) {
    // The extension is lowered, so upper-case .INS and .RES files count too.
    std::string ext = common::LowerAscii(e.path().extension().string());
    if (ext != ".ins" && ext != ".res")
      continue;
    SCOPED_TRACE(e.path().filename().string());
    ++files;
    Program p;
    std::string bytes = testsupport::ReadAll(e.path());
    // Each file goes under its own name into a fresh program's folder and is saved without any
    // edit.
    auto file = p.Current(e.path().filename().string(), bytes);
    p.w->EditIns1Click();
    p.Editor().Exit2Click();
    EXPECT_EQ(testsupport::ReadAll(file), bytes) << "the same bytes, line ends included";
    EXPECT_EQ(testsupport::ReadAll(BakNameFor(file)), bytes);
  }
  EXPECT_GT(files, 0);
}
