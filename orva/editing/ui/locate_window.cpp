// "Locating an Atom, Atoms, or a Group": a fragment file or one atom from vectors, at the
// located atom.
#include "orva/editing/ui/locate_window.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/editing/fragment_locate.h"
#include "orva/editing/mouse_modes.h"
#include "orva/view/ui/main_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

// Each list starts with one row of three columns: the label, the atom kind and the atom index.
// Columns 1 and 2 hold numbers that CentroidAtoms reads back.
QTableWidget *MakeList(QWidget *parent) {
  auto *g = new QTableWidget(1, 3, parent);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(18);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setColumnWidth(0, 60);
  g->setColumnWidth(1, 24);
  g->setColumnWidth(2, 40);
  return g;
}

// A missing item reads as empty text. Cleared rows and the blank first row of a list therefore
// count as empty.
QString Cell(const QTableWidget *g, int r, int c) {
  auto *item = g->item(r, c);
  return item ? item->text() : QString();
}

// Kind and index are stored as text, and CentroidAtoms turns them back into integers.
void SetRow(QTableWidget *g, int r, const QString &label, int kind, int index) {
  g->setItem(r, 0, new QTableWidgetItem(label));
  g->setItem(r, 1, new QTableWidgetItem(QString::number(kind)));
  g->setItem(r, 2, new QTableWidgetItem(QString::number(index)));
}

const char *kVectorScheme = "The new atom E is placed at\n"
                            "   E = G0 + VL * (G2 - G1) / |G2 - G1|\n"
                            "where G0, G1 and G2 are the centroids of the atoms listed\n"
                            "under Grvty0 (Origin), Grvty1 (Mid(1)) and Grvty2 (Mid(2)).\n"
                            "Check one of the three boxes, then double click atoms of the\n"
                            "list to add them to that centroid; a double click on a\n"
                            "centroid list removes its selected atom. Give the length VL\n"
                            "and the element, then press Apply. Example: an atom VL beyond\n"
                            "C1 on the line C2-C1: Grvty0 = {C1}, Grvty1 = {C2}, Grvty2 = {C1}.";

} // namespace

// The same tool-window parenting as the distance window applies. Four list grids are built: the
// atom list plus one list for each of the three centroids.
TForm28::TForm28(TForm1 &main, QWidget *parent)
    : QWidget(parent ? parent : &main, Qt::Tool), main_(main) {
  setWindowTitle("Locating an Atom, Atoms, or a Group");
  setObjectName("Form28");
  auto *top = new QGridLayout(this);

  auto *g1 = new QGroupBox("Defining Vectors to Locate a New Atom", this);
  auto *l1 = new QGridLayout(g1);
  CheckBox6 = new QCheckBox("Locate with Vectors", g1);
  l1->addWidget(CheckBox6, 0, 0, 1, 4);
  l1->addWidget(new QLabel("List of atoms", g1), 1, 0);
  StringGrid1 = MakeList(g1);
  l1->addWidget(StringGrid1, 2, 0, 4, 1);
  CheckBox7 = new QCheckBox("Grvty0", g1);
  CheckBox8 = new QCheckBox("Grvty1", g1);
  CheckBox9 = new QCheckBox("Grvty2", g1);
  StringGrid2 = MakeList(g1);
  StringGrid3 = MakeList(g1);
  StringGrid4 = MakeList(g1);
  l1->addWidget(CheckBox7, 1, 1);
  l1->addWidget(CheckBox8, 1, 2);
  l1->addWidget(CheckBox9, 1, 3);
  l1->addWidget(StringGrid2, 2, 1);
  l1->addWidget(StringGrid3, 2, 2);
  l1->addWidget(StringGrid4, 2, 3);
  l1->addWidget(new QLabel("Vector_Length (A) =", g1), 3, 1);
  Edit2 = new QLineEdit(g1);
  l1->addWidget(Edit2, 3, 2);
  SpinEdit20 = new QSpinBox(g1);
  // The element range stays 1..1 until Prepare sets it to the workspace's SFAC count.
  SpinEdit20->setRange(1, 1);
  Edit5 = new QLineEdit("Atm", g1);
  Edit5->setReadOnly(true);
  l1->addWidget(SpinEdit20, 4, 1);
  l1->addWidget(Edit5, 4, 2);
  Button1 = new QPushButton("Apply", g1);
  l1->addWidget(Button1, 4, 3);
  top->addWidget(g1, 0, 0, 1, 2);

  auto *g2 = new QGroupBox("Locating Hs at Ideal Positions", this);
  auto *l2 = new QGridLayout(g2);
  l2->addWidget(new QLabel("X-H (A) =", g2), 0, 0);
  Edit1 = new QLineEdit("0.95", g2);
  l2->addWidget(Edit1, 0, 1);
  CheckBox1 = new QCheckBox("Locate 1H (sp2)", g2);
  CheckBox2 = new QCheckBox("Locate 1H (sp3)", g2);
  CheckBox3 = new QCheckBox("Locate 2Hs (sp2)", g2);
  CheckBox4 = new QCheckBox("Locate 2Hs (sp3)", g2);
  CheckBox10 = new QCheckBox("Locate 3Hs (sp3)", g2);
  int r = 1;
  // Unchecking a hydrogen box does nothing; only checking one reaches HydrogenBoxClick.
  for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox10}) {
    l2->addWidget(b, r++, 0, 1, 2);
    connect(b, &QCheckBox::clicked, this, [this, b](bool on) {
      if (on)
        HydrogenBoxClick(b);
    });
  }
  Button2 = new QPushButton("Apply", g2);
  l2->addWidget(Button2, r, 0, 1, 2);
  top->addWidget(g2, 1, 0);

  auto *g3 = new QGroupBox("Reading a Rigid group defined", this);
  auto *l3 = new QVBoxLayout(g3);
  CheckBox5 = new QCheckBox("Read_A_File", g3);
  l3->addWidget(CheckBox5);
  Cancel = new QPushButton("Cancel", g3);
  l3->addWidget(Cancel);
  top->addWidget(g3, 1, 1);

  auto *g4 = new QGroupBox("Definition of the Vectors for the Right Box", this);
  auto *l4 = new QVBoxLayout(g4);
  Memo1 = new QPlainTextEdit(kVectorScheme, g4);
  Memo1->setReadOnly(true);
  l4->addWidget(Memo1);
  top->addWidget(g4, 2, 0, 1, 2);

  // The vector controls stay disabled until CheckBox6 is checked.
  SetVectorControlsEnabled(false);
  connect(CheckBox5, &QCheckBox::clicked, this, [this](bool on) {
    if (on)
      CheckBox5Click();
  });
  connect(CheckBox6, &QCheckBox::clicked, this, [this] { CheckBox6Click(); });
  connect(CheckBox7, &QCheckBox::clicked, this, [this] { GrvtyClick(7); });
  connect(CheckBox8, &QCheckBox::clicked, this, [this] { GrvtyClick(8); });
  connect(CheckBox9, &QCheckBox::clicked, this, [this] { GrvtyClick(9); });
  connect(SpinEdit20, &QSpinBox::valueChanged, this, &TForm28::SpinEdit20Change);
  // Grids are numbered 1..4. Grid 1 adds an atom on a double click, while grids 2..4 remove from
  // centroid lists 1..3, which is why n - 1 is passed.
  for (int n = 1; n <= 4; ++n) {
    connect(Grid(n), &QTableWidget::currentCellChanged, this,
            [this, n](int row) { GridSelectCell(n, row); });
    if (n == 1)
      connect(Grid(1), &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });
    else
      connect(Grid(n), &QTableWidget::cellDoubleClicked, this,
              [this, n] { CentroidDblClick(n - 1); });
  }
  connect(Button1, &QPushButton::clicked, this, &TForm28::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm28::Button2Click);
  connect(Cancel, &QPushButton::clicked, this, &TForm28::CancelClick);
}

// Slot 0 is empty, so n must be 1..4.
QTableWidget *TForm28::Grid(int n) const {
  QTableWidget *g[] = {nullptr, StringGrid1, StringGrid2, StringGrid3, StringGrid4};
  return g[n];
}

void TForm28::SetVectorControlsEnabled(bool on) {
  for (QWidget *w : std::initializer_list<QWidget *>{StringGrid1, StringGrid2, StringGrid3,
                                                     StringGrid4, CheckBox7, CheckBox8, CheckBox9,
                                                     Edit2, Edit5, SpinEdit20, Button1})
    w->setEnabled(on);
}

// Non-hydrogen atoms fill the first rows and hydrogens follow, each with its 1-based index, e.g. 5
// atoms and 2 H give rows 0..6 with H indexes 1 and 2. The centroid lists are cleared to one blank
// row. The located atom is seeded into the Grvty0 list unless it is a peak.
void TForm28::Prepare(int kind, int index) {
  const Workspace &ws = main_.ws;
  StringGrid1->setRowCount(std::max(1, ws.AsymAtomCount + ws.AsymHCount));
  StringGrid1->clearContents();
  int r = 0;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    SetRow(StringGrid1, r++, common::ToQ(ws.AtomLabels[i]), NonH, i);
  for (int i = 1; i <= ws.AsymHCount; ++i)
    SetRow(StringGrid1, r++, common::ToQ(ws.HLabels[i]), Hydrogen, i);
  SelectedRows.fill(0);
  for (int n = 2; n <= 4; ++n) {
    Grid(n)->setRowCount(1);
    Grid(n)->clearContents();
  }
  if (kind != Peak) {
    const auto &labels = kind == Hydrogen ? ws.HLabels : ws.AtomLabels;
    SetRow(StringGrid2, 0, common::ToQ(labels[index]), kind, index);
  }
  {
    // Signals are blocked while the range changes, so clamping the value does not run
    // SpinEdit20Change. The explicit setValue(1) after it does run it when the value actually
    // moves.
    QSignalBlocker b(SpinEdit20);
    SpinEdit20->setRange(1, std::max(1, ws.SfacCount));
  }
  if (SpinEdit20->value() != 1)
    SpinEdit20->setValue(1);
  Edit5->setText(ws.SfacCount >= 1 ? common::ToQ(ws.SfacSymbols[1]) : QString());
}

// list 1..3 selects grids 2..4. The (kind, index) pairs of the non-blank rows are collected, so
// the blank placeholder row is skipped.
std::vector<std::array<int, 2>> TForm28::CentroidAtoms(int list) const {
  std::vector<std::array<int, 2>> out;
  QTableWidget *g = Grid(list + 1);
  for (int r = 0; r < g->rowCount(); ++r)
    if (!Cell(g, r, 0).isEmpty())
      out.push_back({Cell(g, r, 1).toInt(), Cell(g, r, 2).toInt()});
  return out;
}

// Every signal of each box is blocked while it is unchecked, so no handler runs.
void TForm28::UncheckBoxes() {
  for (QCheckBox *b :
       {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox10}) {
    QSignalBlocker blocker(b);
    b->setChecked(false);
  }
}

// Only checking the box acts: the hydrogen boxes are unchecked and the vector controls enabled.
// Unchecking leaves the controls as they are.
void TForm28::CheckBox6Click() {
  if (!CheckBox6->isChecked())
    return;
  for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox10})
    b->setChecked(false);
  SetVectorControlsEnabled(true);
}

// box is 7..9 and maps to index 0..2. Checking one of the three unchecks the other two.
void TForm28::GrvtyClick(int box) {
  QCheckBox *boxes[] = {CheckBox7, CheckBox8, CheckBox9};
  if (!boxes[box - 7]->isChecked())
    return;
  for (int n = 0; n < 3; ++n)
    if (n != box - 7)
      boxes[n]->setChecked(false);
}

// The main window's SpinEdit20 is mirrored. Its maximum is raised first so the value is not
// clamped, e.g. maximum 3 and v 5 makes the maximum 5.
void TForm28::SpinEdit20Change() {
  const Workspace &ws = main_.ws;
  const int v = SpinEdit20->value();
  Edit5->setText(v <= ws.SfacCount ? common::ToQ(ws.SfacSymbols[v]) : QString());
  if (main_.SpinEdit20) {
    if (main_.SpinEdit20->maximum() < v)
      main_.SpinEdit20->setMaximum(v);
    main_.SpinEdit20->setValue(v);
  }
}

// A negative row means no current cell, so the last row remembered for that grid is kept.
void TForm28::GridSelectCell(int grid, int row) {
  if (row >= 0)
    SelectedRows[grid] = row;
}

// Grvty1 sends the atom to grid 3 and Grvty2 to grid 4. Otherwise it goes to grid 2, even when no
// box is checked and the message has been shown.
void TForm28::StringGrid1DblClick() {
  int list = CheckBox8->isChecked() ? 3 : CheckBox9->isChecked() ? 4 : 2;
  if (!CheckBox7->isChecked() && !CheckBox8->isChecked() && !CheckBox9->isChecked())
    main_.dialogs.Message(kSelectGrvty);
  const int row = SelectedRows[1];
  if (row < 0 || row >= StringGrid1->rowCount() || Cell(StringGrid1, row, 0).isEmpty())
    return;
  QTableWidget *g = Grid(list);
  // An atom already in the target list is not added twice; all three cells are compared.
  for (int r = 0; r < g->rowCount(); ++r)
    if (Cell(g, r, 0) == Cell(StringGrid1, row, 0) && Cell(g, r, 1) == Cell(StringGrid1, row, 1) &&
        Cell(g, r, 2) == Cell(StringGrid1, row, 2))
      return;
  // A blank row 0 is reused, and a blank row 0 only happens when the list has a single row.
  // Otherwise a row is appended, e.g. 2 filled rows make the target 2 and the row count 3.
  int target = g->rowCount() - 1;
  if (!Cell(g, 0, 0).isEmpty())
    g->setRowCount(++target + 1);
  for (int c = 0; c < 3; ++c)
    g->setItem(target, c, new QTableWidgetItem(Cell(StringGrid1, row, c)));
}

// The last row is cleared rather than removed, so each list keeps one row. After a removal the
// remembered row is clamped, e.g. removing row 2 of 3 leaves row 1.
void TForm28::CentroidDblClick(int list) {
  QTableWidget *g = Grid(list + 1);
  const int row = SelectedRows[list + 1];
  if (row < 0 || row >= g->rowCount())
    return;
  if (g->rowCount() == 1) {
    g->clearContents();
    return;
  }
  g->removeRow(row);
  SelectedRows[list + 1] = std::min(row, g->rowCount() - 1);
}

// The clicked box stays checked and every other hydrogen box is unchecked. CheckBox6 is unchecked
// too and the vector controls are disabled.
void TForm28::HydrogenBoxClick(QCheckBox *box) {
  main_.dialogs.Message(kHydrogensNotAvailable);
  for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox10, CheckBox6})
    if (b != box)
      b->setChecked(false);
  SetVectorControlsEnabled(false);
}

void TForm28::Button2Click() {
  main_.dialogs.Message(kHydrogensNotAvailable);
}

// Cancelling behaves as in the distance window: the buttons are reset and rotation restored before
// hiding.
void TForm28::CancelClick() {
  main_.InitGBttns1Click();
  main_.Rotate1Click();
  hide();
}

// This needs vector mode, a non-empty length and at least one atom in each centroid list. Lists
// 1..3 go to the main window as Grvty0..Grvty2, with the length as raw text and the element
// number.
void TForm28::Button1Click() {
  if (!CheckBox6->isChecked() || Edit2->text().isEmpty())
    return;
  for (int n = 2; n <= 4; ++n)
    if (Cell(Grid(n), 0, 0).isEmpty())
      return;
  main_.LocateWithVectors(CentroidAtoms(1), CentroidAtoms(2), CentroidAtoms(3),
                          common::FromQ(Edit2->text()), SpinEdit20->value());
}

// Only checking the box reaches here, and reading the fragment is left to the main window.
void TForm28::CheckBox5Click() {
  main_.ReadLocateFragment();
}

} // namespace orva
