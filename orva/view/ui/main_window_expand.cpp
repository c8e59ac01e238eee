// The main window's symmetry expansion and packing view, the packing range and file buffer
// commands, and the order of the main menu.
#include "common/errors.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/mouse_modes.h"
#include "orva/view/expansion.h"
#include "orva/view/packing.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/packing_range_window.h"
#include "orva/view/ui/paint_box.h"
#include "orva/view/ui/wait_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringListModel>

namespace orva {

namespace {

// Shown in the unit text box when an expansion search finds no connected unit, with the spinner
// then limited to 0.
const char *const NoConnectionText = "No Connection Detected!";
const char *const PackingViewText = "Packing View";

// The unit list files of the working folder.
std::filesystem::path UnitFilePath(const Workspace &ws, const char *name) {
  return ws.Paths.WorkDir.empty() ? std::filesystem::path(name) : ws.Paths.WorkDir / name;
}

// Closes the "Wait!" window however the search ends.
struct WaitShown {
  TForm21 *wait;
  WaitShown(OrvaWindows *w, const QWidget &main) : wait(w ? w->Form21.get() : nullptr) {
    if (wait)
      wait->ShowOver(main);
  }
  void Hide() {
    if (wait)
      wait->hide();
  }
  ~WaitShown() { Hide(); }
};

} // namespace

void TForm1::BuildExpandUi() {
  // Wraps each menu slot in common::Guarded with the window's dialogs, so every command added here
  // runs the same way.
  auto item = [this](QAction *action, void (TForm1::*slot)()) {
    connect(action, &QAction::triggered, this,
            [this, slot] { common::Guarded(dialogs, [&] { (this->*slot)(); }); });
  };

  // View > "Expand Connections", "Packing View", after the switches.
  QMenu *view = MenuNamed("View");
  Expand2 = new QAction("Expand Connections", this);
  Expand2->setCheckable(true);
  Expand2->setShortcut(QKeySequence("Ctrl+A"));
  Packing1 = new QAction("Packing View", this);
  Packing1->setCheckable(true);
  Packing1->setShortcut(QKeySequence("Ctrl+P"));
  QAction *before = nullptr;
  const auto viewItems = view->actions();
  // The loop does not break, so the last match wins; the new items go in front of the separator
  // just before NumericalPositions1 if there is one, and are appended at the end when
  // NumericalPositions1 is not in the menu.
  for (int n = 0; n < viewItems.size(); ++n)
    if (viewItems[n] == NumericalPositions1)
      before = n > 0 && viewItems[n - 1]->isSeparator() ? viewItems[n - 1] : viewItems[n];
  view->insertActions(before, {Expand2, Packing1});
  item(Expand2, &TForm1::Expand2Click);
  item(Packing1, &TForm1::Packing1Click);

  // Preferences > "Packing View Range" first.
  QMenu *prefs = MenuNamed("Preferences");
  PackingRange1 = new QAction("Packing View Range", this);
  // Placed before the first Preferences item, or appended when the menu is still empty.
  prefs->insertAction(prefs->actions().isEmpty() ? nullptr : prefs->actions().first(),
                      PackingRange1);
  item(PackingRange1, &TForm1::PackingRange1Click);

  // File > "Show the File Buffer" (F9), before the working grids and "Exit".
  ShowtheFileBuffer1 = new QAction("Show the File Buffer", this);
  ShowtheFileBuffer1->setShortcut(QKeySequence(Qt::Key_F9));
  QAction *fileBefore = ExitAction;
  // The first item bound to F10 marks where the working grids start; without one, the new item
  // goes just before Exit.
  for (QAction *a : FileMenu->actions())
    if (a->shortcut() == QKeySequence(Qt::Key_F10)) {
      fileBefore = a;
      break;
    }
  FileMenu->insertAction(fileBefore, ShowtheFileBuffer1);
  item(ShowtheFileBuffer1, &TForm1::ShowtheFileBuffer1Click);
  auto *bufferView = new QListView(this);
  bufferView->setModel(new QStringListModel(bufferView));
  bufferView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  bufferView->setUniformItemSizes(true);
  bufferView->hide();
  // Stored as StringGrid2 and cast back to QListView in ShowtheFileBuffer1Click, so it must stay a
  // QListView with a QStringListModel.
  StringGrid2 = bufferView;

  // The "Yellow SpinButton" and the text of its unit, hidden until a search or reload.
  UnitBar = new QWidget(PaintBox1);
  auto *bar = new QHBoxLayout(UnitBar);
  bar->setContentsMargins(2, 2, 2, 2);
  SpinEdit19 = new QSpinBox(UnitBar);
  SpinEdit19->setRange(0, MaxConnectedUnits);
  SpinEdit19->setToolTip("Symmetry units shown");
  SpinEdit19->setStyleSheet("QSpinBox { background: yellow; color: black; }");
  Edit4 = new QLineEdit("Symmetry Code", UnitBar);
  Edit4->setReadOnly(true);
  Edit4->setFixedWidth(230);
  bar->addWidget(SpinEdit19);
  bar->addWidget(Edit4);
  UnitBar->adjustSize();
  UnitBar->hide();
  // valueChanged fires for every programmatic change too, which is why SetUnitSpinner blocks
  // signals while it adjusts the range.
  connect(SpinEdit19, &QSpinBox::valueChanged, this,
          [this] { common::Guarded(dialogs, [&] { SpinEdit19Change(); }); });

  // "ReExp", "RePck" and "Remove" on the action panel.
  ReExp1 = new QPushButton("ReExp", Panel5);
  RePck1 = new QPushButton("RePck", Panel5);
  Remove1 = new QPushButton("Remove", Panel5);
  ReExp1->setToolTip("Show again the units of expand.txt in the working folder");
  RePck1->setToolTip("Show again the units of packing.txt in the working folder");
  Remove1->setToolTip("Back to the asymmetric unit");
  for (QPushButton *b : {ReExp1, RePck1, Remove1}) {
    b->setFocusPolicy(Qt::NoFocus);
    // Without a layout the buttons are still children of Panel5 but are left unplaced.
    if (Panel5->layout())
      Panel5->layout()->addWidget(b);
  }
  Panel5->adjustSize();
  connect(ReExp1, &QPushButton::clicked, this,
          [this] { common::Guarded(dialogs, [&] { ReExp1Click(); }); });
  connect(RePck1, &QPushButton::clicked, this,
          [this] { common::Guarded(dialogs, [&] { RePck1Click(); }); });
  connect(Remove1, &QPushButton::clicked, this,
          [this] { common::Guarded(dialogs, [&] { Remove1Click(); }); });

  BuildSpaceGroupUi();

  // The main menu in its order; menus made by other commands keep their place after these.
  const char *order[] = {"File",        "Import",  "Params", "View", "Commands",
                         "Preferences", "Options", "About",  "Help"};
  QMenuBar *menus = menuBar();
  QAction *next = nullptr;
  // Walks the list backwards: each menu found is moved just in front of the one placed before it,
  // and the last one found goes to the end. The found menus therefore end up in the listed order,
  // and names missing from the bar are skipped. Menus made by BuildSpaceGroupUi exist by this
  // point, so they take part too.
  for (int n = static_cast<int>(std::size(order)) - 1; n >= 0; --n) {
    for (QAction *a : menus->actions())
      if (a->menu() && a->text() == order[n]) {
        menus->removeAction(a);
        menus->insertAction(next, a);
        next = a;
        break;
      }
  }
}

// ---- The two switches ----

void TForm1::SetCheckBox4(bool checked) {
  // The guard keeps a repeated call from running the search or the redraw again; it also stops the
  // two handlers from triggering each other more than once.
  if (ws.Switches.Expand == checked)
    return;
  ws.Switches.Expand = checked;
  CheckBox4Click();
}

void TForm1::SetCheckBox31(bool checked) {
  if (ws.Switches.Packing == checked)
    return;
  ws.Switches.Packing = checked;
  CheckBox31Click();
}

void TForm1::UncheckExpansionModeBoxes() {
  for (MouseMode m :
       {MouseMode::Name, MouseMode::Delete, MouseMode::Locate, MouseMode::Adjust, MouseMode::SADI})
    UncheckModeBox(ws, m);
  SyncModeWidgets();
}

void TForm1::ShowUnitControls(bool shown) {
  PlaceUnitControls();
  UnitBar->setVisible(shown);
  if (shown)
    UnitBar->raise();
}

void TForm1::PlaceUnitControls() {
  if (!UnitBar)
    return;
  UnitBar->adjustSize();
  // Above the navigation row at the bottom edge.
  int row = SpinEdit1 ? SpinEdit1->height() : 0;
  // For example, with a paint box 500 high, a navigation row 24 high and a bar 30 high, y = 500 −
  // 24 − 30 − 2 = 444; a negative result is clamped to 0.
  UnitBar->move(0, std::max(0, PaintBox1->height() - row - UnitBar->height() - 2));
}

void TForm1::SetUnitSpinner(int maximum, int value, bool setValue) {
  // Blocks valueChanged, so changing the range or the value does not run SpinEdit19Change and
  // redraw halfway through.
  QSignalBlocker block(SpinEdit19);
  SpinEdit19->setMinimum(0);
  SpinEdit19->setMaximum(std::max(0, maximum));
  if (setValue)
    SpinEdit19->setValue(value);
}

void TForm1::ResetUnitControls() {
  // The switches are cleared directly, not through SetCheckBox4 or SetCheckBox31, so no redraw
  // runs here.
  ws.Switches.Expand = ws.Switches.Packing = false;
  Expand2->setChecked(false);
  Packing1->setChecked(false);
  ws.AppliedUnitCount = 0;
  ws.ExpansionCount = 0;
  ws.ReExpChk = ws.RePckChk = 0;
  ResetDisplayCounts(ws);
  SetUnitSpinner(MaxConnectedUnits, 0, true);
  Edit4->clear();
  ShowUnitControls(false);
  for (QPushButton *b : {ReExp1, RePck1, Remove1})
    b->show();
}

void TForm1::AddMolecule() {
  AppendCopies(ws, NonH, [this](const std::string &m) { dialogs.Message(m); });
}
void TForm1::AddHatoms1Click() {
  AppendCopies(ws, Hydrogen, [this](const std::string &m) { dialogs.Message(m); });
}
void TForm1::AddPeaks1Click() {
  AppendCopies(ws, Peak, [this](const std::string &m) { dialogs.Message(m); });
}

// With report set, each kind of copy is appended separately and any message reaches the user;
// AppendEnabledCopies gets an empty callback instead, so a rebuild stays silent.
void TForm1::AppendShownCopies(bool report) {
  if (report) {
    AddMolecule();
    if (ws.Switches.HExpOn)
      AddHatoms1Click();
    if (ws.Switches.PkExpOn)
      AddPeaks1Click();
  } else {
    AppendEnabledCopies(ws, {});
  }
}

void TForm1::FrameUnitCell() {
  PackFraming(ws);
  SetZoomLimit(); // the zoom is limited from the centre the framing sets
}

void TForm1::RebuildShownCopies() {
  // Nothing to rebuild when no unit is applied, or when the counts still equal the asymmetric
  // counts, meaning no copies were appended.
  if (ws.AppliedUnitCount <= 0 || ws.AtomCount + ws.HCount + ws.PeakCount ==
                                      ws.AsymAtomCount + ws.AsymHCount + ws.AsymPeakCount)
    return;
  // The user was told about a full table when the copies were first appended.
  ResetDisplayCounts(ws);
  AppendShownCopies(false);
  // Packing, whether live or reloaded, needs the unit cell framing again after the copies change.
  if (ws.Switches.Packing || ws.RePckChk == 1)
    FrameUnitCell();
}

void TForm1::CheckBox4Click() {
  // Turning expansion off redraws the asymmetric unit alone and brings back the reload buttons.
  if (!ws.Switches.Expand) {
    ws.AppliedUnitCount = 0;
    ResetDisplayCounts(ws);
    InitGraphics();
    DetectMaxMin();
    DetectConnection();
    DrawMolecule();
    for (QPushButton *b : {ReExp1, RePck1, Remove1})
      b->show();
    return;
  }
  if (!SpaceGroupChosen(ws)) {
    ws.Switches.Expand = false;
    Expand2->setChecked(false);
    dialogs.Message(kChooseSpaceGroupFirst);
    return;
  }
  UncheckExpansionModeBoxes();
  // Created before SetCheckBox31(false), so the wait window is already shown if turning packing
  // off redraws the picture.
  WaitShown wait(windows, *this);
  SetCheckBox31(false); // its return to the asymmetric unit shows the buttons again
  for (QPushButton *b : {ReExp1, RePck1, Remove1})
    b->hide();
  ws.ReExpChk = ws.RePckChk = 0; // the list is the search's from now on
  ws.AtomCount = ws.AsymAtomCount;
  InitGraphics();
  DetectMaxMin();
  ws.ExpansionCount = 0;
  // The search returns at most this many units, whichever bound is smaller.
  const int limit = std::min(MaxConnectedUnits, ws.Limits.SymMax);
  StoreUnits(ws, ExpansionSearch(ws, SpinEdit5->value(), limit));
  wait.Hide();
  if (ws.ExpansionCount == 0) {
    SetUnitSpinner(0, 0, true);
    Edit4->setText(NoConnectionText);
    ws.AppliedUnitCount = 0;
    ResetDisplayCounts(ws);
    // The bond lists and the picture follow the re-centred asymmetric unit.
    DetectConnection();
    DrawMolecule();
    return;
  }
  // The list is saved as expand.txt so that ReExp can show it again later.
  common::Guarded(dialogs, [&] { WriteUnitFile(UnitFilePath(ws, "expand.txt"), ws); });
  // Units are indexed from 1, so a value of 1 shows the first connected unit and 0 would show
  // none.
  SetUnitSpinner(ws.ExpansionCount, 1, true);
  Edit4->setText(common::ToQ(ws.ExpansionUnits[1].Text));
  ResetDisplayCounts(ws);
  ws.AppliedUnitCount = 1;
  AppendShownCopies(true);
  DetectConnection();
  DrawMolecule();
  dialogs.Message(std::to_string(ws.ExpansionCount) +
                  " Units Connected!  Change the Yellow SpinButton!");
}

void TForm1::CheckBox31Click() {
  if (!ws.Switches.Packing) {
    ws.AppliedUnitCount = 0;
    ResetDisplayCounts(ws);
    InitGraphics();
    DetectMaxMin();
    DetectConnection();
    DrawMolecule();
    for (QPushButton *b : {ReExp1, RePck1, Remove1})
      b->show();
    return;
  }
  if (!SpaceGroupChosen(ws)) {
    ws.Switches.Packing = false;
    Packing1->setChecked(false);
    dialogs.Message(kChooseSpaceGroupFirst);
    return;
  }
  UncheckExpansionModeBoxes();
  SetCheckBox4(false);
  for (QPushButton *b : {ReExp1, RePck1, Remove1})
    b->hide();
  ws.ReExpChk = ws.RePckChk = 0;
  ws.AtomCount = ws.AsymAtomCount;
  InitGraphics();
  DetectMaxMin();
  // Unlike expansion, the wait window appears only after the asymmetric unit has been reset and
  // its extent measured.
  WaitShown wait(windows, *this);
  ws.ExpansionCount = 0;
  const PackingBounds bounds = ParsePackingRange(ws.PackingRange);
  // Index 0 of ExpansionUnits is not a unit, so the capacity is one less than its size, and never
  // below 0.
  const int limit = std::max(0, static_cast<int>(ws.ExpansionUnits.size()) - 1);
  PackingResult found = PackingSearch(ws, bounds, limit);
  StoreUnits(ws, found.units);
  // When nothing is found, WaitShown's destructor hides the wait window and the display stays at
  // the asymmetric unit.
  if (ws.ExpansionCount == 0)
    return;
  common::Guarded(dialogs, [&] { WriteUnitFile(UnitFilePath(ws, "packing.txt"), ws); });
  // The value is left where it is: every unit is applied at once, and the spinner only chooses
  // which unit's text is shown.
  SetUnitSpinner(ws.ExpansionCount, 0, false);
  Edit4->setText(PackingViewText);
  ResetDisplayCounts(ws);
  ws.AppliedUnitCount = ws.ExpansionCount;
  AppendShownCopies(true);
  DetectConnection();
  FrameUnitCell();
  DrawMolecule();
  wait.Hide();
  // A full table is reported before the count, so both messages appear.
  if (found.full)
    dialogs.Message(PackedCapacityMessage(limit));
  dialogs.Message(std::to_string(ws.ExpansionCount) +
                  " Units Added!  Change the Yellow SpinButton for Information!");
}

// ---- The spinner, the reloads and Remove ----

void TForm1::SpinEdit19Change() {
  const int n = SpinEdit19->value();
  // Out of range, including 0, gives empty text rather than reading outside the units.
  Edit4->setText(n >= 1 && n <= ws.ExpansionCount
                     ? common::ToQ(ws.ExpansionUnits[static_cast<size_t>(n)].Text)
                     : QString());
  if (!ws.Switches.Expand && ws.ReExpChk != 1)
    return; // packing: only the unit's text
  ResetDisplayCounts(ws);
  InitGraphics();
  DetectMaxMin();
  // Clamped so the spinner can never apply more units than are stored; for example, 7 with 5
  // stored applies 5.
  ws.AppliedUnitCount = std::clamp(n, 0, ws.ExpansionCount);
  if (ws.AppliedUnitCount > 0)
    AppendShownCopies(true);
  DetectConnection();
  DrawMolecule();
}

void TForm1::ReExp1Click() {
  const auto file = UnitFilePath(ws, "expand.txt");
  std::error_code ec;
  // The error_code overload reports failure instead of throwing, so a missing or unreadable file
  // just leaves the view unchanged.
  if (!std::filesystem::is_regular_file(file, ec))
    return;
  const int limit = std::max(0, static_cast<int>(ws.ExpansionUnits.size()) - 1);
  // Checked whole before anything changes.
  UnitFile list = ReadUnitFile(file, ws.Symmetry.SymmetryOperatorCount(), limit);
  if (list.units.empty())
    return;
  ShowUnitControls(true);
  // ReExpChk = 1 makes SpinEdit19Change redraw on each value, as it does when expansion is live.
  ws.ReExpChk = 1;
  ws.RePckChk = 0;
  UncheckExpansionModeBoxes();
  StoreUnits(ws, list.units);
  SetUnitSpinner(ws.ExpansionCount, 1, true);
  Edit4->setText(common::ToQ(ws.ExpansionUnits[1].Text));
  ws.AppliedUnitCount = 1;
  ResetDisplayCounts(ws);
  InitGraphics();
  DetectMaxMin();
  AppendShownCopies(true);
  DetectConnection();
  DrawMolecule();
  // Reported after the picture is drawn, so the units that did fit are already shown.
  if (list.truncated)
    dialogs.Message(UnitFileCapacityMessage(limit));
}

void TForm1::RePck1Click() {
  const auto file = UnitFilePath(ws, "packing.txt");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return;
  const int limit = std::max(0, static_cast<int>(ws.ExpansionUnits.size()) - 1);
  UnitFile list = ReadUnitFile(file, ws.Symmetry.SymmetryOperatorCount(), limit);
  if (list.units.empty())
    return;
  ShowUnitControls(true);
  // RePckChk = 1 makes RebuildShownCopies re-frame the unit cell, as it does when packing is live.
  ws.RePckChk = 1;
  ws.ReExpChk = 0;
  UncheckExpansionModeBoxes();
  StoreUnits(ws, list.units);
  SetUnitSpinner(ws.ExpansionCount, 0, false);
  Edit4->setText(PackingViewText);
  ws.AppliedUnitCount = ws.ExpansionCount;
  ResetDisplayCounts(ws);
  InitGraphics();
  DetectMaxMin();
  AppendShownCopies(true);
  DetectConnection();
  FrameUnitCell();
  DrawMolecule();
  if (list.truncated)
    dialogs.Message(UnitFileCapacityMessage(limit));
}

void TForm1::Remove1Click() {
  // After a reload neither switch is on, so the copies are cleared here; otherwise turning off the
  // active switch runs its handler, which redraws the asymmetric unit.
  if (!ws.Switches.Expand && !ws.Switches.Packing) {
    ShowUnitControls(false);
    ws.AppliedUnitCount = 0;
    ResetDisplayCounts(ws);
    DetectConnection();
    DrawMolecule();
    ws.ReExpChk = ws.RePckChk = 0;
    return;
  }
  if (ws.Switches.Expand)
    SetCheckBox4(false);
  else
    SetCheckBox31(false);
}

// ---- Menu commands ----

namespace {

// Clears the current mouse command if it is one of these four, and unchecks the matching context
// menu entries that exist.
void ClearModeMarks(TForm1 &w) {
  for (ModeCommand c :
       {ModeCommand::Name1, ModeCommand::Delete2, ModeCommand::Adjust1, ModeCommand::SADI1}) {
    if (w.ws.Mouse.Checked == c)
      w.ws.Mouse.Checked = ModeCommand::None;
    auto it = w.PopupMenu3Items.find(c);
    if (it != w.PopupMenu3Items.end())
      it->second->setChecked(false);
  }
}

} // namespace

void TForm1::Expand2Click() {
  // The item's mark has already flipped: unchecked now means it was set before.
  if (!Expand2->isChecked()) {
    SetCheckBox4(false);
    ShowUnitControls(false);
    return;
  }
  SetCheckBox4(true);
  // CheckBox4Click clears the switch and the menu mark itself when no space group is chosen.
  if (!ws.Switches.Expand)
    return; // refused
  ClearModeMarks(*this);
  // Turning expansion on has already switched packing off; this only removes the menu item's mark.
  Packing1->setChecked(false);
  ws.PickCount = 0;
  ShowUnitControls(true);
}

void TForm1::Packing1Click() {
  if (!Packing1->isChecked()) {
    SetCheckBox31(false);
    ShowUnitControls(false);
    return;
  }
  SetCheckBox31(true);
  if (!ws.Switches.Packing)
    return;
  ClearModeMarks(*this);
  Expand2->setChecked(false);
  ws.PickCount = 0;
  ShowUnitControls(true);
}

void TForm1::PackingRange1Click() {
  if (!windows || !windows->Form14)
    return;
  TForm14 *f = windows->Form14.get();
  // Centres the window over the main window: with the main window at left 100 and width 800, and
  // the window 300 wide, x = 100 + 400 − 150 = 350.
  const QRect m = frameGeometry();
  f->move(m.left() + m.width() / 2 - f->frameGeometry().width() / 2,
          m.top() + m.height() / 2 - f->frameGeometry().height() / 2);
  f->show();
  f->raise();
}

void TForm1::ShowtheFileBuffer1Click() {
  auto *grid = static_cast<QListView *>(StringGrid2);
  // Memo1's visibility decides the direction, so the menu item toggles the buffer view.
  if (Memo1->isVisible()) {
    Memo1->hide();
    grid->hide();
    ShowtheFileBuffer1->setText("Show the File Buffer");
    // The picture is drawn again only when there is a loaded structure.
    if (ws.AsymAtomCount > 0) {
      DrawMolecule();
      DrawMolecule();
    }
    return;
  }
  QStringList lines;
  lines.reserve(static_cast<int>(ws.Doc.FileBuffer.size()));
  for (const std::string &l : ws.Doc.FileBuffer)
    lines << common::ToQ(l);
  static_cast<QStringListModel *>(grid->model())->setStringList(lines);
  // The width follows the window, kept between 200 and 640: a window 900 wide gives 640, and one
  // 150 wide gives 200.
  const int width = std::min(640, std::max(200, this->width() - 20));
  // The list spans y 42 to 367 and the memo starts at 367, taking the rest of the window but never
  // less than 60 high.
  grid->setGeometry(0, 42, width, std::max(60, 367 - 42));
  Memo1->setGeometry(0, 367, width, std::max(60, this->height() - 367));
  grid->show();
  grid->raise();
  Memo1->show();
  Memo1->raise();
  ShowtheFileBuffer1->setText("Hide the File Buffer");
}

} // namespace orva
