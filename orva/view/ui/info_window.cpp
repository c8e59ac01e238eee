// The common frame of the information windows.
#include "orva/view/ui/info_window.h"

#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace orva {

// Every information window stays on top and has a single "Exit" action on its menu bar.
InfoWindow::InfoWindow(TForm1 &main, const QString &caption, QWidget *parent)
    : QMainWindow(parent), main_(main) {
  setWindowTitle(caption);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  menuBar()->addAction("Exit", this, &InfoWindow::Exit1Click);
}

void InfoWindow::Exit1Click() {
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void InfoWindow::closeEvent(QCloseEvent *e) {
  // Ignoring the close keeps the window alive; Exit1Click then hides it, so the close box and
  // "Exit" act alike.
  e->ignore();
  Exit1Click();
}

} // namespace orva
