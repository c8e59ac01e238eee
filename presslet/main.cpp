// Presslet: turns one CIF into tab-separated tables for a publication.
#include "common/ui/qt_dialogs.h"
#include "presslet/ui/main_window.h"

#include <QApplication>
#include <filesystem>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Presslet");
  common::QtDialogs dialogs;
  presslet::TForm1 form1(dialogs, std::filesystem::current_path(),
                         QCoreApplication::applicationDirPath().toStdString());
  dialogs.SetParent(&form1);
  form1.show();
  return app.exec();
}
