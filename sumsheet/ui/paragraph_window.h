// The window that shows the crystal-data paragraph for a manuscript.
#pragma once
#include <QWidget>

class QPlainTextEdit;

namespace sumsheet {

class TForm3 : public QWidget {
  Q_OBJECT
public:
  explicit TForm3(QWidget *parent = nullptr);
  QPlainTextEdit *Memo1;
};

} // namespace sumsheet
