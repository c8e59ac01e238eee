// Form2 "Define Transformation Matrix": nine boxes of an integral index matrix.
#include "axswap/ui/matrix_dialog.h"

#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace axswap {

TForm2::TForm2(AxswapSession &session, common::Dialogs &dialogs, std::function<void()> listChanged,
               QWidget *parent)
    : QDialog(parent), session_(session), dialogs_(dialogs), listChanged_(std::move(listChanged)) {
  setWindowTitle("Define Transformation Matrix");
  setModal(false);
  auto *grid = new QGridLayout;
  QLineEdit **boxes[3][3] = {{&A00, &A01, &A02}, {&A10, &A11, &A12}, {&A20, &A21, &A22}};
  const char *names[3] = {"h'", "k'", "l'"};
  const char *factors[3] = {"h", "k", "l"};
  for (int j = 0; j < 3; ++j)
    grid->addWidget(new QLabel(factors[j]), 0, j + 1, Qt::AlignCenter);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      auto *e = new QLineEdit(i == j ? "1" : "0");
      e->setObjectName(QString("A%1%2").arg(i).arg(j));
      e->setFixedWidth(70);
      *boxes[i][j] = e;
      // Row j on screen holds the factors of h, k and l for new index j.
      grid->addWidget(e, j + 1, i + 1);
    }
  }
  for (int j = 0; j < 3; ++j)
    grid->addWidget(new QLabel(names[j]), j + 1, 0);

  OK = new QPushButton("OK");
  OK->setDefault(true);
  OK->setAutoDefault(true);
  Cancel = new QPushButton("Cancel");
  Cancel->setAutoDefault(false);
  connect(OK, &QPushButton::clicked, this, &TForm2::OKClick);
  connect(Cancel, &QPushButton::clicked, this, &TForm2::CancelClick);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OK);
  buttons->addWidget(Cancel);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

void TForm2::OKClick() {
  std::array<std::string, 9> texts;
  QLineEdit *boxes[9] = {A00, A01, A02, A10, A11, A12, A20, A21, A22};
  for (int i = 0; i < 9; ++i)
    texts[static_cast<size_t>(i)] = common::FromQ(boxes[i]->text());
  // A box that is not a number keeps the dialog open; applied or refused, it hides.
  bool done = common::Guarded(dialogs_, [&] { session_.ApplyMatrix(texts, dialogs_); });
  if (done)
    hide();
  if (listChanged_)
    listChanged_();
}

void TForm2::CancelClick() {
  hide();
}

} // namespace axswap
