// Sumsheet: collects the crystal data of many CIFs into one table and a journal paragraph.
#include "common/ui/qt_dialogs.h"
#include "sumsheet/ui/main_window.h"

#include <QApplication>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Sumsheet");
  common::QtDialogs dialogs;
  sumsheet::TForm1 form1(dialogs);
  dialogs.SetParent(&form1);
  form1.show();
  return app.exec();
}
