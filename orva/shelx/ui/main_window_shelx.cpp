// The main window's instruction-file commands: reading into the model, saving, checks.
#include "orva/view/ui/main_window.h"

#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/model_checks.h"

#include <QMenu>
#include <QMenuBar>

namespace orva {

void TForm1::BuildShelxUi() {
  QMenu *menu = FileMenu ? FileMenu : menuBar()->addMenu("File");
  SaveAction = new QAction("Save *.ins", this);
  SaveAction->setShortcut(QKeySequence("Ctrl+S"));
  SaveAction->setEnabled(false); // nothing to save before a file is open
  connect(SaveAction, &QAction::triggered, this, &TForm1::Save1Click);
  QList<QAction *> actions = menu->actions();
  menu->insertAction(actions.size() > 1 ? actions[1] : nullptr, SaveAction);
}

void TForm1::NotifyModelChanged() {
  emit ModelChanged();
}

bool TForm1::FileProcess(const std::filesystem::path &file) {
  ReaderEvents events;
  Workspace next;
  bool read = common::Guarded(dialogs, [&] { next = ReadInstructionFile(ws, file, events); });
  if (!read)
    return false; // the message named the file and the line; the model stays
  ws = std::move(next);
  StartFreshStructure();
  for (const auto &m : events.Messages)
    dialogs.Message(m);
  if (events.HtabImported)
    common::Guarded(dialogs, [&] {
      common::WriteLines(file.parent_path() / "htab_codes_checking.txt", events.HtabCheckLines);
    });
  // The refresh of the fixing window keeps only the free variables still referred to.
  ReAssignFV1Click(ws);
  UnitCellClick();
  DuplicationCheckClick();
  NonPosCheckClick();
  if (SaveAction)
    SaveAction->setEnabled(true);
  return true;
}

void TForm1::Save1Click() {
  if (ws.CartesianMode) {
    // Angstrom in a 1 A pseudo-cell: SHELXL would read them as fractions of the header's cell,
    // and values of 10 or more as fixed parameters.
    dialogs.Message("This model comes from a Cartesian or PDB file and sits in a 1 A "
                    "pseudo-cell, so it cannot be saved as a *.ins file. Save it as Cartesian, PDB "
                    "or XYZ coordinates instead.");
    return;
  }
  if (ws.Paths.CurrentFileName.empty() || ws.Doc.HeaderCount < 1)
    return;
  std::vector<std::string> longLabels, warnings;
  std::string note;
  bool saved = common::Guarded(dialogs, [&] {
    bool wasRes = common::UpperAscii(ws.Paths.CurrentFileName.extension().string()) == ".RES";
    SaveResult r = SaveInstructionFile(ws, CurrentDateText());
    if (wasRes)
      setWindowTitle(QString("Orva2025d X-ray/DFT/etc: ") + common::NameToQ(r.Written.string()));
    longLabels = r.LongLabels;
    warnings = r.Warnings;
    note = SavedNote(r);
  });
  if (!saved)
    return;
  for (const auto &w : warnings)
    dialogs.Message(w);
  if (!note.empty())
    dialogs.Message(note);
  DuplicationCheckClick();
  if (!longLabels.empty())
    dialogs.Message(LongLabelWarning(longLabels));
}

void TForm1::DuplicationCheckClick() {
  if (ws.AsymAtomCount + ws.AsymHCount == 0)
    return;
  std::vector<std::string> rows = DuplicateLabels(ws);
  if (rows.empty())
    return;
  StringGrid3.resize(1);
  for (const auto &r : rows)
    StringGrid3.push_back({r, "Duplicated"});
  dialogs.Message(DuplicateMessage(static_cast<int>(rows.size())));
}

void TForm1::NonPosCheckClick() {
  std::vector<NonPositiveAtom> atoms = NonPositiveAtoms(ws);
  if (atoms.empty())
    return;
  StringGrid3.assign(1, {"No.", "Non-Positive"});
  for (const auto &a : atoms)
    StringGrid3.push_back({std::to_string(a.Index), a.Label});
  dialogs.Message(NonPositiveMessage(static_cast<int>(atoms.size())));
}

} // namespace orva
