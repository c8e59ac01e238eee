// The distance list window "Interatomic Distances".
#include "orva/view/ui/distance_list_window.h"

#include "common/ui/qt_dialogs.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>

namespace orva {

void DistanceTableModel::SetRows(std::vector<DistanceEntry> rows) {
  // The reset pair around the swap makes attached views drop every old row and read the new ones.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int DistanceTableModel::rowCount(const QModelIndex &parent) const {
  // A flat table: no item has children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DistanceTableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : 5;
}

QVariant DistanceTableModel::data(const QModelIndex &index, int role) const {
  // Only the display role is answered, and a row past the end gives an empty value. Texts are
  // built from DistanceCell only when a view asks for a cell.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(rows_.size()))
    return {};
  return common::ToQ(DistanceCell(rows_[static_cast<size_t>(index.row())], index.column()));
}

TForm12::TForm12(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Interatomic Distances");
  Model = new DistanceTableModel(this);
  StringGrid1 = new QTableView(this);
  StringGrid1->setModel(Model);
  StringGrid1->horizontalHeader()->hide(); // no fixed rows or columns
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  setCentralWidget(StringGrid1);
  QMenu *file = menuBar()->addMenu("File");
  file->addAction("Exit", this, &TForm12::Exit1Click);
  resize(420, 520);
}

void TForm12::Refill(std::vector<DistanceEntry> rows) {
  Model->SetRows(std::move(rows));
}

void TForm12::Exit1Click() {
  hide();
  // Hiding is followed by redrawing the main picture. The closeEvent path below makes the same two
  // calls.
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm12::closeEvent(QCloseEvent *e) {
  // The close is accepted before the redraws, so the window closes whatever they do.
  e->accept();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

} // namespace orva
