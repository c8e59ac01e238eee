// The window "Working Coordinates": a list of atom coordinates that the main window fills.
#pragma once
#include "orva/model/atom_list_stamp.h"

#include <QMainWindow>
#include <array>
#include <string>
#include <vector>

class QTableView;

namespace orva {

class TForm1;
class TextGridModel;

class TForm29 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm29(TForm1 &main, QWidget *parent = nullptr);
  // The rows below the headings "Label", "X", "Y", "Z".
  void Refill(std::vector<std::array<std::string, 4>> rows);
  const std::vector<std::array<std::string, 4>> &Rows() const { return rows_; }

  QTableView *StringGrid1 = nullptr;
  TextGridModel *Model = nullptr;

public slots:
  void Exit1Click();
  // The atom list changed: rows of atoms that may be gone are not shown on.
  void FollowAtomList();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
  std::vector<std::array<std::string, 4>> rows_;
  AtomListStamp filled_;
};

} // namespace orva
