// The common frame of the information windows: stay on top, and closing ("Exit" or the close
// box) only hides the window and draws the main view twice over what it covered.
#pragma once
#include <QMainWindow>

namespace orva {

class TForm1;

class InfoWindow : public QMainWindow {
  Q_OBJECT
public:
  InfoWindow(TForm1 &main, const QString &caption, QWidget *parent = nullptr);

public slots:
  void Exit1Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  TForm1 &main_;
};

} // namespace orva
