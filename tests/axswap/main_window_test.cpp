// The main window and the matrix dialog, offscreen, driven through their menus.
#include "axswap/ui/main_window.h"
#include "axswap/ui/matrix_dialog.h"
#include "axswap/ui/reflection_table_model.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

using namespace axswap;
namespace fs = std::filesystem;

// Drives a full session through the menu actions: open a four-row file, swap axes twice, apply a
// matrix, count, and save.
TEST(AxswapWindow, OpenTransformCountAndSave) {
  testsupport::TempDir dir;
  testsupport::CurrentDirGuard cwd;
  fs::create_directories(dir / "start");
  // Rows 0 and 1 share the indices 1 2 3, and row 2 is their Friedel mate. Row 3 is the end line,
  // and the TITL line after it must survive the save. A field without a point, 12345, is read as
  // 123.45, as row 1 in the grid and in the saved file shows.
  dir.Write("data.hkl", "   1   2   3  123.45    1.23   1\n"
                        "   1   2   3   12345    1.00   2\n"
                        "  -1  -2  -3 -9.5233    0.50   1\n"
                        "   0   0   0    0.00    0.00   0\n"
                        "TITL kept\n");
  AxswapSession session(dir / "start");
  common::ScriptedDialogs dialogs;
  TForm1 form(session, dialogs);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Tool for HKLF Files (*.hkl for SHELXL)");

  ReflectionTableModel &model = *form.Model;
  // Before any file is open, the grid shows 100 blank rows.
  EXPECT_EQ(model.rowCount(), 100);
  EXPECT_EQ(model.CellText(0, 0), "");
  // Every command that needs reflections starts disabled.
  for (QAction *a : {form.Save1, form.bac1, form.Matrix1, form.CountFridelPairs1})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

  dialogs.openFiles = {dir / "data.hkl"};
  form.Open1->trigger();
  ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
  ASSERT_EQ(model.rowCount(), 4);
  // The sixth column stays empty until a count marks a row as rescanned.
  const char *row0[] = {"1", "2", "3", "123.45", "1.23", ""};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(model.CellText(0, c), row0[c]) << c;
  // The grid keeps every digit read, while the save at the end writes -9.52.
  EXPECT_EQ(model.CellText(2, 3), "-9.5233");
  EXPECT_EQ(model.data(model.index(1, 3)).toString(), "123.45");
  EXPECT_TRUE(form.CountFridelPairs1->isEnabled());

  // bac swaps h and k. The second trigger undoes it, so the matrix below starts from the indices
  // as read.
  form.bac1->trigger();
  EXPECT_EQ(model.CellText(0, 0), "2");
  EXPECT_EQ(model.CellText(0, 1), "1");
  form.bac1->trigger();

  // The matrix boxes: the top row on screen is A00 A10 A20.
  form.Matrix1->trigger();
  // The dialog opens on the unit matrix.
  TForm2 &m = *form.Form2;
  ASSERT_TRUE(m.isVisible());
  EXPECT_EQ(m.windowTitle(), "Define Transformation Matrix");
  EXPECT_EQ(m.A00->text(), "1");
  EXPECT_EQ(m.A10->text(), "0");
  // A00, A10 and A20 share the top row from left to right, and A01 and A02 lie below. The second
  // digit of a box name is its screen row.
  EXPECT_EQ(m.A00->y(), m.A10->y());
  EXPECT_LT(m.A00->x(), m.A10->x());
  EXPECT_LT(m.A10->x(), m.A20->x());
  EXPECT_LT(m.A00->y(), m.A01->y());
  EXPECT_LT(m.A01->y(), m.A02->y());
  // A box that is not a number makes OK report the conversion message. It keeps the dialog open
  // and the list unchanged.
  m.A11->setText("x");
  QTest::mouseClick(m.OK, Qt::LeftButton);
  EXPECT_TRUE(m.isVisible()) << "a box that is not a number keeps the dialog open";
  EXPECT_EQ(dialogs.messages.back(), "'x' is not a valid floating point value");
  // screen[r][c] follows the on-screen layout checked above. The rows below give h' = k, k' = h
  // and l' = -l, so 1 2 3 becomes 2 1 -3.
  QLineEdit *screen[3][3] = {{m.A00, m.A10, m.A20}, {m.A01, m.A11, m.A21}, {m.A02, m.A12, m.A22}};
  const char *values[3][3] = {{"0", "1", "0"}, {"1", "0", "0"}, {"0", "0", "-1"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      screen[r][c]->setText(values[r][c]);
  QTest::mouseClick(m.OK, Qt::LeftButton);
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(model.CellText(0, 0), "2");
  EXPECT_EQ(model.CellText(0, 1), "1");
  EXPECT_EQ(model.CellText(0, 2), "-3");

  // After the matrix, row 1 repeats row 0, which counts as one rescan. Row 2 is the negation of
  // row 0, which counts as one Friedel pair. The report file is written beside the data file.
  form.CountFridelPairs1->trigger();
  EXPECT_EQ(dialogs.messages.back(), "The number of observed Friedel pairs is 1.  The number of "
                                     "rescanned reflections is 1. ");
  EXPECT_EQ(model.CellText(1, 5), "Rescanned");
  EXPECT_EQ(model.CellText(0, 5), "");
  EXPECT_TRUE(fs::exists(dir / "Flack.orv"));

  // The save writes CRLF line ends, two decimals for the reals, the batch column as read, and the
  // trailing TITL line.
  dialogs.saveFiles = {dir / "dataX.hkl"};
  form.Save1->trigger();
  // The save dialog proposes the name with X added, in the data file's folder.
  EXPECT_EQ(dialogs.saveDefaults.back(), (dir / "dataX.hkl").string());
  EXPECT_EQ(testsupport::ReadAll(dir / "dataX.hkl"), "   2   1  -3  123.45    1.23   1\r\n"
                                                     "   2   1  -3  123.45    1.00   2\r\n"
                                                     "  -2  -1   3   -9.52    0.50   1\r\n"
                                                     "   0   0   0    0.00    0.00   0\r\n"
                                                     "TITL kept\r\n");
}

// A file that fails to read, and one holding only an end line, leave the form disabled on its
// blank 100-row grid.
TEST(AxswapWindow, AFailedOpenKeepsTheListAndSaveWaitsForReflections) {
  testsupport::TempDir dir;
  testsupport::CurrentDirGuard cwd;
  dir.Write("a.hkl", "   1   2   3  123.45    1.23\n   0   0   0    0.00    0.00\n");
  // The second line of bad.hkl has only indices, so reading its foSquared fails on empty text.
  dir.Write("bad.hkl",
            "   1   2   3  123.45    1.23\n   1   2   3\n   4   5   6    1.00    1.00\n");
  AxswapSession session(dir.path());
  common::ScriptedDialogs dialogs;
  TForm1 form(session, dialogs);
  EXPECT_FALSE(form.Save1->isEnabled());
  EXPECT_FALSE(form.bac1->isEnabled());

  dir.Write("end.hkl", "   0   0   0\n");
  dialogs.openFiles = {dir / "bad.hkl", dir / "end.hkl"};
  for (int i = 0; i < 2; ++i) {
    form.Open1->trigger();
    EXPECT_FALSE(form.Save1->isEnabled());
    EXPECT_FALSE(form.bac1->isEnabled());
    EXPECT_FALSE(form.CountFridelPairs1->isEnabled());
    EXPECT_EQ(form.Model->rowCount(), 100);
  }
  ASSERT_EQ(dialogs.messages.size(), 2u);
  // The first 39 characters are the conversion message and its line break; the rest names the line
  // and the file.
  EXPECT_EQ(dialogs.messages[0].substr(0, 39), "'' is not a valid floating point value\n");
  EXPECT_EQ(dialogs.messages[1], "\"end.hkl\" holds no reflection; nothing was loaded.");

  // a.hkl loads and bac swaps its axes. The next two opens fail, so the swapped two-row list must
  // stay, with h = 2 in row 0.
  dialogs.openFiles = {dir / "a.hkl", dir / "bad.hkl", dir / "end.hkl"};
  form.Open1->trigger();
  form.bac1->trigger();
  form.Open1->trigger();
  form.Open1->trigger();
  // Two messages came from the earlier failures and two from the failed opens here.
  EXPECT_EQ(dialogs.messages.size(), 4u);
  EXPECT_EQ(form.Model->rowCount(), 2);
  EXPECT_EQ(form.StringGrid1->model()->index(0, 0).data().toString(), "2");
  EXPECT_TRUE(form.Save1->isEnabled());
  EXPECT_TRUE(form.CountFridelPairs1->isEnabled());
}
