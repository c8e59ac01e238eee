/*
 * Drives the Qt windows of the summary tool on scripted dialogs. Opening CIFs grows the table
 * window, double-clicking a label toggles its mark and Save writes the table. The paragraph
 * command writes crystal.txt beside the data and shows it. Each open goes through the main
 * window's Open action, with the scripted dialog supplying the path, and the start folder records
 * the last data folder in dirinfo.
 */
#include "common/dialogs.h"
#include "common/text_file.h"
#include "sumsheet/journal_paragraph.h"
#include "sumsheet/ui/main_window.h"
#include "sumsheet/ui/paragraph_window.h"
#include "sumsheet/ui/table_window.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace sumsheet;
namespace fs = std::filesystem;

namespace {

// Members are destroyed in reverse order: the windows go first, then the current folder is
// restored, and only then is the temporary folder removed.
struct Windows {
  testsupport::TempDir dir;
  testsupport::CurrentDirGuard cwd;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<TForm1> form1;
  Windows() {
    fs::create_directory(dir / "start");
    fs::create_directory(dir / "data");
    for (const char *f : {"cmpd1.cif", "current_shelxl.cif", "texsan1.cif"})
      fs::copy_file(testsupport::FixturePath(std::string("presslet/") + f), dir / "data" / f);
    // The start folder is the current folder when the main window is made, so the first Open
    // dialog starts there and dirinfo is written there.
    fs::current_path(dir / "start");
    form1 = std::make_unique<TForm1>(dialogs);
  }
  QAbstractItemModel *Grid() const { return form1->Form2()->StringGrid1->model(); }
  // Queues one path for the scripted open dialog and triggers the Open action.
  void Open(const std::string &name) {
    dialogs.openFiles = {dir / "data" / name};
    form1->Open1->trigger();
  }
};

} // namespace

TEST(SumsheetWindows, OpenCifsSaveTheTableAndWriteTheParagraph) {
  Windows w;
  TForm2 *f2 = w.form1->Form2();
  EXPECT_EQ(w.Grid()->rowCount(), 10);
  w.Open("cmpd1.cif");
  EXPECT_TRUE(f2->isVisible());
  EXPECT_EQ(w.dialogs.openDirs.at(0), w.dir / "start");
  EXPECT_EQ(common::ReadLines(w.dir / "start" / "dirinfo"),
            std::vector<std::string>{(w.dir / "data").string()});
  // The main window's memo shows the text of the last accepted file.
  EXPECT_TRUE(w.form1->Memo1->toPlainText().startsWith("data_cmpd1\n"));
  w.Open("current_shelxl.cif");
  w.Open("texsan1.cif");
  // The third dialog starts in the data folder recorded by the first choice.
  EXPECT_EQ(w.dialogs.openDirs.at(2), w.dir / "data");
  EXPECT_EQ(w.Grid()->rowCount(), 34);
  EXPECT_EQ(w.Grid()->columnCount(), 5);
  EXPECT_EQ(w.Grid()->index(0, 3).data().toString(), "current_shelxl.cif");
  EXPECT_EQ(w.Grid()->index(7, 2).data().toString(), "10.1234(5)");

  f2->Compact1->trigger();
  QTableView *view = f2->StringGrid1;
  const QModelIndex fw = w.Grid()->index(2, 1);
  // Events are processed first so the view is laid out and visualRect gives the row's place on
  // screen.
  QApplication::processEvents();
  view->setCurrentIndex(fw);
  const QPoint at = view->visualRect(fw).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  // The double-click on the fw label clears its Use mark, so Save writes 16 of the 17 compact
  // rows.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(w.Grid()->index(2, 0).data().toString(), "");
  const fs::path out = w.dir / "data" / "table.txt";
  w.dialogs.saveFiles = {out};
  f2->Save1->trigger();
  auto lines = common::ReadLines(out);
  ASSERT_EQ(lines.size(), 4u + 16u + 1u);
  EXPECT_EQ(lines[2], "\t\tcmpd1.cif\tcurrent_shelxl.cif\ttexsan1.cif");
  EXPECT_EQ(lines[5], "\tcrystal system\tmonoclinic\tcubic\torthorhombic");

  // The paragraph file goes into the data folder and ends in CRLF. It holds single bytes such as
  // \xC5, which the paragraph window shows as Å.
  f2->Tetrahedron1->trigger();
  const auto crystal = w.dir / "data" / "crystal.txt";
  ASSERT_TRUE(fs::exists(crystal));
  const std::string bytes = testsupport::ReadAll(crystal);
  EXPECT_EQ(bytes.substr(0, 21), "C2HOHg2, M=455.21, mo");
  EXPECT_NE(bytes.find("c=12.3456(6)\xC5, a=90.00\xB0, "), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(w.dialogs.messages, std::vector<std::string>{kParagraphSavedMessage});
  EXPECT_TRUE(w.form1->Form3()->isVisible());
  EXPECT_TRUE(w.form1->Form3()->Memo1->toPlainText().startsWith(QString::fromUtf8("C2HOHg2")));
  EXPECT_NE(w.form1->Form3()->Memo1->toPlainText().indexOf(QString::fromUtf8("c=12.3456(6)Å")), -1);
}

TEST(SumsheetWindows, ParagraphIsMadeWithAMuThatIsNoNumberAsWritten) {
  Windows w;
  w.form1->Form2()->Tetrahedron1Click(); // no CIF yet: nothing happens
  EXPECT_TRUE(w.dialogs.messages.empty());
  w.Open("current_shelxl.cif"); // has a formula but no mu
  w.Open("cmpd1.cif");
  // The paragraph comes from the first CIF opened, so the No Info mu of current_shelxl stands in
  // it as written.
  w.form1->Form2()->Tetrahedron1Click();
  EXPECT_EQ(w.dialogs.messages, std::vector<std::string>{kParagraphSavedMessage});
  const std::string bytes = testsupport::ReadAll(w.dir / "data" / "crystal.txt");
  EXPECT_NE(bytes.find(", m(Mo Ka)=No Info cm-1, "), std::string::npos) << bytes;
  EXPECT_TRUE(w.form1->Form3()->Memo1->toPlainText().contains("m(Mo Ka)=No Info cm-1"));
}

// Columns keep their width; every value can be read whole in its tooltip.
TEST(SumsheetWindows, EveryValueReadsWholeInItsTooltip) {
  Windows w;
  w.Open("cmpd1.cif");
  w.Open("current_shelxl.cif");
  QTableView *view = w.form1->Form2()->StringGrid1;
  int cut = 0;
  for (int r = 0; r < w.Grid()->rowCount(); ++r)
    for (int c = 1; c < w.Grid()->columnCount(); ++c) {
      const QModelIndex i = w.Grid()->index(r, c);
      const QString text = i.data().toString();
      if (text.isEmpty())
        continue;
      EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), text);
      // A cell counts as cut when its text needs more pixels than its column is wide.
      if (view->fontMetrics().horizontalAdvance(text) > view->columnWidth(c))
        ++cut;
    }
  EXPECT_GT(cut, 0); // the case that needs it is there
}

TEST(SumsheetWindows, AFileThatIsNoCifIsRefusedAndNamesShowAsTheyAre) {
  Windows w;
  w.Open("cmpd1.cif");
  w.dir.Write("data/x.hkl", "   1   2   3  100.00    1.00\n   0   0   0    0.00    0.00\n");
  w.Open("x.hkl");
  // The refusal is shown as a message, no column is added and the memo still shows cmpd1.
  EXPECT_EQ(w.dialogs.messages,
            std::vector<std::string>{
                "\"x.hkl\" holds no CIF data block (no data_ line): no column was added."});
  EXPECT_EQ(w.Grid()->columnCount(), 3);
  EXPECT_TRUE(w.form1->Memo1->toPlainText().startsWith("data_cmpd1\n"));

  // The name is given as UTF-8 bytes, and the header cell shows the same name decoded from UTF-8.
  const std::string name = "Pr\xC3\xBC"
                           "fung 1.cif";
  fs::copy_file(w.dir / "data" / "cmpd1.cif", w.dir / "data" / name);
  w.Open(name);
  EXPECT_EQ(w.Grid()->index(0, w.Grid()->columnCount() - 1).data().toString(),
            QString::fromUtf8(u8"Prüfung 1.cif"));
}
