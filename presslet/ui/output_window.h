// The output window "Information to be Saved": the publication tables with their "Use" marks.
#pragma once
#include "common/dialogs.h"
#include "presslet/presslet_session.h"
#include "presslet/ui/table_models.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTableView;

namespace presslet {

class TForm2 : public QMainWindow {
  Q_OBJECT
public:
  TForm2(PressletSession &session, common::Dialogs &dialogs, QWidget *parent = nullptr);

  // After the tables were built again: new rows, menu marks from the session.
  void RowsRebuilt();
  // A new CIF starts at the top of its first table.
  void ShowFromTop();

  QTableView *StringGrid1;
  QAction *SaveAsFile1;
  QAction *Exit1;
  QAction *fromShelxl1;
  QAction *fromTeXsan1;
  QAction *ShelxlContactsFromTeXsan1;
  QAction *Detailed1;
  QAction *Medium1;
  QAction *Compact1;
  QAction *OmitfromXYZ1;
  QAction *OmitfromDistancesAnglesetc1;
  QAction *SOFsInXYZUs1;
  QLabel *NotesLabel; // why a loop of the CIF gave no table

public slots:
  void Detailed1Click();
  void Medium1Click();
  void Compact1Click();
  void StringGrid1SelectCell(int row);
  void StringGrid1DblClick();
  void SaveAsFile1Click();
  void Exit1Click();
  void fromShelxl1Click();
  void fromTeXsan1Click();
  void ShelxlContactsFromTeXsan1Click();
  void OmitfromXYZ1Click();
  void OmitfromDistancesAnglesetc1Click();
  void ListwithXYZUs1Click();

private:
  void Preset(Table1Preset preset);
  void CifType(presslet::CifType type);
  void SyncMenus();
  void ShowNotes();
  void LayOutFields();

  PressletSession &session_;
  common::Dialogs &dialogs_;
  OutputRowsModel *model_;
};

} // namespace presslet
