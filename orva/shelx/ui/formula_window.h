// The window "Chemical Formula" (Form3): SFAC elements with UNIT numbers and weight percentages,
// formula weight, cell, volume, density and Z; add, delete, calculate and update.
#pragma once
#include "orva/shelx/formula.h"

#include <QMainWindow>
#include <array>

class QLineEdit;
class QPushButton;
class QLabel;

namespace orva {

class TForm1;

class TForm3 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm3(TForm1 &main);

  // Edit1..Edit20 symbols, Edit21..Edit40 UNIT numbers, Edit41..Edit60 percentages,
  // Edit61..Edit70 fw, a, b, c, alpha, beta, gamma, V, d, Z; Edit71 the element typed.
  std::array<QLineEdit *, 72> Edit{};
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

  // Puts an engine result into the fields.
  void ShowView(const FormulaView &view);
  // The UNIT fields of elements 1..20.
  std::vector<std::string> UnitTexts() const;

public slots:
  void Button3Click(); // "Add Elem"
  void Button2Click(); // "Del Elem"
  void Button1Click(); // "Calculate"
  void Button4Click(); // "Update"
  void Exit1Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
};

} // namespace orva
