/*
 * Runs the Presslet windows against scripted dialogs. TForm1 opens a CIF and shows its lines,
 * TForm2 shows the session's output rows with a "Use" mark column and menus for presets, CIF
 * types, options and saving, and TForm3 is the about window. The tests cover opening, cancelling
 * and failing an open, marking rows by double click, saving, the notes on loops without values,
 * column layout, file-name titles and the scroll position after a new open.
 */
#include "common/dialogs.h"
#include "common/text_file.h"
#include "common/ui/qt_dialogs.h"
#include "presslet/ui/about_window.h"
#include "presslet/ui/main_window.h"
#include "presslet/ui/output_window.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace presslet;
namespace fs = std::filesystem;

namespace {

// Declared order matters: dir and dialogs must exist before form1, which is built from them.
struct Windows {
  testsupport::TempDir dir;
  common::ScriptedDialogs dialogs;
  fs::path cif;
  // The temporary folder is the start folder, and program is the folder for the letter list.
  TForm1 form1{dialogs, dir.path(), dir / "program"};
  Windows() {
    fs::create_directory(dir / "data");
    fs::create_directory(dir / "program");
    cif = dir / "data" / "cmpd1.cif";
    fs::copy_file(testsupport::FixturePath("presslet/cmpd1.cif"), cif);
  }
  QAbstractItemModel *Grid() const { return form1.Form2()->StringGrid1->model(); }
  // Column 0 of the output grid holds the mark, "Use" or empty.
  QString Mark(int row) const { return Grid()->index(row, 0).data().toString(); }
  // Scrolls the row into view and lets layout run so its cell has a valid rectangle, then sends a
  // click and a double click on column 1 as a real mouse would.
  void DoubleClick(int row) {
    QTableView *view = form1.Form2()->StringGrid1;
    const QModelIndex i = view->model()->index(row, 1);
    view->scrollTo(i);
    QApplication::processEvents();
    view->setCurrentIndex(i);
    ASSERT_TRUE(view->visualRect(i).isValid());
    const QPoint at = view->visualRect(i).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  }
};

} // namespace

TEST(PressletWindows, OpenChooseRowsAndSave) {
  Windows w;
  // Each Open1Click takes the next entry of openFiles; once the list is used up the dialog counts
  // as cancelled.
  w.dialogs.openFiles = {w.cif};
  w.form1.show();
  w.form1.Open1Click();
  TForm2 *f2 = w.form1.Form2();
  EXPECT_TRUE(f2->isVisible());
  EXPECT_EQ(w.form1.StringGrid1->model()->rowCount(),
            static_cast<int>(common::ReadLines(w.cif).size()) + 1);
  EXPECT_EQ(w.form1.StringGrid1->model()->index(1, 1).data().toString(), "data_cmpd1");
  EXPECT_EQ(w.Grid()->rowCount(), static_cast<int>(w.form1.Session().Rows().size()));
  EXPECT_EQ(w.Grid()->index(3, 1).data().toString(), "formula");
  EXPECT_EQ(w.Grid()->index(3, 2).data().toString(), "C2 H O Hg2");
  EXPECT_TRUE(fs::exists(w.dir / "program" / "test"));
  EXPECT_FALSE(fs::exists(w.dir / "data" / "test"));

  f2->Compact1->trigger();
  EXPECT_TRUE(f2->Compact1->isChecked());
  EXPECT_FALSE(f2->Detailed1->isChecked());
  EXPECT_EQ(w.Mark(5), ""); // colour
  EXPECT_EQ(w.Mark(7), "Use");
  // A double click toggles the row's mark, turning row 40 off and row 5 on.
  w.DoubleClick(40);
  EXPECT_EQ(w.Mark(40), "");
  w.DoubleClick(5);
  EXPECT_EQ(w.Mark(5), "Use");

  // The type already checked changes nothing; another one rebuilds with fresh marks.
  f2->fromShelxl1->trigger();
  EXPECT_TRUE(f2->fromShelxl1->isChecked());
  EXPECT_EQ(w.Mark(40), "");
  f2->fromTeXsan1->trigger();
  EXPECT_TRUE(f2->fromTeXsan1->isChecked());
  EXPECT_FALSE(f2->fromShelxl1->isChecked());
  EXPECT_TRUE(f2->Detailed1->isChecked());
  // The new type rebuilds the tables, which puts back the Detailed preset and row 40's mark.
  EXPECT_EQ(w.Mark(40), "Use");
  f2->fromShelxl1->trigger();

  f2->OmitfromDistancesAnglesetc1->trigger();
  // This option starts checked, so triggering it once clears it and lets the hydrogen bond lines
  // into the tables.
  EXPECT_FALSE(f2->OmitfromDistancesAnglesetc1->isChecked());
  f2->Compact1Click();
  const fs::path out = w.dir / "data" / "tables.sup";
  w.dialogs.saveFiles = {out};
  f2->SaveAsFile1->trigger();
  ASSERT_EQ(w.dialogs.saveDefaults.size(), 1u);
  // The save dialog is offered cmpd1.sup beside the CIF, even though another name is saved.
  EXPECT_EQ(fs::path(w.dialogs.saveDefaults[0]), w.dir / "data" / "cmpd1.sup");
  auto lines = common::ReadLines(out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "\tformula\tC2 H O Hg2");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tC1-O1a\t1.234(3)\tC1-H1\t0.9500"),
            lines.end());
  // F(000) is left out under Compact, and no message was shown along the way.
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "\tF(000)\t808"), lines.end());
  EXPECT_TRUE(w.dialogs.messages.empty());

  f2->Exit1->trigger();
  EXPECT_FALSE(f2->isVisible());
  w.form1.Help1->trigger();
  EXPECT_TRUE(w.form1.Form3()->isVisible());
  EXPECT_EQ(w.form1.Form3()->windowTitle(), "About Presslet Ver. 1.0");
}

TEST(PressletWindows, CancelledOpenRebuildsAndResetsAndABadFileIsReported) {
  Windows w;
  w.dialogs.openFiles = {w.cif};
  w.form1.Open1Click();
  TForm2 *f2 = w.form1.Form2();
  f2->SOFsInXYZUs1->trigger();
  EXPECT_TRUE(f2->SOFsInXYZUs1->isChecked());
  w.DoubleClick(40);
  EXPECT_EQ(w.Mark(40), "");
  w.form1.Open1Click(); // cancelled
  // The cancelled open began in the CIF's location and still rebuilt with fresh options and marks.
  EXPECT_EQ(w.dialogs.openDirs.back(), w.cif);
  EXPECT_FALSE(f2->SOFsInXYZUs1->isChecked());
  EXPECT_EQ(w.Mark(40), "Use");
  const int rows = w.Grid()->rowCount();

  w.dialogs.openFiles = {w.dir / "data" / "missing.cif"};
  w.form1.Open1Click();
  // The missing file gives exactly one message, and the session keeps its old file and rows.
  ASSERT_EQ(w.dialogs.messages.size(), 1u);
  EXPECT_EQ(w.form1.Session().FullName(), w.cif);
  EXPECT_EQ(w.Grid()->rowCount(), rows);
}

TEST(PressletWindows, OutputWindowSaysWhyALoopGaveNoTable) {
  Windows w;
  const fs::path averaged = w.dir / "data" / "averaged.cif";
  fs::copy_file(testsupport::FixturePath("presslet/averaged_geometry.cif"), averaged);
  w.dialogs.openFiles = {averaged};
  w.form1.show();
  w.form1.Open1Click();
  TForm2 *f2 = w.form1.Form2();
  EXPECT_TRUE(f2->NotesLabel->isVisible());
  // The fixture's loops lack value columns, so the notes label appears and names each missing
  // column.
  EXPECT_TRUE(f2->NotesLabel->text().contains(
      "No distances listed: the bond loop has no _geom_bond_distance column."));
  EXPECT_TRUE(f2->NotesLabel->text().contains("_geom_torsion column"));
  // A CIF whose loops all have their values shows no note.
  w.dialogs.openFiles = {w.cif};
  w.form1.Open1Click();
  // Opening a CIF whose loops all have values empties the label and hides it.
  EXPECT_TRUE(f2->NotesLabel->text().isEmpty());
  EXPECT_FALSE(f2->NotesLabel->isVisible());
}

// Every TAB-separated field stands in a cell of its own, wide enough for it, so no value
// runs into the next or stands under another heading; the saved rows stay as they were.
TEST(PressletWindows, EveryFieldInAColumnOfItsOwn) {
  Windows w;
  w.dialogs.openFiles = {w.cif};
  w.form1.Open1Click();
  QTableView *view = w.form1.Form2()->StringGrid1;
  const auto &rows = w.form1.Session().Rows();
  int widest = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    QStringList fields = common::ToQ(rows[r].text).split('\t');
    // Each row text starts with a TAB, which gives an empty first field that is not shown.
    if (fields.size() > 1 && fields.front().isEmpty())
      fields.removeFirst();
    widest = std::max(widest, static_cast<int>(fields.size()));
    // Rows with no text are skipped, but they still count toward the widest row above.
    if (fields.size() == 1 && fields.front().isEmpty())
      continue;
    SCOPED_TRACE("row " + std::to_string(r) + ": " + rows[r].text);
    for (int f = 0; f < fields.size(); ++f) {
      // Fields start at column 1 because column 0 holds the mark.
      EXPECT_EQ(w.Grid()->index(static_cast<int>(r), f + 1).data().toString(), fields[f]);
      // A field has its column's room, or, as a row's last, the columns to its right.
      int room = 0;
      // A row's last field may span the remaining columns, so its room is the sum of their widths.
      const int span = view->columnSpan(static_cast<int>(r), f + 1);
      for (int c = f + 1; c < f + 1 + span; ++c)
        room += view->columnWidth(c);
      EXPECT_LE(view->fontMetrics().horizontalAdvance(fields[f]), room);
    }
  }
  // The grid has the mark column plus as many columns as the widest row has fields.
  EXPECT_EQ(w.Grid()->columnCount(), 1 + widest);
  EXPECT_GT(widest, 4);
  EXPECT_EQ(w.Mark(3), "Use");
  const auto bond = std::find_if(rows.begin(), rows.end(), [](const OutputRow &row) {
    return row.text.rfind("\tC1-O1a\t1.234(3)\t", 0) == 0;
  });
  ASSERT_NE(bond, rows.end());
  const int b = static_cast<int>(bond - rows.begin());
  EXPECT_EQ(w.Grid()->index(b, 1).data().toString(), "C1-O1a");
  EXPECT_EQ(w.Grid()->index(b, 2).data().toString(), "1.234(3)");
}

TEST(PressletWindows, TitlesNameTheFileAsFileNamesShow) {
  Windows w;
  const fs::path named = w.dir / "data" / u8"Prüfung 1.cif";
  fs::copy_file(w.cif, named);
  w.dialogs.openFiles = {named};
  w.form1.Open1Click();
  // The file name appears as shown on disk, non-ASCII letters and blank included.
  EXPECT_EQ(w.Grid()->index(1, 1).data().toString(),
            QString::fromUtf8(u8"Table 1.  Crystal and Experimental Data for \"Prüfung 1.cif\""));
}

TEST(PressletWindows, AFileWithoutADataBlockMakesNoTables) {
  Windows w;
  w.dialogs.openFiles = {w.cif};
  w.form1.Open1Click();
  const int rows = w.Grid()->rowCount();
  // An HKL file has no data_ line, so the open is refused.
  w.dir.Write("data/x.hkl", "   1   2   3  100.00    1.00\n   0   0   0    0.00    0.00\n");
  w.dialogs.openFiles = {w.dir / "data" / "x.hkl"};
  w.form1.Open1Click();
  ASSERT_EQ(w.dialogs.messages.size(), 1u);
  // The one message names the file and gives the reason, while the earlier CIF and its tables stay
  // in place.
  EXPECT_EQ(w.dialogs.messages[0],
            "\"x.hkl\" holds no CIF data block (no data_ line): no tables were made from it.");
  EXPECT_EQ(w.form1.Session().FullName(), w.cif);
  EXPECT_EQ(w.Grid()->rowCount(), rows);
  EXPECT_EQ(w.Grid()->index(3, 2).data().toString(), "C2 H O Hg2");
}

TEST(PressletWindows, ANewOpenShowsTheFirstTableFromTheTop) {
  Windows w;
  w.form1.show();
  // Two entries feed the two opens below.
  w.dialogs.openFiles = {w.cif, w.cif};
  w.form1.Open1Click();
  QTableView *view = w.form1.Form2()->StringGrid1;
  w.form1.Form2()->resize(400, 200);
  QApplication::processEvents();
  view->scrollToBottom();
  QApplication::processEvents();
  // The window is shrunk so the table can scroll, and it is scrolled to the bottom before the
  // second open.
  ASSERT_GT(view->verticalScrollBar()->value(), 0);
  w.form1.Open1Click();
  QApplication::processEvents();
  EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}
