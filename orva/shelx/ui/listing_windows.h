// The two windows over the SHELXL listing: "Checking Disagreeable Reflections to be Removed
// using OMIT Card" (Form7) and "Find and Locate Disordered Atoms from the *.lst File" (Form8).
#pragma once
#include "orva/shelx/listing_feedback.h"

#include <QMainWindow>

class QTableWidget;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orva {

class TForm1;

class TForm7 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm7(TForm1 &main, QWidget *parent = nullptr);
  // Shows the section (its rows in column 0, the marks emptied).
  void Fill(const DisagreeableSection &section);
  void ClearMarks();

  QTableWidget *StringGrid1 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
  QSpinBox *SpinEdit1 = nullptr; // hidden: the selected row
  QPushButton *Button1 = nullptr;

public slots:
  void StringGrid1SelectCell(int row, int column);
  void Button1Click();
  void Exit3Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
  int firstReflectionRow_ = 0;
};

class TForm8 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm8(TForm1 &main, QWidget *parent = nullptr);
  // Shows the proposals in column 1 (the marks emptied); with `found` false the rows stay
  // and only column 1 is emptied.
  void Fill(const std::vector<std::string> &proposals, bool found);
  void ClearMarks();

  QTableWidget *StringGrid1 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
            *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr,
            *Edit9 = nullptr;
  QLineEdit *Edit10 = nullptr; // hidden: the selected row
  QPushButton *Button1 = nullptr;

public slots:
  void StringGrid1SelectCell(int row, int column);
  void Button1Click();
  void Exit3Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
};

} // namespace orva
