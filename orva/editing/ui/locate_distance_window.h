// "Define the Distance?": the new length of the bond from the located atom to its one neighbour.
#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orva {

class TForm1;

class TForm34 : public QWidget {
  Q_OBJECT
public:
  explicit TForm34(TForm1 &main, QWidget *parent = nullptr);
  QLabel *atm_center = nullptr, *atm_connected = nullptr;
  QLineEdit *con_dist = nullptr;
  QPushButton *Apply = nullptr, *Cancel = nullptr;

public slots:
  void ApplyClick();
  void CancelClick();

private:
  TForm1 &main_;
};

} // namespace orva
