// The main window's file commands: settings files, opening, the file list.
#include "common/errors.h"
#include "common/pacing.h"
#include "common/ui/guarded.h"
#include "common/ui/image_canvas.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/ui/global_edition_window.h"
#include "orva/model/file_buffer.h"
#include "orva/model/opening.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ui/file_list_window.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>

namespace orva {
namespace fs = std::filesystem;

namespace {

const char *const OpenCaptionPrefix = "Orva2025d X-ray/DFT/etc: ";

QString PathText(const fs::path &p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// Makes `folder` current; a folder that vanished leaves the current folder as it is.
void MakeCurrent(const fs::path &folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
}

} // namespace

void TForm1::BuildFilesUi() {
  FileMenu = menuBar()->addMenu("File");
  OpenAction = FileMenu->addAction("Open *.ins/*.res/backups", this, &TForm1::Open1Click);
  OpenAction->setShortcut(QKeySequence("Ctrl+O"));
  ReOpenResAction = FileMenu->addAction("Open *.res after LS (Shelxl-2019)", this,
                                        &TForm1::ReOpenthePreviousins1Click);
  ReOpenResAction->setShortcut(QKeySequence("Ctrl+R"));
  ReOpenInsAction =
      FileMenu->addAction("Open *.ins (Re-Open)", this, &TForm1::OpentheBackupthelastedition1Click);
  ReOpenInsAction->setShortcut(QKeySequence("Ctrl+I"));
  FileListAction = FileMenu->addAction("List of *.ins/*.res/backups", this, &TForm1::RefleshFile);
  FileListAction->setEnabled(false); // until a file was chosen in the open dialog
  FileMenu->addSeparator();
  ExitAction = FileMenu->addAction("Exit", this, [] { QApplication::exit(0); });
  ExitAction->setShortcut(QKeySequence("Ctrl+Q"));

  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->hide(); // shown over the drawing by "Show the File Buffer"
}

bool TForm1::GraphicsSettings1Click() {
  bool ok = common::Guarded(
      dialogs, [&] { LoadSettingsAndSize(ws, [&](const std::string &m) { dialogs.Message(m); }); });
  // The panels and bars over the drawing take the background colour.
  QColor background = common::ToQColor(ws.Graphics.Colors[1]);
  for (QWidget *w :
       std::initializer_list<QWidget *>{Panel4, Panel5, CheckBox37, TrackBar7, TrackBar1, TrackBar2,
                                        TrackBar3, TrackBar8, TrackBar4, TrackBar5, TrackBar6}) {
    if (!ok || !w)
      continue;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    w->setPalette(p);
    w->setAutoFillBackground(true);
  }
  if (ok)
    GraphicsSettingsLoaded();
  return ok;
}

void TForm1::SetOpenCaption(const fs::path &path) {
  setWindowTitle(QString(OpenCaptionPrefix) + PathText(path));
}

bool TForm1::ReadAcceptedFile(const fs::path &path, std::vector<std::string> buffer,
                              const QString &previousCaption, bool resetSelection) {
  InitGraphics();
  ClearGrids1Click();
  if (resetSelection) {
    ClearButtonClick();
    InitGBttns1Click();
  }
  bool accepted = false;
  try {
    accepted = FileProcess(path);
  } catch (...) {
    setWindowTitle(previousCaption);
    throw;
  }
  if (!accepted) {
    setWindowTitle(previousCaption);
    return false;
  }
  // The reader holds these on success already; they belong to the accepted file only.
  ws.Paths.CurrentFileName = path;
  ws.CartesianMode = false; // an instruction file has a real cell, whichever command opened it
  ws.Doc.FileBuffer = std::move(buffer);
  DetectMaxMin();
  DetectConnection();
  DrawMolecule();
  ClearPlaneWindow();
  NotifyModelChanged();
  return true;
}

void TForm1::Open1Click() {
  ws.Paths.FileChosen = false;
  std::error_code ec;
  ws.Paths.WorkDir = fs::current_path(ec);
  if (ws.Paths.directoryinfo != "000") {
    ws.Paths.WorkDir = ExistingFolderOr(ws.Paths.directoryinfo, ws.Paths.StartupDir);
    MakeCurrent(ws.Paths.WorkDir);
  } else if (auto remembered = RememberedFolder(ws.Paths.StartupDir)) {
    ws.Paths.WorkDir = *remembered;
    MakeCurrent(ws.Paths.WorkDir);
  }
  if (!GraphicsSettings1Click())
    return;

  auto chosen = dialogs.OpenFile("Open", ws.Paths.WorkDir, "");
  if (chosen) {
    fs::path path = fs::absolute(*chosen, ec);
    ws.Paths.FileChosen = true;
    PaintBox1->setEnabled(true);
    FileListAction->setEnabled(true);
    common::Guarded(dialogs, [&] {
      auto buffer = LoadFileBuffer(path);
      if (!HasTitlHead(buffer))
        throw common::CommandStopped(
            "The first line does not start with a TITL line!  Check the file content!");
      QString previousCaption = windowTitle();
      SetOpenCaption(path);
      ws.Paths.WorkDir = path.parent_path();
      MakeCurrent(ws.Paths.WorkDir);
      ws.Paths.directoryinfo = ws.Paths.WorkDir.string();
      try {
        WriteDirinf(ws.Paths.StartupDir, ws.Paths.WorkDir);
      } catch (const common::FileError &e) {
        dialogs.Message(e.what()); // the folder is not remembered; the open goes on
      }
      if (ReadAcceptedFile(path, std::move(buffer), previousCaption, false))
        ws.CartesianMode = false;
    });
  }
  common::Pause(20);
  if (ws.Paths.FileChosen)
    DrawMolecule();
}

void TForm1::RefleshFile() {
  std::error_code ec;
  ws.Paths.WorkDir = fs::current_path(ec);
  if (auto remembered = RememberedFolder(ws.Paths.StartupDir)) {
    ws.Paths.WorkDir = *remembered;
    MakeCurrent(ws.Paths.WorkDir);
  }
  if (!windows || !windows->Form13)
    return;
  TForm13 &list = *windows->Form13;
  common::Guarded(
      dialogs, [&] { list.SetNames(FileListNames(fs::current_path(), ws.Paths.CurrentFileName)); });
  QSize size = list.size().boundedTo(this->size());
  list.resize(size);
  list.move(pos());
  list.setWindowTitle(PathText(ws.Paths.WorkDir));
  list.show();
  list.raise();
}

void TForm1::StringGrid2DblClick(const std::string &name) {
  fs::path path = ws.Paths.WorkDir / name;
  common::Guarded(dialogs, [&] {
    auto buffer = LoadFileBuffer(path);
    if (!HasTitlHead(buffer))
      throw common::CommandStopped("There is no TITL at the head of this file!!");
    QString previousCaption = windowTitle();
    SetOpenCaption(path);
    PaintBox1->setEnabled(true);
    ReadAcceptedFile(path, std::move(buffer), previousCaption, false);
  });
}

void TForm1::ReopenFile(const fs::path &path) {
  common::Guarded(dialogs, [&] {
    auto buffer = LoadFileBuffer(path);
    if (!HasTitlHead(buffer))
      return;
    QString previousCaption = windowTitle();
    SetOpenCaption(path);
    ReadAcceptedFile(path, std::move(buffer), previousCaption, true);
  });
}

void TForm1::ReOpenthePreviousins1Click() {
  if (ws.Paths.CurrentFileName.empty())
    return; // nothing was opened yet
  ReopenFile(ResultFileName(ws.Paths.CurrentFileName));
}

void TForm1::OpentheBackupthelastedition1Click() {
  if (ws.Paths.CurrentFileName.empty())
    return;
  ReopenFile(ws.Paths.CurrentFileName);
}

void TForm1::StartFreshStructure() {
  // An element number of the previous file may lie beyond this file's SFAC list.
  ElementPickerRange(ws.SfacCount);
  ResetUnitControls();
  // The check list and the rename grid of F10 named the previous file's atoms and lines.
  StringGrid3.assign(1, {"", ""});
  StringGrid1.clear();
  if (WorkingGrids && WorkingGrids->isVisible())
    FillWorkingGrids();
  // Atoms chosen for a global edition were another structure's, whatever their labels.
  if (windows && windows->Form27)
    windows->Form27->Fill();
}

void TForm1::ClearGrids1Click() {
  // The listing grids (OMIT, split atoms) and the CIF editor grids are emptied here once
  // their windows exist.
}

void TForm1::clearpeaksClick() {
  ClearPeaks(ws);
}

} // namespace orva
