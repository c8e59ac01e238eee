/*
 * Tests how a save name gets its extension from the dialog's filter. SaveTyping runs the real Qt
 * save dialog, types a name into it from a timer and accepts it. The second test calls
 * WithFilterExtension directly on chosen paths and filter strings.
 */
#include "common/dialogs.h"
#include "common/ui/qt_dialogs.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Types `name` into the save dialog once it is up and accepts it.
std::optional<fs::path> SaveTyping(const fs::path &folder, const QString &name,
                                   const std::string &filter) {
  QTimer timer;
  int tries = 0;
  // Polls every 20 ms for a visible QFileDialog. After 200 misses, about four seconds, it ends the
  // event loop with code 1 so the suite cannot hang.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QFileDialog *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
        dialog = d;
    if (!dialog) {
      if (++tries > 200) // never block the suite on a dialog that did not come up
        QApplication::exit(1);
      return;
    }
    // "fileNameEdit" is the object name of the name box in Qt's own file dialog; until it exists,
    // polling goes on.
    auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
    if (!edit)
      return;
    // The timer stops first so the name is typed and accepted exactly once.
    timer.stop();
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
  });
  timer.start(20);
  common::QtDialogs dialogs;
  return dialogs.SaveFile("Save", folder, "", filter);
}

} // namespace

TEST(SaveDialog, TypedNameWithoutExtensionTakesTheFilters) {
  testsupport::TempDir dir;
  auto path = SaveTyping(dir.path(), "table1", "Text files (*.txt);;All files (*)");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->filename(), "table1.txt");
  path = SaveTyping(dir.path(), "table2.tab", "Text files (*.txt);;All files (*)");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->filename(), "table2.tab");
}

// The first pattern's extension is added only when the name has none. An existing extension stays
// even if the filter does not list it. Wildcard, empty and "(*)" filters add nothing, and a dot in
// the folder name does not count as an extension.
TEST(SaveDialog, FilterExtensionRules) {
  struct Case {
    const char *chosen, *filter, *expected;
  } cases[] = {
      {"/d/table1", "Text files (*.txt)", "/d/table1.txt"},
      {"/d/x", "SHELX reflection files (*.hkl *.HKL)", "/d/x.hkl"},
      {"/d/x", "Instruction files (*.ins;*.res)", "/d/x.ins"},
      {"/d/x.res", "Instruction files (*.ins)", "/d/x.res"},
      {"/d/x", "All files (*)", "/d/x"},
      {"/d/x", "", "/d/x"},
      {"/d/x", "Odd (*.h?l)", "/d/x"},
      {"/d.dir/x", "Text files (*.txt)", "/d.dir/x.txt"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + " / " + c.filter);
    EXPECT_EQ(common::WithFilterExtension(c.chosen, c.filter), fs::path(c.expected));
  }
}
