// The about window of Presslet.
#pragma once
#include <QWidget>

class QPlainTextEdit;

namespace presslet {

class TForm3 : public QWidget {
  Q_OBJECT
public:
  explicit TForm3(QWidget *parent = nullptr);
  QPlainTextEdit *Memo1;
};

} // namespace presslet
