// The CIF editor: the publication CIF being built (left) and the file read last (right).
#pragma once
#include "orva/cif/cif_sheet.h"

#include <QAbstractTableModel>
#include <QMainWindow>

class QTableView;
class QAction;

namespace orva {

class TForm1;
class TForm36;

// A sheet shown as two columns: the mark and the line.
class CifSheetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit CifSheetModel(CifSheet &sheet, QObject *parent = nullptr);
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  // Call around any change of the sheet.
  void Reset();
  void RowChanged(int row);

private:
  CifSheet &sheet_;
};

class TForm10 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm10(TForm1 &main, QWidget *parent = nullptr);
  static const char *const kMergeAgainQuestion;

  CifPaths Paths;
  CifSheet Left, Right; // StringGrid1 and StringGrid2
  CifTokens Tokens;
  int sg1line = 0; // the row selected last in the left grid
  TForm36 *Form36 = nullptr;

  QTableView *StringGrid1 = nullptr, *StringGrid2 = nullptr;
  QAction *SelectFile1 = nullptr, *ImportShelxl97CIF1 = nullptr, *Readrigakucifod1 = nullptr,
          *SaveFile1 = nullptr, *PrintLeft1 = nullptr, *PrintRight1 = nullptr, *Exit1 = nullptr,
          *Instruction1 = nullptr, *EditLine1 = nullptr;

  // The steps; each returns false when it stopped with its message.
  bool ReadTemplateCIFClick();
  bool ReadShelxlCIFClick();
  bool ReadRigakuCifOdClick();
  bool SaveCIFAutoClick();
  void Decode(const std::string &line);
  // Empties the mark column of both grids from row 1 on (a new file was opened).
  void ClearMarks();
  // Form36 "Update": the edited text into row sg1line.
  void UpdateSelectedLine(const std::string &text);
  void SheetsChanged();

public slots:
  void SelectFile1Click();
  void ImportShelxl97CIF1Click();
  void Readrigakucifod1Click();
  void SaveFile1Click();
  void PrintLeft1Click();
  void PrintRight1Click();
  void Exit1Click();
  void Instruction1Click();
  void EditLine1Click();
  void StringGrid1SelectCell(int row);
  void StringGrid1DblClick();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void Print(const CifSheet &sheet);
  std::string BaseName() const;
  TForm1 &main_;
  // Merging twice into one template load would give every SHELXL name twice.
  bool mergedSinceTemplate_ = false;
  common::LineEnd lineEnd_ = common::LineEnd::CrLf; // those of the SHELXL CIF merged last
  CifSheetModel *leftModel_ = nullptr, *rightModel_ = nullptr;
};

} // namespace orva
