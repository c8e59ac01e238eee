// The instruction editor "Edit and Save *.ins file": the open file line by line, edited and
// written back with its ".bak" copy.
#pragma once
#include "orva/shelx/ins_editor.h"
#include <QAbstractTableModel>
#include <QMainWindow>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;
class QAction;

namespace orva {

class TForm1;

// The grid's rows: one line of the file each, shown as its bytes.
class EditorLinesModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  std::vector<std::string> &Lines() { return lines_; }
  const std::vector<std::string> &Lines() const { return lines_; }
  // Call after the lines were changed.
  void Reset();
  void RowChanged(int r);
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;

private:
  std::vector<std::string> lines_;
};

class TForm6 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm6(TForm1 &main, QWidget *parent = nullptr);
  // Fills the grid with the file's lines, names the file to write and selects the row after
  // the last L.S./CGLS line.
  void Load(std::vector<std::string> lines, const std::filesystem::path &fileName);
  const std::vector<std::string> &Lines() const { return Model->Lines(); }

  QTableView *StringGrid1 = nullptr;
  EditorLinesModel *Model = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
  QSpinBox *SpinEdit1 = nullptr;
  QPushButton *Button1 = nullptr, *Button10 = nullptr, *Button4 = nullptr;
  // The keyword buttons "ACTA", "BOND", "All Aniso", "SPEC", "TEMP (dC)", "BOND $H", "CONF".
  QPushButton *Button2 = nullptr, *Button3 = nullptr, *Button6 = nullptr, *Button8 = nullptr,
              *Button9 = nullptr, *Button5 = nullptr, *Button7 = nullptr;
  QToolButton *SpinButton1Up = nullptr, *SpinButton1Down = nullptr;
  QAction *Exit2 = nullptr, *Exit3 = nullptr; // "SaveIns", "Exit"

public slots:
  void StringGrid1SelectCell(int row);
  void SpinEdit1Change();
  void SpinButton1UpClick();
  void SpinButton1DownClick();
  void Button1Click();
  void Button10Click();
  void Button4Click();
  void Button2Click();
  void Button3Click();
  void Button6Click();
  void Button8Click();
  void Button9Click();
  void Button5Click();
  void Button7Click();
  void Exit2Click();
  void Exit3Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void InsertKeyword(int k);
  // The selector's range follows the row count; a clamped selection shows its own row.
  void SyncRange();
  void SelectGridRow(int row);
  void Leave();
  TForm1 &main_;
  EditorStyle style_; // line ends of the file read
};

} // namespace orva
