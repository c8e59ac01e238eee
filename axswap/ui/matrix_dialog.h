// Form2 "Define Transformation Matrix": nine boxes of an integral index matrix.
#pragma once
#include "axswap/axswap_session.h"
#include "common/dialogs.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace axswap {

class TForm2 : public QDialog {
  Q_OBJECT
public:
  TForm2(AxswapSession &session, common::Dialogs &dialogs, std::function<void()> listChanged,
         QWidget *parent = nullptr);

  // Each row of boxes on screen gives one new index: A00 A10 A20 on top.
  QLineEdit *A00, *A01, *A02, *A10, *A11, *A12, *A20, *A21, *A22;
  QPushButton *OK, *Cancel;

public slots:
  void OKClick();
  void CancelClick();

private:
  AxswapSession &session_;
  common::Dialogs &dialogs_;
  std::function<void()> listChanged_;
};

} // namespace axswap
