// The window "Working Coordinates".
#include "orva/editing/ui/working_coordinates_window.h"

#include "orva/editing/ui/grid_view.h"
#include "orva/editing/ui/text_grid_model.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTableView>

namespace orva {

TForm29::TForm29(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Working Coordinates");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Row 0 holds the headings and grid row r shows rows_[r - 1]; with two stored rows, for example,
  // grid rows 1 and 2 show them.
  Model = new TextGridModel(
      4,
      [this](int r, int c) -> std::string {
        static const char *const head[4] = {"Label", "X", "Y", "Z"};
        if (r == 0)
          return head[c];
        // r <= rows_.size() keeps r - 1 inside rows_; rows past the data read as blank.
        return static_cast<size_t>(r) <= rows_.size() ? rows_[static_cast<size_t>(r - 1)][c] : "";
      },
      this);
  StringGrid1 = MakeGrid(this);
  StringGrid1->setModel(Model);
  setCentralWidget(StringGrid1);
  menuBar()->addMenu("File")->addAction("Exit", this, &TForm29::Exit1Click);
  // The grid starts with only the heading row.
  Model->Reset(1);
  connect(&main_, &TForm1::ModelChanged, this, &TForm29::FollowAtomList);
  resize(420, 520);
}

// The rows are taken by value and moved in; the model gets one row more than the data for the
// headings, and the stamp marks the workspace they belong to.
void TForm29::Refill(std::vector<std::array<std::string, 4>> rows) {
  rows_ = std::move(rows);
  Model->Reset(static_cast<int>(rows_.size()) + 1);
  filled_.Take(main_.ws);
}

void TForm29::FollowAtomList() {
  // On a workspace change the window is hidden and emptied to just the heading row, with a fresh
  // stamp.
  if (!filled_.Stale(main_.ws))
    return;
  hide();
  Refill({});
}

void TForm29::Exit1Click() {
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm29::closeEvent(QCloseEvent *e) {
  // The close box only hides and redraws, as Exit does.
  e->ignore();
  Exit1Click();
}

} // namespace orva
