// The "Wait!" window.
#include "orva/view/ui/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace orva {

TForm21::TForm21(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle("Wait!");
  // A window without controls; the caption says it all, the body repeats it for desktops
  // that draw no title on tool windows.
  auto *layout = new QVBoxLayout(this);
  auto *label = new QLabel("Wait!", this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  resize(180, 60);
}

void TForm21::ShowOver(const QWidget &main) {
  const QRect m = main.frameGeometry();
  move(m.left() + m.width() / 2 - width() / 2, m.top() + m.height() / 2 - height() / 2);
  show();
  raise();
  repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace orva
