// Form1 "Tool for HKLF Files (*.hkl for SHELXL)": the reflection grid and its menus.
#pragma once
#include "axswap/axswap_session.h"
#include "common/dialogs.h"

#include <QMainWindow>

// Forward declarations are enough here, because the header holds only pointers to these types.
class QAction;
class QTableView;

namespace axswap {

class ReflectionTableModel;
class TForm2;

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  TForm1(AxswapSession &session, common::Dialogs &dialogs, QWidget *parent = nullptr);

  // These widgets and actions are created in the constructor and owned by their Qt parents.
  QTableView *StringGrid1;
  ReflectionTableModel *Model;
  TForm2 *Form2;
  QAction *Open1, *acb1, *bac1, *bca1, *cba1, *cab1, *Save1, *Exit1, *Matrix1, *CountFridelPairs1;
  // The axis order that SwitchClick applies, set by Permute; it starts as the identity order.
  PermutationSource permutationSource{0, 1, 2};

public slots:
  void Open1Click();
  void acb1Click();
  void bac1Click();
  void bca1Click();
  void cba1Click();
  void cab1Click();
  void SwitchClick();
  void Save1Click();
  void Exit1Click();
  void Matrix1Click();
  void CountFridelPairs1Click();

private:
  void ListChanged();
  void UpdateCommands();
  void Permute(const char *name);

  // These are held by reference, so the session and dialogs must outlive the window.
  AxswapSession &session_;
  common::Dialogs &dialogs_;
};

} // namespace axswap
