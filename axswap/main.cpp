// Axswap: permutes or transforms the indices of an HKLF 4 reflection file, counts
// rescans and Friedel pairs, and writes the file back.
#include "axswap/axswap_session.h"
#include "axswap/ui/main_window.h"
#include "common/ui/qt_dialogs.h"

#include <QApplication>
#include <filesystem>

int main(int argc, char **argv) {
  // The program folder is the current folder at start; dirinf lives there.
  std::filesystem::path startFolder = std::filesystem::current_path();
  QApplication app(argc, argv);
  std::filesystem::current_path(startFolder);
  axswap::AxswapSession session(startFolder);
  common::QtDialogs dialogs;
  axswap::TForm1 window(session, dialogs);
  dialogs.SetParent(&window);
  window.show();
  return app.exec();
}
