// Orva: the workbench for SHELXL structures.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle("Orva");
  w.resize(1000, 700);
  w.show();
  return app.exec();
}
