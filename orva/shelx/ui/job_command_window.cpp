// The window "Shelxl-97 Job Control Commands" (Form5).
#include "orva/shelx/ui/job_command_window.h"

#include "common/number_text.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/job_commands.h"
#include "orva/view/ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace orva {

TForm5::TForm5(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Shelxl-97 Job Control Commands");
  QMenu *file = menuBar()->addMenu("File");
  file->addAction("Print", this, &TForm5::Print1Click);
  file->addAction("Exit", this, &TForm5::Exit2Click);
  auto *body = new QWidget(this);
  auto *grid = new QGridLayout(body);
  StringGrid1 = new QTableWidget(0, 1, body);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setFont(QFont("Courier New", 9));
  grid->addWidget(StringGrid1, 0, 0, 1, 6);
  Edit1 = new QLineEdit(body);
  Edit1->setFont(QFont("Courier New", 9));
  grid->addWidget(Edit1, 1, 0, 1, 4);
  Edit2 = new QLineEdit("0", body);
  Edit2->hide();
  Edit3 = new QLineEdit("0", body);
  Edit3->hide();
  Button1 = new QPushButton("Apply", body);
  Button1->setDefault(true);
  Button4 = new QPushButton("Delete", body);
  grid->addWidget(Button1, 1, 4);
  grid->addWidget(Button4, 1, 5);
  // Seven command buttons sit four per row: c = 0..3 fill row 2 and c = 4..6 fill row 3, in
  // columns 0..3, leaving columns 4 and 5 to the move arrows.
  const std::pair<QPushButton **, const char *> commands[] = {
      {&Button2, "ACTA"},      {&Button3, "BOND"},    {&Button6, "All Aniso"}, {&Button8, "SPEC"},
      {&Button9, "TEMP (dC)"}, {&Button5, "BOND $H"}, {&Button7, "CONF"}};
  int c = 0;
  for (auto [button, caption] : commands) {
    *button = new QPushButton(caption, body);
    grid->addWidget(*button, 2 + c / 4, c % 4);
    ++c;
  }
  SpinButton1Up = new QToolButton(body);
  SpinButton1Up->setArrowType(Qt::UpArrow);
  SpinButton1Down = new QToolButton(body);
  SpinButton1Down->setArrowType(Qt::DownArrow);
  grid->addWidget(SpinButton1Up, 2, 4);
  grid->addWidget(new QLabel("MoveUpward", body), 2, 5);
  grid->addWidget(SpinButton1Down, 3, 4);
  grid->addWidget(new QLabel("MoveDwonward", body), 3, 5);
  setCentralWidget(body);
  // A click and a change of current cell both select the row; the lambda drops the previous-cell
  // arguments of currentCellChanged.
  connect(StringGrid1, &QTableWidget::cellClicked, this, &TForm5::StringGrid1SelectCell);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { StringGrid1SelectCell(row, column); });
  connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
  connect(Edit1, &QLineEdit::returnPressed, this, &TForm5::Button1Click);
  connect(Button4, &QPushButton::clicked, this, &TForm5::Button4Click);
  connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm5::Button3Click);
  connect(Button6, &QPushButton::clicked, this, &TForm5::Button6Click);
  connect(Button8, &QPushButton::clicked, this, &TForm5::Button8Click);
  connect(Button9, &QPushButton::clicked, this, &TForm5::Button9Click);
  connect(Button5, &QPushButton::clicked, this, &TForm5::Button5Click);
  connect(Button7, &QPushButton::clicked, this, &TForm5::Button7Click);
  connect(SpinButton1Up, &QToolButton::clicked, this, &TForm5::SpinButton1UpClick);
  connect(SpinButton1Down, &QToolButton::clicked, this, &TForm5::SpinButton1DownClick);
  // Every ModelChanged reaches FollowModel, including those sent by this window through Changed.
  connect(&main_, &TForm1::ModelChanged, this, &TForm5::FollowModel);
  resize(620, 560);
}

void TForm5::FollowModel() {
  if (isVisible())
    Refollow();
}

void TForm5::Refollow() {
  const InsDocument &doc = main_.ws.Doc;
  // The row and the typed text are read before FillGrid, which leaves Edit1 and Edit2 alone.
  int r = SelectedRow();
  std::string typed = Edit1->text().toLatin1().toStdString();
  FillGrid();
  // The nearest row holding the selected line: lines inserted or removed before it move it.
  int found = -1;
  // The search runs outward from r, with r itself first. If the selected line sat at row 5 and a
  // command was inserted above it, d = 0 misses and d = 1 finds it at row 6. The break leaves only
  // the inner loop, and the outer condition stops the rest.
  for (int d = 0; found < 0 && d < doc.HeaderCount; ++d)
    for (int row : {r + d, r - d})
      if (row >= 0 && row < doc.HeaderCount && doc.HeaderLines[row] == selectedLine_) {
        found = row;
        break;
      }
  if (found < 0) {
    // When the line is gone, the old row number is clamped into the header: r = 9 with 7 lines
    // selects row 6, and an empty header selects row 0.
    Select(std::clamp(r, 0, std::max(0, doc.HeaderCount - 1)));
    return;
  }
  // Text typed but not yet applied differs from the selected line; Select overwrites Edit1, so the
  // typed text is put back.
  bool edited = typed != selectedLine_;
  Select(found);
  if (edited)
    Edit1->setText(QString::fromLatin1(typed.c_str()));
}

void TForm5::Changed() {
  main_.NotifyModelChanged();
}

void TForm5::FillGrid() {
  const InsDocument &doc = main_.ws.Doc;
  // Signals are blocked so that setRowCount and setItem do not fire currentCellChanged into Select
  // during the refill.
  QSignalBlocker block(StringGrid1);
  StringGrid1->setRowCount(doc.HeaderCount);
  // Rows beyond the size of HeaderLines get no item and show empty.
  for (int r = 0; r < doc.HeaderCount && r < static_cast<int>(doc.HeaderLines.size()); ++r)
    StringGrid1->setItem(r, 0, new QTableWidgetItem(common::ToQ(doc.HeaderLines[r])));
}

int TForm5::SelectedRow() const {
  int r = 0;
  // Text that does not parse gives row 0.
  return common::TryParseInt(Edit2->text().toStdString(), r) ? r : 0;
}

void TForm5::Select(int row) {
  Edit2->setText(QString::number(row));
  const InsDocument &doc = main_.ws.Doc;
  selectedLine_ = row >= 0 && row < doc.HeaderCount ? doc.HeaderLines[row] : "";
  Edit1->setText(common::ToQ(selectedLine_));
  // Signals are blocked so that setCurrentCell does not call back into Select.
  QSignalBlocker block(StringGrid1);
  if (row >= 0 && row < StringGrid1->rowCount())
    StringGrid1->setCurrentCell(row, 0);
}

void TForm5::StringGrid1SelectCell(int row, int) {
  if (row >= 0)
    Select(row);
}

void TForm5::Button1Click() {
  int r = SelectedRow();
  std::string text = Edit1->text().toLatin1().toStdString();
  // Only a refusal at row 0 gets a message; refusals at other rows return silently.
  if (!ReplaceJobLine(main_.ws.Doc, r, text)) {
    if (r == 0)
      main_.dialogs.Message("The first line must stay the TITL line!");
    return;
  }
  // selectedLine_ is set before Changed because the refollow that Changed triggers searches for
  // this line, which keeps the selection on row r.
  selectedLine_ = main_.ws.Doc.HeaderLines[r];
  Changed();
  // The grid shows the text as typed until the next refill.
  if (r < StringGrid1->rowCount())
    StringGrid1->setItem(r, 0, new QTableWidgetItem(Edit1->text()));
}

void TForm5::Button4Click() {
  int r = SelectedRow();
  InsDocument &doc = main_.ws.Doc;
  if (r < 1 || r >= doc.HeaderCount)
    return; // the TITL line stays
  RemoveHeaderLine(doc, r);
  FillGrid();
  // Deleting the last row moves the selection up: with 6 lines and row 5 deleted, 5 lines remain
  // and row 4 is selected.
  if (r > doc.HeaderCount - 1)
    r = doc.HeaderCount - 1;
  Select(r);
  Changed();
}

void TForm5::SpinButton1DownClick() {
  // MoveJobLine gives the line's new row, or a negative value when the line did not move.
  int moved = MoveJobLine(main_.ws.Doc, SelectedRow(), true);
  if (moved < 0)
    return;
  FillGrid();
  Select(moved);
  Changed();
}

void TForm5::SpinButton1UpClick() {
  int moved = MoveJobLine(main_.ws.Doc, SelectedRow(), false);
  if (moved < 0)
    return;
  FillGrid();
  Select(moved);
  Changed();
}

void TForm5::AddCommand() {
  int n = 0;
  // Edit3 must hold a positive number that names a command with a nonempty line; anything else
  // adds nothing.
  if (!common::TryParseInt(Edit3->text().toStdString(), n) || n <= 0)
    return;
  if (JobCommandLine(n).empty())
    return;
  // When Guarded returns false, the window neither refollows nor notifies the other windows.
  bool added = common::Guarded(main_.dialogs,
                               [&] { AddJobCommand(main_.ws.Doc, main_.ws.Limits.CmdMax, n); });
  if (!added)
    return;
  Refollow(); // the selection stays on its line, which may have moved down
  Changed();
}

void TForm5::RunCommand(int number) {
  // AddCommand reads the number from Edit3, which is put back to the idle 0 afterwards.
  Edit3->setText(QString::number(number));
  AddCommand();
  Edit3->setText("0");
}

// The numbers follow the caption order of the constructor's table, from 1 for "ACTA" up to 7 for
// "CONF".
void TForm5::Button2Click() {
  RunCommand(1);
}
void TForm5::Button3Click() {
  RunCommand(2);
}
void TForm5::Button6Click() {
  RunCommand(3);
}
void TForm5::Button8Click() {
  RunCommand(4);
}
void TForm5::Button9Click() {
  RunCommand(5);
}
void TForm5::Button5Click() {
  RunCommand(6);
}
void TForm5::Button7Click() {
  RunCommand(7);
}

void TForm5::Print1Click() {
  std::vector<std::string> lines;
  // The grid's texts are printed, not the document; a row without an item prints as an empty line.
  for (int r = 0; r < StringGrid1->rowCount(); ++r) {
    auto *item = StringGrid1->item(r, 0);
    lines.push_back(item ? item->text().toLatin1().toStdString() : "");
  }
  // The grid's font family is used at size 8.
  common::FontChoice font{StringGrid1->font().family().toStdString(), 8};
  main_.dialogs.Print(lines, font, false);
}

void TForm5::Exit2Click() {
  close();
}

void TForm5::closeEvent(QCloseEvent *e) {
  e->accept();
  // The close is accepted, and the main window's LS1 action, when present, is unchecked before the
  // molecule is redrawn.
  if (main_.LS1)
    main_.LS1->setChecked(false);
  main_.DrawMolecule();
  main_.DrawMolecule();
}

} // namespace orva
