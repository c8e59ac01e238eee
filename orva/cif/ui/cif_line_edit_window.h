// "Editing CIF Contents": edits the selected line of the CIF editor.
#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orva {

class TForm10;

class TForm36 : public QWidget {
  Q_OBJECT
public:
  explicit TForm36(TForm10 &editor, QWidget *parent = nullptr);
  QLineEdit *Edit1 = nullptr;
  QPushButton *Update = nullptr, *Cancel = nullptr;

public slots:
  void UpdateClick();
  void CancelClick();

private:
  TForm10 &editor_;
};

} // namespace orva
