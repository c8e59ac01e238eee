// The OMIT window (Form7) and the split-atom window (Form8) over the SHELXL listing.
#include "orva/shelx/ui/listing_windows.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "common/ui/qt_dialogs.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace orva {
namespace {

// Builds a one-row, two-column read-only grid whose header labels act as the fixed row; callers
// set the real row count.
QTableWidget *Grid(QWidget *parent, const QStringList &titles) {
  auto *g = new QTableWidget(1, 2, parent);
  g->setHorizontalHeaderLabels(titles); // the fixed row
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(20);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setFont(QFont("Courier New", 9));
  return g;
}

// A cell without an item reads as an empty string.
std::string CellText(QTableWidget *g, int row, int column) {
  auto *item = g->item(row, column);
  return item ? item->text().toLatin1().toStdString() : "";
}

// Field text is converted to Latin-1 and trimmed with TrimControl.
std::string Text(QLineEdit *e) {
  return common::TrimControl(e->text().toLatin1().toStdString());
}

} // namespace

// Grid rows are the Part's rows 1.. (row 0 is the header of the table widget), so row r of
// the widget is row r + 1 of the list.

TForm7::TForm7(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Checking Disagreeable Reflections to be Removed using OMIT Card");
  QMenu *file = menuBar()->addMenu("File");
  file->addAction("Exit", this, &TForm7::Exit3Click);
  auto *body = new QWidget(this);
  auto *grid = new QGridLayout(body);
  StringGrid1 = Grid(body, {"", ""});
  StringGrid1->setColumnWidth(0, 640);
  StringGrid1->setColumnWidth(1, 60);
  grid->addWidget(StringGrid1, 0, 0, 1, 7);
  grid->addWidget(new QLabel("HKL", body), 1, 0);
  Edit1 = new QLineEdit(body);
  Edit2 = new QLineEdit(body);
  Edit3 = new QLineEdit(body);
  grid->addWidget(Edit1, 1, 1);
  grid->addWidget(Edit2, 1, 2);
  grid->addWidget(Edit3, 1, 3);
  grid->addWidget(new QLabel("Resolution(A)", body), 1, 4);
  Edit4 = new QLineEdit(body);
  grid->addWidget(Edit4, 1, 5);
  SpinEdit1 = new QSpinBox(body);
  // The hidden selector holds the selected row in list numbering, which is widget row + 1; 0 means
  // nothing has been chosen yet.
  SpinEdit1->setRange(0, 1 << 30);
  SpinEdit1->hide();
  Button1 = new QPushButton("Add This for OMIT", body);
  grid->addWidget(Button1, 1, 6);
  setCentralWidget(body);
  // Both signals pass the widget row plus one, so the handler works in list numbering. A cleared
  // current cell gives -1 + 1 = 0, which the handler ignores.
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { StringGrid1SelectCell(row + 1, column); });
  connect(StringGrid1, &QTableWidget::cellClicked, this,
          [this](int row, int column) { StringGrid1SelectCell(row + 1, column); });
  connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
  resize(780, 460);
}

void TForm7::Fill(const DisagreeableSection &section) {
  // Signals are blocked so the refill does not run the selection handler.
  QSignalBlocker block(StringGrid1);
  // firstReflectionRow_ is kept in list numbering, since Button1Click compares it with the
  // selected row.
  firstReflectionRow_ = section.FirstReflectionRow;
  if (section.Rows.empty()) {
    StringGrid1->setRowCount(0); // the heading row alone
    StringGrid1->setHorizontalHeaderLabels({"", ""});
    return;
  }
  // Rows[0] becomes the header label and Rows[1..] become the widget rows. A section of 5 rows
  // gives a heading and 4 widget rows, with Rows[3] landing in widget row 2.
  StringGrid1->setHorizontalHeaderLabels({common::ToQ(section.Rows[0]), ""});
  StringGrid1->setRowCount(static_cast<int>(section.Rows.size()) - 1);
  for (size_t r = 1; r < section.Rows.size(); ++r) {
    StringGrid1->setItem(static_cast<int>(r) - 1, 0,
                         new QTableWidgetItem(common::ToQ(section.Rows[r])));
    // Column 1 starts blank for each row; it later shows "Used" for rows added as OMIT.
    StringGrid1->setItem(static_cast<int>(r) - 1, 1, new QTableWidgetItem(""));
  }
}

void TForm7::ClearMarks() {
  for (int r = 0; r < StringGrid1->rowCount(); ++r)
    StringGrid1->setItem(r, 1, new QTableWidgetItem(""));
}

void TForm7::StringGrid1SelectCell(int row, int) {
  // Rows below 1 are the heading or a cleared selection and change nothing.
  if (row < 1)
    return;
  SpinEdit1->setValue(row);
  // ReflectionRowFields splits the line into H, K, L and resolution, which fill the four fields.
  ReflectionFields f = ReflectionRowFields(CellText(StringGrid1, row - 1, 0));
  Edit1->setText(common::ToQ(f.H));
  Edit2->setText(common::ToQ(f.K));
  Edit3->setText(common::ToQ(f.L));
  Edit4->setText(common::ToQ(f.Resolution));
}

void TForm7::Button1Click() {
  int row = SpinEdit1->value();
  // Only reflection rows: the heading, notes and column titles give no OMIT.
  if (firstReflectionRow_ < 1 || row < firstReflectionRow_ || row > StringGrid1->rowCount() ||
      !IsReflectionLine(CellText(StringGrid1, row - 1, 0)))
    return;
  // AddOMIT gets the trimmed H, K and L, and the row is marked "Used" only when it reports
  // success.
  if (main_.AddOMIT(Text(Edit1), Text(Edit2), Text(Edit3)))
    StringGrid1->setItem(row - 1, 1, new QTableWidgetItem("Used"));
}

void TForm7::Exit3Click() {
  close();
}

void TForm7::closeEvent(QCloseEvent *e) {
  e->accept();
  // Closing is accepted and the molecule is redrawn.
  main_.DrawMolecule();
  main_.DrawMolecule();
}

TForm8::TForm8(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Find and Locate Disordered Atoms from the *.lst File");
  QMenu *file = menuBar()->addMenu("File");
  file->addAction("Exit", this, &TForm8::Exit3Click);
  auto *body = new QWidget(this);
  auto *grid = new QGridLayout(body);
  StringGrid1 = Grid(body, {"", ""});
  // Column 0 holds the "Added" mark and column 1 the proposal text, the reverse of the OMIT grid.
  StringGrid1->setColumnWidth(0, 60);
  StringGrid1->setColumnWidth(1, 520);
  grid->addWidget(StringGrid1, 0, 0, 1, 6);
  grid->addWidget(new QLabel("Split ", body), 1, 0);
  Edit1 = new QLineEdit(body);
  grid->addWidget(Edit1, 1, 1);
  grid->addWidget(new QLabel("into", body), 1, 2);
  Edit2 = new QLineEdit(body);
  grid->addWidget(Edit2, 1, 3);
  grid->addWidget(new QLabel("and", body), 1, 4);
  Edit3 = new QLineEdit(body);
  grid->addWidget(Edit3, 1, 5);
  QLineEdit **coords[6] = {&Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9};
  for (int c = 0; c < 6; ++c) {
    *coords[c] = new QLineEdit(body);
    (*coords[c])->setReadOnly(true);
    // Six read-only coordinate fields sit in two rows of three, at columns 1, 3 and 5, under the
    // fields for the atom and its two new names.
    grid->addWidget(*coords[c], 2 + c / 3, 1 + 2 * (c % 3));
  }
  // This hidden field holds the selected row in list numbering; "0" means none, which Button1Click
  // rejects.
  Edit10 = new QLineEdit("0", body);
  Edit10->hide();
  Button1 = new QPushButton("Add these atoms to the List of  Coordinates", body);
  grid->addWidget(Button1, 4, 0, 1, 6);
  setCentralWidget(body);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { StringGrid1SelectCell(row + 1, column); });
  connect(StringGrid1, &QTableWidget::cellClicked, this,
          [this](int row, int column) { StringGrid1SelectCell(row + 1, column); });
  connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
  resize(660, 420);
}

void TForm8::Fill(const std::vector<std::string> &proposals, bool found) {
  QSignalBlocker block(StringGrid1);
  // When nothing was found, the row count stays and only the proposal texts are blanked, so the
  // marks in column 0 remain.
  if (!found) {
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
      StringGrid1->setItem(r, 1, new QTableWidgetItem(""));
    return;
  }
  // A new fill replaces every row and blanks column 0, so earlier "Added" marks are lost.
  StringGrid1->setRowCount(static_cast<int>(proposals.size()));
  for (size_t r = 0; r < proposals.size(); ++r) {
    StringGrid1->setItem(static_cast<int>(r), 0, new QTableWidgetItem(""));
    StringGrid1->setItem(static_cast<int>(r), 1, new QTableWidgetItem(common::ToQ(proposals[r])));
  }
}

void TForm8::ClearMarks() {
  for (int r = 0; r < StringGrid1->rowCount(); ++r)
    StringGrid1->setItem(r, 0, new QTableWidgetItem(""));
}

void TForm8::StringGrid1SelectCell(int row, int) {
  if (row < 1)
    return;
  Edit10->setText(QString::number(row));
  // SplitProposalFields splits the selected proposal into the atom label, the two new names and
  // six coordinate texts.
  SplitProposal p = SplitProposalFields(CellText(StringGrid1, row - 1, 1));
  Edit1->setText(common::ToQ(p.Label));
  Edit2->setText(common::ToQ(p.NameA));
  Edit3->setText(common::ToQ(p.NameB));
  QLineEdit *coords[6] = {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
  for (int c = 0; c < 6; ++c)
    coords[c]->setText(common::ToQ(p.Coordinates[static_cast<size_t>(c)]));
}

void TForm8::Button1Click() {
  // The window is hidden first, so each click hides it even when the checks below add nothing.
  hide();
  int row = 0;
  if (!common::TryParseInt(Text(Edit10), row) || row < 1 || row > StringGrid1->rowCount())
    return;
  if (CellText(StringGrid1, row - 1, 0) == "Added")
    return; // one row adds its atoms once
  std::array<std::string, 6> coords;
  QLineEdit *edits[6] = {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
  for (size_t c = 0; c < 6; ++c)
    coords[c] = Text(edits[c]);
  // The atoms are added from the field texts as shown, not reparsed from the grid row, and the row
  // is marked "Added" only on success.
  if (main_.AddSplitAtoms(Text(Edit1), Text(Edit2), Text(Edit3), coords))
    StringGrid1->setItem(row - 1, 0, new QTableWidgetItem("Added"));
}

void TForm8::Exit3Click() {
  close();
}

void TForm8::closeEvent(QCloseEvent *e) {
  // As in the OMIT window, closing is accepted and the molecule is redrawn.
  e->accept();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

} // namespace orva
