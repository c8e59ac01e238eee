// Sumsheet's main window: the CIF opened last, and the commands that add CIFs to the table.
#pragma once
#include "common/dialogs.h"
#include "sumsheet/folder_memory.h"
#include "sumsheet/sumsheet_table.h"

#include <QMainWindow>

class QAction;
class QPlainTextEdit;

namespace sumsheet {

inline constexpr const char *kTitle = "Generate Crsytal Data Table from Multiple CIFs";
inline constexpr const char *kReleaseDate = "2025-06-01";

class TForm2;
class TForm3;

// Owns the table and the folder memory. The table window made in the constructor holds references
// to both, and the accessors hand out the same objects.
class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm1(common::Dialogs &dialogs, QWidget *parent = nullptr);

  SumsheetTable &Table() { return table_; }
  FolderMemory &Folders() { return folders_; }
  TForm2 *Form2() const { return form2_; }
  TForm3 *Form3() const { return form3_; }

  QPlainTextEdit *Memo1;
  QAction *Open1;
  QAction *Save1;
  QAction *Exit1;
  QAction *ShowTable1;

public slots:
  void Open1Click();
  void Exit1Click();
  void ShowTable1Click();

private:
  // A reference, so the Dialogs object must outlive the window, as it does in main, where it is
  // created first.
  common::Dialogs &dialogs_;
  SumsheetTable table_;
  FolderMemory folders_;
  TForm2 *form2_;
  TForm3 *form3_;
};

} // namespace sumsheet
