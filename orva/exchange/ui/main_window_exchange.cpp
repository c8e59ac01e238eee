// The main window's imports of foreign coordinate files and its coordinate exports.
#include "common/errors.h"
#include "common/pacing.h"
#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/ui/working_coordinates_window.h"
#include "orva/exchange/coordinate_exports.h"
#include "orva/exchange/import_readers.h"
#include "orva/exchange/texsan_export.h"
#include "orva/exchange/ui/gaussian_window.h"
#include "orva/model/opening.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/listing_feedback.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace orva {
namespace fs = std::filesystem;

namespace {

// Errors go to `ec` and are dropped: a folder that is missing or cannot be entered leaves the
// current directory as it was.
void MakeCurrent(const fs::path &folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
}

// The path's bytes are decoded with Qt's local file-name encoding for display in the title bar.
QString PathText(const fs::path &p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

const char *const NothingToWriteMessage =
    "No structure is loaded: there are no atoms to write into a new *.ins file.";
// The 1 A pseudo-cell's coordinates are angstrom: SHELXL would read them as fractions of a real
// cell, and values of 10 or more as fixed parameters.
const char *const PseudoCellInsMessage =
    "This model comes from a Cartesian or PDB file and sits in a 1 A pseudo-cell, so it cannot "
    "be written as a *.ins file. Save it as Cartesian, PDB or XYZ coordinates instead.";

const char *const EmptyTitleMessage =
    "Please input a title for this calculation! Gaussian does not accept an empty title section.";

} // namespace

// The five imports go in a menu of their own. The export actions go into the File menu ahead of
// ExitAction, after a separator, when both exist. Without ExitAction they are appended; without a
// File menu they are created but placed in no menu.
void TForm1::BuildExchangeUi() {
  ImportMenu = menuBar()->addMenu("Import");
  CIF1 = ImportMenu->addAction("CIF", this, &TForm1::CIF1Click);
  FDAT1 = ImportMenu->addAction("FDAT (CSD)", this, &TForm1::FDAT1Click);
  XYZFree1 = ImportMenu->addAction("XYZ Coordinates", this, &TForm1::XYZFree1Click);
  ABCFree1 = ImportMenu->addAction("Cartesian (<-DFT)", this, &TForm1::ABCFree1Click);
  PDB1 = ImportMenu->addAction("PDB", this, &TForm1::PDB1Click);

  auto add = [&](const char *caption, void (TForm1::*slot)()) {
    auto *a = new QAction(caption, this);
    connect(a, &QAction::triggered, this, slot);
    if (FileMenu && ExitAction)
      FileMenu->insertAction(ExitAction, a);
    else if (FileMenu)
      FileMenu->addAction(a);
    return a;
  };
  if (FileMenu && ExitAction)
    FileMenu->insertSeparator(ExitAction);
  CreateNewIns1 = add("Save All Expanded Atoms As a New *.ins", &TForm1::CreateNewIns1Click);
  Savetexsaninsatomspks1 =
      add("Save texsan.ins/atoms.dat/atoms.pks", &TForm1::Savetexsaninsatomspks1Click);
  SaveCartesian1 = add("Save Cartesian (->DFT etc.)", &TForm1::SaveCartesian1Click);
  SaveFragment1 = add("Save Fragment", &TForm1::SaveFragment1Click);
  SavePDB1 = add("Save PDB", &TForm1::SavePDB1Click);
  ExportXYZ = add("Save XYZ (Label X Y Z)", &TForm1::ExportXYZClick);
  SaveGaussianCom1 = add("Save Gaussian Com (->DFT)", &TForm1::SaveGaussianCom1Click);
}

// The folder is chosen first, then GraphicsSettings1Click has to agree, then a file is picked and
// read. The view is rebuilt only when the import succeeded.
void TForm1::RunImport(int format) {
  const auto f = static_cast<ImportFormat>(format);
  // CartesianMode follows the model: a cancelled or refused import leaves both as they were.
  std::error_code ec;
  // Any directoryinfo other than "000" is used as the folder, falling back to the startup folder
  // when it does not exist. Otherwise the remembered folder is used, if there is one.
  if (ws.Paths.directoryinfo != "000") {
    ws.Paths.WorkDir = ExistingFolderOr(ws.Paths.directoryinfo, ws.Paths.StartupDir);
    MakeCurrent(ws.Paths.WorkDir);
  } else if (auto remembered = RememberedFolder(ws.Paths.StartupDir)) {
    ws.Paths.WorkDir = *remembered;
    MakeCurrent(ws.Paths.WorkDir);
  }
  // A false result stops the import before any file dialog is shown.
  if (!GraphicsSettings1Click())
    return;
  bool imported = false;
  std::vector<std::string> told; // shown once the new structure is drawn behind them
  if (auto chosen = dialogs.OpenFile("Import", ws.Paths.WorkDir, "")) {
    fs::path path = fs::absolute(*chosen, ec);
    common::Guarded(dialogs, [&] {
      ImportReport report;
      // The new model replaces the old one only when the whole file was accepted.
      Workspace next = ImportStructure(ws, f, path, report);
      ws = std::move(next);
      imported = true;
      StartFreshStructure();
      MakeCurrent(ws.Paths.WorkDir);
      // Recording the folder here makes it the starting folder of the next import.
      ws.Paths.directoryinfo = ws.Paths.WorkDir.string();
      try {
        WriteDirinf(ws.Paths.StartupDir, ws.Paths.WorkDir);
      } catch (const common::FileError &e) {
        dialogs.Message(e.what()); // the folder is not remembered; the import stands
      }
      PaintBox1->setEnabled(true);
      if (FileListAction)
        FileListAction->setEnabled(true);
      setWindowTitle(QString("Orva2025d X-ray/DFT/etc: ") + PathText(path));
      // A model in a real cell can be saved; one in the 1 A pseudo-cell is refused at the save.
      if (SaveAction && !ws.CartesianMode && ws.Doc.HeaderCount > 0)
        SaveAction->setEnabled(true);
      // The report's messages are held back and shown after the redraw below.
      told = report.Messages;
      if (!report.DroppedLabels.empty())
        told.push_back(DroppedLabelsMessage(report.DroppedLabels, report.DroppedLines));
      if (!report.ClosingMessage.empty())
        told.push_back(report.ClosingMessage);
    });
  }
  common::Pause(20);
  // This whole sequence runs only after a successful import; a refused file leaves the old drawing
  // untouched.
  if (imported) {
    clearpeaksClick();
    InitGraphics();
    ReAssignFV1Click(ws);
    UnitCellClick();
    DetectMaxMin();
    DetectConnection();
    DrawMolecule();
    ClearPlaneWindow();
    NotifyModelChanged();
  }
  common::Pause(20);
  if (imported)
    DrawMolecule();
  // Shown last, so each message appears over the newly drawn structure.
  for (const auto &m : told)
    dialogs.Message(m);
}

void TForm1::CIF1Click() {
  RunImport(static_cast<int>(ImportFormat::Cif));
}
void TForm1::FDAT1Click() {
  RunImport(static_cast<int>(ImportFormat::Fdat));
}
void TForm1::XYZFree1Click() {
  RunImport(static_cast<int>(ImportFormat::Xyz));
}
void TForm1::ABCFree1Click() {
  RunImport(static_cast<int>(ImportFormat::Cartesian));
}
void TForm1::PDB1Click() {
  RunImport(static_cast<int>(ImportFormat::Pdb));
}

// The proposed name is derived from the current file name with the given extension and offered in
// the working folder. Cancelling writes nothing.
void TForm1::SaveLines(const std::string &extension, const std::vector<std::string> &lines) {
  fs::path proposed = NumberedName(ws.Paths.CurrentFileName, extension);
  auto chosen = dialogs.SaveFile("Save", ws.Paths.WorkDir, proposed.filename().string(), "");
  if (!chosen)
    return;
  common::Guarded(dialogs, [&] { common::WriteLines(*chosen, lines); });
}

// The lines are made before the save dialog: a coordinate without text in its columns
// refuses the export, and no file name is asked for.
void TForm1::SaveCartesian1Click() {
  // Without a loaded file or any atom, the command does nothing and shows no message.
  if (ws.Paths.CurrentFileName.empty() || ws.AtomCount + ws.HCount == 0)
    return;
  std::vector<std::string> lines;
  if (common::Guarded(dialogs, [&] { lines = CartesianLines(ws); }))
    SaveLines(".abc", lines);
}

void TForm1::SavePDB1Click() {
  if (ws.Paths.CurrentFileName.empty() || ws.AtomCount + ws.HCount == 0)
    return;
  std::vector<std::string> lines;
  if (common::Guarded(dialogs, [&] { lines = PdbLines(ws); }))
    SaveLines(".pdb", lines);
}

// Unlike the Cartesian and PDB saves, this one needs only a loaded file name, not a non-zero atom
// count.
void TForm1::ExportXYZClick() {
  if (ws.Paths.CurrentFileName.empty())
    return;
  std::vector<std::string> lines;
  if (common::Guarded(dialogs, [&] { lines = XyzLines(ws); }))
    SaveLines(".xyz", lines);
}

void TForm1::SaveFragment1Click() {
  // A refusal is reported and nothing is built. Otherwise the lines are built before the
  // "fragments" folder under the startup folder is created, and any error creating it is ignored.
  if (auto refusal = FragmentRefusal(ws)) {
    dialogs.Message(*refusal);
    return;
  }
  std::vector<std::string> lines;
  if (!common::Guarded(dialogs, [&] { lines = FragmentLines(ws); }))
    return;
  fs::path folder = ws.Paths.StartupDir / "fragments";
  std::error_code ec;
  fs::create_directories(folder, ec);
  auto chosen = dialogs.SaveFile("Save Fragment", folder, "", "");
  if (!chosen)
    return;
  common::Guarded(dialogs, [&] { common::WriteLines(*chosen, lines); });
}

// The coordinates are built first, so a failure stops before the window is touched. The window is
// then shrunk to fit inside the main window and centred on it. For example, with the main window
// at x = 100, width 800, and a form 400 wide, the form lands at 100 + 400 - 200 = 300.
void TForm1::SaveGaussianCom1Click() {
  if (!windows || !windows->Form25)
    return;
  std::vector<std::string> coordinates;
  if (!common::Guarded(dialogs, [&] { coordinates = GaussianCoordinateLines(ws); }))
    return;
  TForm25 &form = *windows->Form25;
  QSize size = form.size().boundedTo(this->size());
  form.resize(size);
  form.move(x() + width() / 2 - size.width() / 2, y() + height() / 2 - size.height() / 2);
  fs::path folder = ws.Paths.StartupDir / "gaussian";
  common::Guarded(dialogs, [&] {
    std::error_code ec;
    // Only pair 1 is loaded, and only the files that exist; a missing file leaves the rows from an
    // earlier use in place.
    if (fs::exists(folder / "head1.inf", ec))
      form.SetHead(common::ReadLines(folder / "head1.inf"));
    if (fs::exists(folder / "tail1.inf", ec))
      form.SetTail(common::ReadLines(folder / "tail1.inf"));
  });
  {
    // The templates shown are pair 1, so the job number says 1 too.
    QSignalBlocker block(form.SpinEdit3);
    form.SpinEdit3->setValue(1);
  }
  // A copy of the coordinates goes to coordinates.abc in the gaussian folder. A failure to create
  // the folder or to write the copy does not stop the window.
  try {
    std::error_code ec;
    fs::create_directories(folder, ec);
    common::WriteLines(folder / "coordinates.abc", coordinates);
  } catch (const common::AppError &) {
    // A read-only program folder: the grid is filled from memory all the same.
  }
  form.SetCoordinates(std::move(coordinates));
  form.show();
  form.raise();
}

// The title must keep some text after TrimControl, or the window stays open with a message. The
// window is hidden after SaveLines even when the save dialog was cancelled.
void TForm1::ExportGaussian1Click() {
  if (!windows || !windows->Form25)
    return;
  TForm25 &form = *windows->Form25;
  GaussianJob job;
  job.Title = form.Title->text().toStdString();
  if (common::TrimControl(job.Title).empty()) {
    dialogs.Message(EmptyTitleMessage);
    return;
  }
  job.Head = form.HeadRows();
  job.Coordinates = form.CoordinateRows();
  job.Tail = form.TailRows();
  job.Charge = form.SpinEdit1->value();
  job.Multiplicity = form.SpinEdit2->value();
  SaveLines(".com", GaussianInputLines(job));
  form.hide();
  DrawMolecule();
  DrawMolecule();
}

// The checks run in order: a loaded model with atoms, a real cell rather than the pseudo-cell,
// then the SFAC refusal. The file is built in full before a name is asked for.
void TForm1::CreateNewIns1Click() {
  if (ws.Paths.CurrentFileName.empty() || ws.AtomCount + ws.HCount == 0) {
    dialogs.Message(NothingToWriteMessage);
    return;
  }
  if (ws.CartesianMode) {
    dialogs.Message(PseudoCellInsMessage);
    return;
  }
  if (std::string refusal = SfacNumberRefusal(ws); !refusal.empty()) {
    dialogs.Message(refusal);
    return;
  }
  NewInsFile file;
  if (!common::Guarded(dialogs, [&] { file = NewInstructionFile(ws); }))
    return;
  auto chosen = dialogs.SaveFile("Save", ws.Paths.WorkDir, "NewOne.ins", "");
  if (!chosen)
    return;
  // The working-coordinate rows and Form29 are refilled once a name is chosen, before the write,
  // so they change even if the write then fails.
  WorkingCoordinateRows = WorkingGridRows(file.Atoms);
  if (windows && windows->Form29)
    windows->Form29->Refill(WorkingCoordinateRows);
  // The warnings come after WriteLines, so a write that throws shows none of them.
  common::Guarded(dialogs, [&] {
    common::WriteLines(*chosen, file.Lines);
    for (const auto &w : file.Warnings)
      dialogs.Message(w);
  });
}

// The listing's name comes from the current file. When the listing is missing, its message is
// shown and the export still goes ahead with no listing.
void TForm1::Savetexsaninsatomspks1Click() {
  if (ws.Paths.CurrentFileName.empty())
    return;
  common::Guarded(dialogs, [&] {
    const fs::path listing = ListingFileName(ws.Paths.CurrentFileName);
    std::optional<TexsanListing> rows;
    std::error_code ec;
    if (fs::exists(listing, ec))
      rows =
          TexsanListing{common::ShownPath(listing), TexsanListingRows(common::ReadLines(listing))};
    else
      dialogs.Message(TexsanNoListingMessage(listing));
    // The creation text uses the user's locale in its short date-and-time format.
    const std::string created =
        QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
    // Built whole before anything is written, so a listing word that is no number leaves
    // no file half made.
    TexsanFiles files = TexsanExport(ws, rows, created);
    // The three files go next to the current file, not into the working folder, and each uses LF
    // line ends.
    const fs::path folder = ws.Paths.CurrentFileName.parent_path();
    common::WriteLines(folder / "texsan.ins", files.Ins, common::LineEnd::Lf);
    common::WriteLines(folder / "atoms.dat", files.Atoms, common::LineEnd::Lf);
    common::WriteLines(folder / "atoms.pks", files.Peaks, common::LineEnd::Lf);
    // Only when a listing was read does the document buffer get replaced by the table's row texts
    // plus one empty line. The texts are moved out, since `rows` is not used afterwards.
    if (rows) {
      ws.Doc.FileBuffer.clear();
      for (auto &r : rows->Rows)
        ws.Doc.FileBuffer.push_back(std::move(r.Text));
      ws.Doc.FileBuffer.push_back("");
    }
    // The export's messages come first and the completion message last.
    for (const auto &m : files.Messages)
      dialogs.Message(m);
    dialogs.Message(TexsanDoneMessage);
  });
}

} // namespace orva
