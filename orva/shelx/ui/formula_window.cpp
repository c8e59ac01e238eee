// The window "Chemical Formula" (Form3) and the engine call of the main window.
#include "orva/shelx/ui/formula_window.h"

#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/model/settings_files.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace orva {

// Edit is indexed from 1. Entries 1..20 hold the element symbols, 21..40 the editable units and
// 41..60 the percentages, one grid row per element. Entries 61..70 hold the values beside the ten
// labels, and 71 holds the element name for adding or deleting.
TForm3::TForm3(TForm1 &main) : main_(main) {
  setWindowTitle("Chemical Formula");
  auto *file = menuBar()->addMenu("File");
  file->addAction("Exit", this, &TForm3::Exit1Click);
  auto *FormulaPanel = new QWidget(this);
  auto *grid = new QGridLayout(FormulaPanel);
  for (int i = 1; i <= 71; ++i)
    Edit[i] = new QLineEdit(FormulaPanel);
  for (int i = 1; i <= 20; ++i) {
    Edit[i]->setReadOnly(true);
    Edit[40 + i]->setReadOnly(true);
    Edit[i]->setMaximumWidth(40);
    Edit[20 + i]->setMaximumWidth(80);
    Edit[40 + i]->setMaximumWidth(80);
    grid->addWidget(Edit[i], i - 1, 0);
    grid->addWidget(Edit[20 + i], i - 1, 1);
    grid->addWidget(Edit[40 + i], i - 1, 2);
  }
  // Ten labels, each in the same grid row as its read-only Edit 61..70.
  const char *labels[] = {"fw", "a=", "b=", "c=", "a=", "b=", "g=", "V=", "d=", "Z="};
  for (int i = 0; i < 10; ++i) {
    grid->addWidget(new QLabel(labels[i], FormulaPanel), i, 3);
    Edit[61 + i]->setReadOnly(true);
    Edit[61 + i]->setMaximumWidth(90);
    grid->addWidget(Edit[61 + i], i, 4);
  }
  auto *handle = new QGroupBox("Handle Element", FormulaPanel);
  auto *h = new QGridLayout(handle);
  Edit[71]->setText("NewElem");
  Button3 = new QPushButton("Add Elem", handle);
  Button2 = new QPushButton("Del Elem", handle);
  h->addWidget(Edit[71], 0, 0, 1, 2);
  h->addWidget(Button3, 1, 0);
  h->addWidget(Button2, 1, 1);
  grid->addWidget(handle, 10, 3, 3, 2);
  Button1 = new QPushButton("Calculate", FormulaPanel);
  Button4 = new QPushButton("Update", FormulaPanel);
  grid->addWidget(Button1, 14, 3, 1, 2);
  grid->addWidget(Button4, 15, 3, 1, 2);
  setCentralWidget(FormulaPanel);
  connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(Button4, &QPushButton::clicked, this, &TForm3::Button4Click);
}

// Only the parts flagged as refreshed are rewritten. Rows that are not shown are also disabled.
// Rows are indexed from 1, so FormulaView::Rows must not exceed the 20 rows of Edit.
void TForm3::ShowView(const FormulaView &view) {
  if (view.elementsRefreshed)
    for (int i = 1; i <= FormulaView::Rows; ++i) {
      const auto &row = view.rows[i];
      for (int f : {i, 20 + i, 40 + i}) {
        Edit[f]->setEnabled(row.shown);
        Edit[f]->setVisible(row.shown);
      }
      Edit[i]->setText(common::ToQ(row.symbol));
      Edit[20 + i]->setText(common::ToQ(row.unit));
      Edit[40 + i]->setText(common::ToQ(row.percent));
    }
  if (view.cellRefreshed)
    for (int i = 0; i < 10; ++i)
      Edit[61 + i]->setText(common::ToQ(view.cell[i]));
}

// Twenty texts in row order, hidden rows included.
std::vector<std::string> TForm3::UnitTexts() const {
  std::vector<std::string> out;
  for (int i = 1; i <= 20; ++i)
    out.push_back(common::FromQ(Edit[20 + i]->text()));
  return out;
}

void TForm3::Button3Click() {
  // A name of three or more characters is refused without a message.
  if (Edit[71]->text().size() >= 3)
    return;
  common::Guarded(main_.dialogs, [&] { main_.ElemParamsClick(FormulaRequest::Add); });
}

// Same length rule as adding.
void TForm3::Button2Click() {
  if (Edit[71]->text().size() >= 3)
    return;
  common::Guarded(main_.dialogs, [&] { main_.ElemParamsClick(FormulaRequest::Delete); });
}

void TForm3::Button1Click() {
  common::Guarded(main_.dialogs, [&] { main_.ElemParamsClick(FormulaRequest::Calculate); });
}

void TForm3::Button4Click() {
  common::Guarded(main_.dialogs, [&] { main_.ElemParamsClick(FormulaRequest::Update); });
}

void TForm3::Exit1Click() {
  close();
}

void TForm3::closeEvent(QCloseEvent *e) {
  hide();
  e->accept();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

// ---- the engine and the "Formula/Cell" command of the main window ----

void TForm1::ElemParamsClick(FormulaRequest request) {
  // Form3 may not exist. The engine then runs with an empty symbol and no unit texts, and nothing
  // is shown.
  TForm3 *form = windows ? windows->Form3.get() : nullptr;
  std::string symbol;
  std::vector<std::string> units;
  if (form) {
    symbol = common::FromQ(form->Edit[71]->text());
    units = form->UnitTexts();
  }
  // ElemParams gets AssignRadius as its workspace callback.
  const FormulaView view =
      ElemParams(ws, request, symbol, units, [](Workspace &w) { AssignRadius(w); });
  if (form)
    form->ShowView(view);
  // When the engine sets pickerMax, the element picker's range follows it.
  if (view.pickerMax)
    ElementPickerRange(*view.pickerMax);
  if (request != FormulaRequest::Refresh)
    NotifyModelChanged(); // the SFAC and UNIT lines may have changed
}

void TForm1::CellParams1Click() {
  common::Guarded(dialogs, [&] {
    // Refreshes first, so the form shows current values when it appears.
    ElemParamsClick(FormulaRequest::Refresh);
    TForm3 *form = windows ? windows->Form3.get() : nullptr;
    if (!form)
      return;
    // The form is kept no larger than the main window and placed at the main window's top-right
    // corner: x() + width() - form->width().
    form->resize(std::min(form->width(), width()), std::min(form->height(), height()));
    form->move(x() + width() - form->width(), y());
    form->show();
    form->raise();
  });
}

} // namespace orva
