// The main window of Orva: the drawing area, its menus and the controls that hold shared values.
//
// TForm1 is declared here once; its methods are defined by subsystem:
//   orva/shelx/ui/main_window_files.cpp    start, settings files, opening, file list
//   orva/shelx/ui/main_window_shelx.cpp    reading and saving instruction files, checks
//   orva/view/ui/main_window_view.cpp      layout, drawing, navigation, view switches
//   orva/editing/ui/main_window_editing.cpp picking, mouse modes, Apply
// Each subsystem keeps its members in its own section below; add to your section only.
#pragma once
#include "common/dialogs.h"
#include "orva/model/workspace.h"

#include <QMainWindow>
#include <memory>

class QMenu;
class QAction;
class QPlainTextEdit;

namespace orva {

class PaintBox;
struct OrvaWindows;

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  // `dialogs` must outlive the window; `startupDir` is the program folder.
  TForm1(common::Dialogs& dialogs, std::filesystem::path startupDir, QWidget* parent = nullptr);
  ~TForm1() override;

  Workspace ws;
  common::Dialogs& dialogs;
  OrvaWindows* windows = nullptr; // the other windows, set once they are created

  // ---- files (orva/shelx/ui/main_window_files.cpp) ----
public slots:
  void Open1Click();
  void RefleshFile();
  void StringGrid2DblClick(const std::string& name);
  void ReOpenthePreviousins1Click();
  void OpentheBackupthelastedition1Click();
public:
  void ClearGrids1Click();
  void clearpeaksClick();
  // Graphics settings, array_max.inf and sizing; false when the command must stop.
  bool GraphicsSettings1Click();
  QMenu* FileMenu = nullptr;
  QAction* OpenAction = nullptr;
  QAction* FileListAction = nullptr;
  QAction* ReOpenResAction = nullptr;
  QAction* ReOpenInsAction = nullptr;
  QAction* ExitAction = nullptr;
  QPlainTextEdit* Memo1 = nullptr; // preview of the file selected in the file list
  // Items of other subsystems go into FileMenu before ExitAction, which stays last.
private:
  // The reader run shared by the open commands. On refusal the caption set for the file is
  // taken back and false returned; name, buffer and model stay as they were.
  bool ReadAcceptedFile(const std::filesystem::path& path, std::vector<std::string> buffer,
                        const QString& previousCaption, bool resetSelection);
  // The result and re-open commands on `path` (silent when it has no TITL head).
  void ReopenFile(const std::filesystem::path& path);
  void SetOpenCaption(const std::filesystem::path& path);

  // ---- instruction files (orva/shelx/ui/main_window_shelx.cpp) ----
public:
  // Builds the model from `file`; on success the model, CurrentFileName and FileBuffer are
  // replaced. False when the file was refused: everything stays as it was.
  bool FileProcess(const std::filesystem::path& file);
public slots:
  void Save1Click();
public:
  void DuplicationCheckClick();
  void NonPosCheckClick();
  QAction* SaveAction = nullptr;

  // ---- view (orva/view/ui/main_window_view.cpp) ----
public:
  void InitGraphics();
  void UnitCellClick();
  void DetectMaxMin();
  void DetectConnection();
  void DrawMolecule();
  PaintBox* PaintBox1 = nullptr;

  // ---- editing (orva/editing/ui/main_window_editing.cpp) ----
public:
  void ClearButtonClick();
  void InitGBttns1Click();
public slots:
  void ApplyButtonClick();

private:
  void BuildFilesUi();
  void BuildShelxUi();
  void BuildViewUi();
  void BuildEditingUi();
};

} // namespace orva
