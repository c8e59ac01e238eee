// The main window's renaming of labels in instruction lines, whole-model commands, listing
// feedback, peaks window and job-command window.
#include "orva/view/ui/main_window.h"

#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/model/file_buffer.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/label_renaming.h"
#include "orva/shelx/listing_feedback.h"
#include "orva/shelx/ui/job_command_window.h"
#include "orva/shelx/ui/listing_windows.h"
#include "orva/shelx/ui/peaks_window.h"
#include "orva/shelx/whole_model.h"
#include "orva/view/geometry.h"
#include "orva/view/ui/paint_box.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace orva {
namespace {

// Limits the window to the main window's size and centres it on the main window.
void ShowCentred(QWidget *main, QWidget *w) {
  // The window is shrunk to the main window's frame first, so the centring below uses its final
  // size. For example, a 400x300 window over a main frame at (100,50) sized 1000x800 lands near
  // (400,300), less half of its own frame border.
  QRect m = main->frameGeometry();
  w->resize(std::min(w->width(), m.width()), std::min(w->height(), m.height()));
  w->move(m.left() + m.width() / 2 - w->frameGeometry().width() / 2,
          m.top() + m.height() / 2 - w->frameGeometry().height() / 2);
  w->show();
  w->raise();
}

// The column count is the widest row's length, so shorter rows leave their trailing cells without
// items. For example, rows {a,b} and {c} give 2 rows and 2 columns with cell (1,1) empty. The
// table takes ownership of each new item.
void FillTable(QTableWidget *t, const std::vector<std::vector<std::string>> &rows) {
  size_t width = 0;
  for (const auto &r : rows)
    width = std::max(width, r.size());
  t->setRowCount(static_cast<int>(rows.size()));
  t->setColumnCount(static_cast<int>(width));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      t->setItem(static_cast<int>(r), static_cast<int>(c),
                 new QTableWidgetItem(common::ToQ(rows[r][c])));
}

std::vector<std::string> ListingLines(const std::filesystem::path &file) {
  return common::ReadLines(file);
}

} // namespace

// Inserting before ExitAction keeps both new entries above Exit, so this expects BuildFilesUi to
// have built the File menu already; otherwise the menu is looked up by name.
void TForm1::BuildToolsUi() {
  QMenu *file = FileMenu ? FileMenu : MenuNamed("File");
  ReadPeaks1 = new QAction("Read (Overlay) Q-Peaks in *.ins/*.res", this);
  connect(ReadPeaks1, &QAction::triggered, this, &TForm1::ReadPeaks1Click);
  ShowtheWorkingGrids1 = new QAction("Show the Working Grids for Renumbering", this);
  ShowtheWorkingGrids1->setShortcut(QKeySequence(Qt::Key_F10));
  connect(ShowtheWorkingGrids1, &QAction::triggered, this, &TForm1::ShowtheWorkingGrids1Click);
  file->insertAction(ExitAction, ReadPeaks1);
  file->insertAction(ExitAction, ShowtheWorkingGrids1);

  QMenu *params = MenuNamed("Params");
  ShowPeaks1 = params->addAction("List of Peaks");
  ShowPeaks1->setCheckable(true);
  ShowPeaks1->setShortcut(QKeySequence("Ctrl+D"));
  connect(ShowPeaks1, &QAction::triggered, this, [this] {
    // The toggle reads the check mark as it was before the click.
    ShowPeaks1->setChecked(!ShowPeaks1->isChecked());
    ShowPeaks1Click();
  });

  QMenu *commands = MenuNamed("Commands");
  LS1 = commands->addAction("Edit Shelxl-97 Commands");
  LS1->setCheckable(true);
  LS1->setShortcut(QKeySequence("Ctrl+E"));
  // As with the peaks toggle, Qt flips the check mark before triggered fires, and flipping it back
  // lets LS1Click see the state from before the click and set the final mark itself.
  connect(LS1, &QAction::triggered, this, [this] {
    LS1->setChecked(!LS1->isChecked());
    LS1Click();
  });
  OMITHKLusinglst1 =
      commands->addAction("OMIT HKL using *.lst", this, &TForm1::OMITHKLusinglst1Click);
  SplitAtomusinglst1 =
      commands->addAction("Split Atom using *.lst", this, &TForm1::SplitAtomusinglst1Click);
  InvertStructure1 = commands->addAction("Invert Structure", this, &TForm1::InvertStructure1Click);

  // Without Panel5 the InitBnds button is never created, and Button1 stays as it was.
  if (Panel5) {
    Button1 = new QPushButton("InitBnds", Panel5);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    if (Panel5->layout())
      Panel5->layout()->addWidget(Button1);
    Panel5->adjustSize();
  }

  // The working grids: the token grid of the last renaming and the shared two-column list.
  WorkingGrids = new QWidget(this);
  auto *row = new QHBoxLayout(WorkingGrids);
  row->setContentsMargins(0, 0, 0, 0);
  // The object names are what FillWorkingGrids uses to tell the two tables apart. Table 0 takes
  // three parts of the width and table 1 takes one.
  for (int i = 0; i < 2; ++i) {
    auto *t = new QTableWidget(WorkingGrids);
    t->setObjectName(i == 0 ? "StringGrid1" : "StringGrid3");
    t->horizontalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(18);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    row->addWidget(t, i == 0 ? 3 : 1);
  }
  WorkingGrids->hide();
}

// ---- renaming ----

void TForm1::DecodeCommandsClick() {
  RenameResult r;
  // If the renaming throws, Guarded has shown the message, and the grids and the model
  // notification are skipped.
  bool done = common::Guarded(dialogs, [&] { r = RenameLabelsInModel(ws); });
  if (!done)
    return;
  StringGrid1 = std::move(r.WorkingGrid);
  // The shared list shows the pairs, as the last user of it.
  StringGrid3.assign(1, {"OldName", "NewName"});
  for (const auto &p : ws.RenameTable)
    StringGrid3.push_back({p.OldName, p.NewName});
  if (WorkingGrids && !WorkingGrids->isHidden())
    FillWorkingGrids();
  NotifyModelChanged();
  if (r.Replaced)
    dialogs.Message(RenameNoticeMessage);
}

void TForm1::FillWorkingGrids() {
  // Any table not named StringGrid1 gets only the first two entries of each StringGrid3 row. Every
  // assignment to StringGrid3 in this code pushes rows of exactly two.
  auto tables = WorkingGrids->findChildren<QTableWidget *>();
  for (auto *t : tables) {
    if (t->objectName() == "StringGrid1") {
      FillTable(t, StringGrid1);
    } else {
      std::vector<std::vector<std::string>> rows;
      for (const auto &r : StringGrid3)
        rows.push_back({r[0], r[1]});
      FillTable(t, rows);
    }
  }
}

void TForm1::ShowtheWorkingGrids1Click() {
  if (WorkingGrids->isHidden()) {
    FillWorkingGrids();
    // The grids take the bottom 250 pixels less a 10 pixel gap. For example, a window 700 high
    // puts them at y=450 with a height of 240.
    WorkingGrids->setGeometry(0, height() - 250, width(), 250 - 10);
    WorkingGrids->show();
    WorkingGrids->raise();
    ShowtheWorkingGrids1->setText("Hide the Working Grids");
  } else {
    // Before hiding, the grids are moved below the window's bottom edge. The molecule is then
    // redrawn only when there are atoms.
    WorkingGrids->move(0, height() + 50);
    WorkingGrids->hide();
    ShowtheWorkingGrids1->setText("Show the Working Grids");
    if (ws.AsymAtomCount > 0) {
      DrawMolecule();
      DrawMolecule();
    }
  }
}

// ---- whole-model commands ----

void TForm1::InvertStructure1Click() {
  // With no atoms, H atoms or peaks there is nothing to invert. The caveat is computed from the
  // inverted model but shown only after the redraw and the notification.
  if (ws.AsymAtomCount + ws.AsymHCount + ws.AsymPeakCount == 0)
    return;
  InvertStructure(ws);
  std::string caveat = InvertCaveat(ws);
  InitGraphics();
  UnitCellClick();
  DetectMaxMin();
  DetectConnection();
  DrawMolecule();
  NotifyModelChanged();
  if (!caveat.empty())
    dialogs.Message(caveat);
}

void TForm1::ReadPeaks1Click() {
  auto chosen =
      dialogs.OpenFile("Read (Overlay) Q-Peaks", ws.Paths.WorkDir, "SHELX files (*.ins *.res)");
  if (!chosen)
    return;
  // The peaks are read into a copy, so a throw leaves ws untouched. When ReadOverlayPeaks refuses,
  // only the file buffer takes the chosen file's lines.
  common::Guarded(dialogs, [&] {
    std::vector<std::string> buffer = LoadFileBuffer(*chosen);
    Workspace next = ws;
    next.Doc.FileBuffer = buffer;
    if (!ReadOverlayPeaks(next, buffer)) {
      ws.Doc.FileBuffer = std::move(buffer);
      return;
    }
    ws = std::move(next);
    InitGraphics();
    UnitCellClick();
    DetectMaxMin();
    DetectConnection();
    DrawMolecule();
    NotifyModelChanged();
  });
}

void TForm1::ReverseXYZ1Click() {
  // Only the peak at index AsymPeakCount is converted. Its Cartesian position is taken as an
  // offset from the reference point at [2][9], and each fractional component is computed from that
  // one offset.
  int i = ws.AsymPeakCount;
  if (i < 1)
    return;
  const ReferencePoints &rp = ws.RefPoints;
  double dx = ws.CartX[Peak][i] - rp.X[2][9], dy = ws.CartY[Peak][i] - rp.Y[2][9],
         dz = ws.CartZ[Peak][i] - rp.Z[2][9];
  ws.FracX[Peak][i] = CartToFracComponent(rp, 1, dx, dy, dz);
  ws.FracY[Peak][i] = CartToFracComponent(rp, 2, dx, dy, dz);
  ws.FracZ[Peak][i] = CartToFracComponent(rp, 3, dx, dy, dz);
}

void TForm1::Button1Click() {
  DetectConnection();
}

// ---- listing feedback ----

bool TForm1::AddOMIT(const std::string &h, const std::string &k, const std::string &l) {
  // A non-empty problem text means the indices were refused; the message is shown and no line is
  // inserted.
  if (std::string problem = OmitIndexProblem(h, k, l); !problem.empty()) {
    dialogs.Message(problem);
    return false;
  }
  bool added = common::Guarded(
      dialogs, [&] { InsertHeaderLines(ws.Doc, ws.Limits.CmdMax, {OmitLine(h, k, l)}); });
  if (added)
    NotifyModelChanged();
  return added;
}

void TForm1::OMITHKLusinglst1Click() {
  // Without Form7 or an opened file, or when the listing file named after the current file is not
  // a regular file, the command returns silently.
  if (!windows || !windows->Form7 || ws.Paths.CurrentFileName.empty())
    return;
  std::filesystem::path lst = ListingFileName(ws.Paths.CurrentFileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(lst, ec))
    return;
  common::Guarded(dialogs, [&] {
    windows->Form7->Fill(ReadDisagreeableReflections(ListingLines(lst)));
    ShowCentred(this, windows->Form7.get());
  });
}

void TForm1::SplitAtomusinglst1Click() {
  if (!windows || !windows->Form8 || ws.Paths.CurrentFileName.empty())
    return;
  std::filesystem::path lst = ListingFileName(ws.Paths.CurrentFileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(lst, ec))
    return;
  common::Guarded(dialogs, [&] {
    bool found = false;
    auto rows = ReadSplitProposals(ListingLines(lst), found);
    TForm8 *f = windows->Form8.get();
    f->Fill(rows, found);
    QRect m = frameGeometry();
    f->resize(std::min(f->width(), m.width()), std::min(f->height(), m.height()));
    // The window is aligned to the main window's top-right corner. For example, a main frame with
    // left 100 and width 1000 puts a 300-wide window at x=800.
    f->move(m.left() + m.width() - f->frameGeometry().width(), m.top());
    f->show();
    f->raise();
  });
}

bool TForm1::AddSplitAtoms(const std::string &parent, const std::string &nameA,
                           const std::string &nameB,
                           const std::array<std::string, 6> &coordinates) {
  bool added = false;
  // The atoms are appended to a copy, and ws is replaced only when AppendSplitAtoms reports
  // success.
  bool ok = common::Guarded(dialogs, [&] {
    Workspace next = ws;
    added = AppendSplitAtoms(next, parent, nameA, nameB, coordinates);
    if (added)
      ws = std::move(next);
  });
  // A refusal names the missing parent. A throw was already reported by Guarded, so no second
  // message is shown.
  if (ok && !added)
    dialogs.Message(SplitParentMissingMessage(parent));
  if (!ok || !added)
    return false;
  // The reset and re-centring place the new atoms with the others.
  InitGraphics();
  DetectMaxMin();
  DetectConnection();
  DrawMolecule();
  DrawMolecule();
  NotifyModelChanged();
  // The new labels may clash with existing ones, so the duplicate check runs again.
  DuplicationCheckClick();
  return true;
}

// ---- peaks and job-command windows ----

void TForm1::ShowPeaks1Click() {
  if (!windows || !windows->Form9)
    return;
  TForm9 *f = windows->Form9.get();
  // The mark still shows the state from before the click. A checked mark means the window was
  // shown, so it is hidden and unchecked; otherwise it is filled, shown and checked.
  if (ShowPeaks1->isChecked()) {
    ShowPeaks1->setChecked(false);
    f->hide();
    if (ws.AsymAtomCount > 0) {
      DrawMolecule();
      DrawMolecule();
    }
    return;
  }
  ShowPeaks1->setChecked(true);
  f->Fill();
  ShowCentred(this, f);
}

void TForm1::LS1Click() {
  if (!windows || !windows->Form5)
    return;
  TForm5 *f = windows->Form5.get();
  if (LS1->isChecked()) {
    LS1->setChecked(false);
    f->hide();
    if (ws.AsymAtomCount > 0) {
      DrawMolecule();
      DrawMolecule();
    }
    return;
  }
  LS1->setChecked(true);
  f->FillGrid();
  ShowCentred(this, f);
}

} // namespace orva
