// The window "Graphics Colors and Other Settings": the 11 colours and 10 sizes the renderer
// reads at every redraw, saved to or chosen from a graphics settings file.
#pragma once
#include "orva/model/workspace.h"

#include <QMainWindow>
#include <array>

class QLineEdit;
class QSpinBox;

namespace orva {

class TForm1;

class TForm18 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm18(TForm1 &main, QWidget *parent = nullptr);

  // The controls take the values of ws.Graphics and the settings file name.
  void ShowSettings();
  // ShowSettings when ws.Graphics changed since the controls last showed it.
  void FollowModel();

  QLineEdit *graphicsinf = nullptr; // the current graphics settings file
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
            *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr,
            *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr;
  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr, *SpinEdit4 = nullptr,
           *SpinEdit5 = nullptr, *SpinEdit6 = nullptr, *SpinEdit7 = nullptr, *SpinEdit8 = nullptr,
           *SpinEdit9 = nullptr, *SpinEdit10 = nullptr;
  QLineEdit *ColorEdit(int n) const { return edits_[static_cast<size_t>(n)]; } // 1..11
  QSpinBox *SizeSpin(int n) const { return spins_[static_cast<size_t>(n)]; }   // 1..10

public slots:
  // Edit1Click .. Edit11Click: a click on colour edit n.
  void EditClick(int n);
  // The change handler of all ten spinners.
  void SpinEdit1Change();
  void SaveSettings1Click();
  void OpenSettings1Click();
  void Exit1Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ColorTyped(int n);
  void PaintEdit(int n, int color);
  TForm1 &main_;
  std::array<QLineEdit *, 12> edits_{};
  std::array<QSpinBox *, 11> spins_{};
  GraphicsSettings shown_;
  std::string shownName_;
};

} // namespace orva
