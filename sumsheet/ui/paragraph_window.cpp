// The window that shows the crystal-data paragraph for a manuscript.
#include "sumsheet/ui/paragraph_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace sumsheet {

TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Crystal Data which can be directly inserted into a Manuscript for Tetrahedron.");
  resize(640, 320);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}

} // namespace sumsheet
