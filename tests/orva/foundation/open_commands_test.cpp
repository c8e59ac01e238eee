// The open commands of the main window, driven through the scripted dialogs.
#include "common/dialogs.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/model/file_buffer.h"
#include "orva/shelx/ui/file_list_window.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

using namespace orva;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// The message expected whenever a file's content has no TITL head; it is used both for the direct
// check and for the check on real files.
const char *const NoTitl =
    "The first line does not start with a TITL line!  Check the file content!";

// A program folder with the shipped settings and a working folder with the fixtures.
struct Session {
  // The constructor changes the current directory, so the guard restores it when the test ends.
  testsupport::CurrentDirGuard keepCwd;
  TempDir program, work;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;

  Session() {
    // The program folder holds a copy of the shipped settings but no array_max.inf. This is why
    // the first open in each session announces that file.
    testsupport::CopyProgramData(program.path());
    fs::copy(testsupport::FixturePath("orva/foundation/open"), work.path());
    // The current folder is switched to the program folder before the windows are built, so the
    // windows start from that folder.
    fs::current_path(program.path());
    windows = std::make_unique<OrvaWindows>(dialogs, program.path());
    w = windows->Form1.get();
  }
  // Each scripted reply is queued before the command runs, and the open dialog takes it from the
  // front of the queue.
  void Open(const fs::path &file) {
    dialogs.openFiles.push_back(file);
    w->Open1Click();
  }
};

} // namespace

// Before any open, the paint box and the file list action are disabled; an accepted open enables
// both. It also records the folder in dirinf and makes that folder current.
TEST(OpenCommands, AcceptedFileReplacesNameBufferAndFolderMemory) {
  Session s;
  EXPECT_FALSE(s.w->PaintBox1->isEnabled());
  EXPECT_FALSE(s.w->FileListAction->isEnabled());
  s.Open(s.work / "x.ins");
  // A fresh program folder: only the array_max.inf announcement.
  ASSERT_EQ(s.dialogs.messages.size(), 1u);
  EXPECT_NE(s.dialogs.messages[0].find("array_max.inf"), std::string::npos);
  // openDirs records the folder each dialog started in; with no dirinf file, that is the program
  // folder.
  EXPECT_EQ(s.dialogs.openDirs.at(0), s.program.path()) << "no dirinf: the program folder";
  EXPECT_EQ(s.w->ws.Paths.CurrentFileName, s.work / "x.ins");
  EXPECT_EQ(s.w->ws.Doc.FileBuffer, common::ReadLines(s.work / "x.ins"));
  EXPECT_EQ(s.w->ws.Doc.FileBuffer.front(), "TITL x in P2(1)/c");
  EXPECT_EQ(fs::current_path(), s.work.path());
  EXPECT_EQ(s.w->ws.Paths.directoryinfo, s.work.path().string());
  EXPECT_EQ(common::ReadLines(s.program / "dirinf"),
            std::vector<std::string>{s.work.path().string()});
  EXPECT_TRUE(s.w->PaintBox1->isEnabled());
  EXPECT_TRUE(s.w->FileListAction->isEnabled());
  // 10001 is the default exp_max of 10000 plus the unused entry 0.
  EXPECT_EQ(s.w->ws.AtomLabels.size(), 10001u) << "tables sized";
  // The model of the file, with the element values of the shipped elems.inf.
  EXPECT_EQ(s.w->ws.AsymAtomCount, 2);
  EXPECT_EQ(s.w->ws.AtomLabels[1], "C1");
  EXPECT_EQ(s.w->ws.AtomLabels[2], "O1");
  EXPECT_EQ(s.w->ws.Cell.CellB, 6.0);
  EXPECT_EQ(s.w->ws.SfacCount, 2);
  EXPECT_EQ(s.w->ws.SfacSymbols[1], "C");
  EXPECT_EQ(s.w->ws.ElemRadii[0], 0.73) << "peaks bond like carbon";
  EXPECT_EQ(s.w->ws.ElemRadii[2], 0.66);
}

// Three refusals follow: a file with no TITL head, a missing file and a cell the reader rejects.
// The run ends with a cancelled dialog (nullopt). After all four, the name, the buffer, the model
// and the window title must still be those of x.ins.
TEST(OpenCommands, RejectedFileLeavesNameBufferAndModel) {
  Session s;
  s.Open(s.work / "x.ins");
  ASSERT_EQ(s.w->ws.AsymAtomCount, 2);
  auto buffer = s.w->ws.Doc.FileBuffer;
  QString caption = s.w->windowTitle();
  s.dialogs.messages.clear();

  s.Open(s.work / "norem.ins");
  EXPECT_EQ(s.dialogs.messages, std::vector<std::string>{NoTitl});
  s.Open(s.work / "missing.ins");
  ASSERT_EQ(s.dialogs.messages.size(), 2u);
  EXPECT_NE(s.dialogs.messages[1].find("missing.ins"), std::string::npos);
  s.Open(s.work / "badcell.ins"); // a TITL head, but the reader refuses it
  ASSERT_EQ(s.dialogs.messages.size(), 3u);
  // The reader's message quotes the rejected value, so "6,0" in the text shows that the refusal
  // came from the cell line.
  EXPECT_NE(s.dialogs.messages[2].find("6,0"), std::string::npos) << s.dialogs.messages[2];
  EXPECT_EQ(s.w->windowTitle(), caption);
  s.dialogs.openFiles.push_back(std::nullopt); // cancelled
  s.w->Open1Click();

  EXPECT_EQ(s.w->ws.Paths.CurrentFileName, s.work / "x.ins");
  EXPECT_EQ(s.w->ws.Doc.FileBuffer, buffer);
  EXPECT_EQ(s.w->ws.AsymAtomCount, 2);
  EXPECT_EQ(s.w->ws.AtomLabels[1], "C1");
  EXPECT_EQ(s.w->ws.Cell.CellB, 6.0);
  // The dialog of the second open started in the folder of this run.
  EXPECT_EQ(s.dialogs.openDirs.at(1), s.work.path());
}

// Without graphics1.inf the command stops before showing its dialog, so the queued file stays
// unused and no file name is set.
TEST(OpenCommands, MissingSettingsFileStopsTheOpenOnly) {
  Session s;
  fs::remove(s.program / "graphics1.inf");
  s.Open(s.work / "x.ins");
  EXPECT_EQ(s.dialogs.messages, std::vector<std::string>{"graphics1.inf does not exits!"});
  EXPECT_TRUE(s.w->ws.Paths.CurrentFileName.empty());
  EXPECT_EQ(s.dialogs.openFiles.size(), 1u) << "no dialog was shown";
}

// A dirinf that names an existing folder sets the dialog's start folder. One that names a vanished
// folder falls back to the program folder with no error message. Both cases then cancel the
// dialog.
TEST(OpenCommands, DirinfFolderAndVanishedFolder) {
  struct Case {
    bool folderExists;
  } cases[] = {{true}, {false}};
  for (const auto &c : cases) {
    Session s;
    fs::path remembered = c.folderExists ? s.work.path() : s.work / "gone";
    // dirinf is written before the first open, so the session reads it in place of creating it.
    common::WriteLines(s.program / "dirinf", {remembered.string()});
    s.dialogs.openFiles.push_back(std::nullopt);
    s.w->Open1Click();
    EXPECT_EQ(s.dialogs.openDirs.at(0), c.folderExists ? s.work.path() : s.program.path());
    EXPECT_EQ(s.dialogs.messages.size(), 1u) << "only array_max.inf, no error";
    EXPECT_TRUE(s.w->ws.Paths.CurrentFileName.empty());
  }
}

// The list shows the .ins files, then the .res files, then the current file's family. In that
// family x.ins and x.res appear a second time, next to x.lst.
TEST(OpenCommands, FileListPreviewAndDoubleClick) {
  Session s;
  fs::copy_file(s.work / "x.ins", s.work / "x.res");
  s.work.Write("x.lst", "listing\r\n");
  s.Open(s.work / "x.ins");
  s.w->RefleshFile();
  TForm13 &list = *s.windows->Form13;
  EXPECT_TRUE(list.isVisible());
  EXPECT_EQ(list.windowTitle().toStdString(), s.work.path().string());
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"badcell.ins", "norem.ins", "x.ins", "x.res",
                                                    "x.ins", "x.lst", "x.res"}));
  // Selecting row 5 (x.lst) only previews the file in Memo1; the trailing CRLF is not shown.
  list.StringGrid2->setCurrentCell(5, 0);
  EXPECT_EQ(list.Edit1->text().toStdString(), "x.lst");
  EXPECT_EQ(s.w->Memo1->toPlainText().toStdString(), "listing");
  EXPECT_EQ(s.w->ws.Paths.CurrentFileName, s.work / "x.ins") << "a preview opens nothing";

  s.dialogs.messages.clear();
  // Row 1 is norem.ins. A double click hides the list, and that file is then refused with its own
  // message while x.ins stays open.
  list.StringGrid2DblClick(1, 0);
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(s.dialogs.messages,
            std::vector<std::string>{"There is no TITL at the head of this file!!"});
  EXPECT_EQ(s.w->ws.Paths.CurrentFileName, s.work / "x.ins");
  list.StringGrid2DblClick(3, 0);
  EXPECT_EQ(s.w->ws.Paths.CurrentFileName, s.work / "x.res");
  EXPECT_EQ(s.w->ws.Doc.FileBuffer.front(), "TITL x in P2(1)/c");
}

// Empty lines, blank-led lines and REM lines before TITL are what SHELXL ignores: every open
// takes such a file, its TITL line first.
TEST(OpenCommands, EveryOpenTakesTheLinesSHELXLIgnoresBeforeTitl) {
  // Each of the four routes below must give a buffer with TITL first and the first REM line next.
  // The routes are the dialog, the backup reopen, the result reopen and the file list.
  Session s;
  const std::string x = testsupport::ReadAll(s.work / "x.ins");
  // The text before TITL is an empty line, a REM line and a line that starts with blanks, which
  // are the three kinds of line SHELXL ignores before TITL.
  s.work.Write("s.ins", "\r\nREM Solution 1\r\n  created by a program\r\n" + x);
  s.work.Write("s.res", "REM Solution 2\r\n" + x);
  auto opened = [&](const fs::path &file, const std::string &second) {
    EXPECT_EQ(s.w->ws.Paths.CurrentFileName, file);
    ASSERT_GE(s.w->ws.Doc.FileBuffer.size(), 2u);
    EXPECT_EQ(s.w->ws.Doc.FileBuffer[0], "TITL x in P2(1)/c");
    EXPECT_EQ(s.w->ws.Doc.FileBuffer[1], second);
    EXPECT_EQ(s.w->ws.AsymAtomCount, 2);
  };
  s.Open(s.work / "s.ins");
  opened(s.work / "s.ins", "REM Solution 1");
  EXPECT_EQ(s.w->ws.Doc.HeaderLines[2], " created by a program");
  // The count is zeroed so that seeing 2 again proves the backup reopen really read the file.
  s.w->ws.AsymAtomCount = 0;
  s.w->OpentheBackupthelastedition1Click();
  opened(s.work / "s.ins", "REM Solution 1");
  s.w->ReOpenthePreviousins1Click();
  opened(s.work / "s.res", "REM Solution 2");
  s.Open(s.work / "x.ins");
  s.w->RefleshFile();
  auto names = s.windows->Form13->Names();
  // The row is found by name rather than fixed, since the listing order depends on the folder's
  // content.
  auto row = std::find(names.begin(), names.end(), "s.ins") - names.begin();
  s.windows->Form13->StringGrid2DblClick(static_cast<int>(row), 0);
  opened(s.work / "s.ins", "REM Solution 1");
  EXPECT_EQ(s.dialogs.messages.size(), 1u) << "only the array_max.inf announcement";
}

// With no file open, both reopen commands do nothing and show no message.
TEST(OpenCommands, ResultAfterRefinementAndReOpen) {
  Session s;
  s.w->ReOpenthePreviousins1Click(); // nothing open yet: nothing happens
  s.w->OpentheBackupthelastedition1Click();
  EXPECT_TRUE(s.dialogs.messages.empty());

  s.Open(s.work / "x.ins");
  s.dialogs.messages.clear();
  // x.res does not exist yet, so the reopen reports it and keeps x.ins as the current file.
  s.w->ReOpenthePreviousins1Click(); // x.res is not there
  ASSERT_EQ(s.dialogs.messages.size(), 1u);
  EXPECT_NE(s.dialogs.messages[0].find("x.res"), std::string::npos);
  EXPECT_EQ(s.w->ws.Paths.CurrentFileName, s.work / "x.ins");

  std::string refined = testsupport::ReadAll(s.work / "x.ins");
  // Only the first line is replaced, up to its first CR. This leaves the atoms intact and gives
  // the reopened buffer a head that can be told apart.
  refined.replace(0, refined.find('\r'), "TITL refined");
  s.work.Write("x.res", refined);
  s.w->ReOpenthePreviousins1Click();
  EXPECT_EQ(s.w->ws.Paths.CurrentFileName, s.work / "x.res");
  ASSERT_FALSE(s.w->ws.Doc.FileBuffer.empty());
  EXPECT_EQ(s.w->ws.Doc.FileBuffer.front(), "TITL refined");
  auto refinedBuffer = s.w->ws.Doc.FileBuffer;

  // x.res is now the current file and has no TITL head. The backup reopen stops without a new
  // message, and the count stays at the one message left from earlier.
  s.work.Write("x.res", "REM no head\r\n"); // silent stop, nothing changes
  s.w->OpentheBackupthelastedition1Click();
  EXPECT_EQ(s.dialogs.messages.size(), 1u);
  EXPECT_EQ(s.w->ws.Doc.FileBuffer, refinedBuffer);
}

// Every real file either opens whole (name and trimmed buffer of that file) or is refused with
// a message and leaves the previous file's name and buffer.
TEST(RealFiles, OpenThroughTheDialog) {
  // The folder comes from the ORVA_FIXTURES variable or the shared fixtures folder; the test is
  // skipped when neither gives one.
  fs::path dir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real SHELX files (ORVA_FIXTURES)";
  std::vector<fs::path> files;
  for (const auto &e : fs::directory_iterator(dir)) {
    // The extension is lowered before it is compared, so .INS and .Res files are included too.
    std::string ext = common::LowerAscii(e.path().extension().string());
    if (e.is_regular_file() && (ext == ".ins" || ext == ".res"))
      files.push_back(e.path());
  }
  // Sorting fixes the order of the opens, since each refused file is checked against the file
  // accepted before it.
  std::sort(files.begin(), files.end());
  if (files.empty())
    GTEST_SKIP() << "no .ins or .res in " << dir;
  Session s;
  fs::create_directory(s.work / "real");
  int accepted = 0;
  // Each file is copied into the work folder first, so an accepted open writes dirinf for that
  // folder and not for the fixture folder.
  for (const auto &original : files) {
    fs::path copy = s.work / "real" / original.filename();
    fs::copy_file(original, copy);
    SCOPED_TRACE(copy.filename().string());
    auto name = s.w->ws.Paths.CurrentFileName;
    auto buffer = s.w->ws.Doc.FileBuffer;
    s.dialogs.messages.clear();
    s.Open(copy);
    // The buffer that is expected is built by the same loader, so an accepted open must hold
    // exactly what LoadFileBuffer gives for that file.
    auto lines = LoadFileBuffer(copy);
    if (s.w->ws.Paths.CurrentFileName == copy) {
      ++accepted;
      EXPECT_TRUE(HasTitlHead(lines));
      EXPECT_EQ(s.w->ws.Doc.FileBuffer, lines);
    } else {
      EXPECT_EQ(s.w->ws.Paths.CurrentFileName, name);
      EXPECT_EQ(s.w->ws.Doc.FileBuffer, buffer);
      ASSERT_FALSE(s.dialogs.messages.empty()) << "refused without a message";
      // A file whose TITL head the loader accepts may still be refused, but only for a reason
      // other than the missing TITL head.
      if (HasTitlHead(common::ReadLines(copy))) {
        EXPECT_NE(s.dialogs.messages.back(), NoTitl) << "SHELXL finds its TITL line";
      }
      // Refusals are printed so that a run lists which real files were turned away and why.
      std::cout << "refused " << copy.filename().string() << ": " << s.dialogs.messages.back()
                << "\n";
    }
  }
  // At least one real file must open, or the check above could pass by refusing everything.
  EXPECT_GT(accepted, 0);
}

// The executable's folder is used unless the current folder holds elems.inf; one tab-separated
// carbon row is enough.
TEST(ProgramFolder, CurrentFolderWhenItHoldsElemsInfElseTheExecutables) {
  testsupport::CurrentDirGuard keepCwd;
  TempDir here, exe;
  fs::current_path(here.path());
  EXPECT_EQ(ProgramFolder(exe.path()), exe.path());
  here.Write("elems.inf", "C\tC\tc\t12\t0.77\t0\r\n");
  // Both sides are made canonical because the current-path form of a temporary folder may spell it
  // differently.
  EXPECT_EQ(fs::canonical(ProgramFolder(exe.path())), fs::canonical(here.path()));
}
