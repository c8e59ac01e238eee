// Main window: the commands that show the editors, the HFIX rules, the atom table, the list
// of working coordinates and the information windows.
#include "orva/app/ui/windows.h"
#include "orva/editing/ui/atom_table_window.h"
#include "orva/editing/ui/working_coordinates_window.h"
#include "orva/shelx/ins_editor.h"
#include "orva/shelx/ui/hfix_rules_window.h"
#include "orva/shelx/ui/ins_editor_window.h"
#include "orva/shelx/ui/text_editor_window.h"
#include "orva/view/ui/about_window.h"
#include "orva/view/ui/help_windows.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"
#include "orva/view/ui/websites_window.h"
#include "orva/view/working_coordinates.h"

#include "common/ui/guarded.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace orva {

namespace {

// Shrinks w to at most main's width, and to at most main's height unless height is false, and
// never enlarges it: a 900x700 window over an 800x600 main becomes 800x600, or 800x700 with height
// false.
void LimitToMain(QWidget *w, const QWidget *main, bool height = true) {
  w->resize(std::min(w->width(), main->width()),
            height ? std::min(w->height(), main->height()) : w->height());
}

// Puts the centre of w on the centre of main, using main's position and size: main at x 100 with
// width 800 and w 400 wide gives x = 100 + 400 - 200 = 300.
void PlaceCentred(QWidget *w, const QWidget *main) {
  w->move(main->x() + main->width() / 2 - w->width() / 2,
          main->y() + main->height() / 2 - w->height() / 2);
}

// Limits the size first, so that after the right edges are lined up the left edge of w does not
// lie left of main's; the top edges are lined up as well.
void PlaceRightAligned(QWidget *w, const QWidget *main) {
  LimitToMain(w, main);
  w->move(main->x() + main->width() - w->width(), main->y());
}

// Help style: as high as the drawing, level with it, centred across.
void PlaceHelpStyle(QWidget *w, const QWidget *main, const QWidget *drawing) {
  // The height is set to the drawing's height even when that makes the window taller than before;
  // only the width is capped at main's.
  w->resize(std::min(w->width(), main->width()), drawing->height());
  // Offsetting by half the difference between main and drawing heights centres a window of drawing
  // height within main: a main 800 high with a drawing 600 high puts the top at main.y + 100.
  w->move(main->x() + main->width() / 2 - w->width() / 2,
          main->y() + (main->height() - drawing->height()) / 2);
}

// Raising after showing brings a window that was already open, but covered, to the front.
void ShowCentred(QWidget *w, const QWidget *main) {
  LimitToMain(w, main);
  PlaceCentred(w, main);
  w->show();
  w->raise();
}

} // namespace

// Adds the items of the File, Params, Commands, Options, About and Help menus, creating any of
// these menus that does not exist yet, and then puts the menu bar into its standard order.
void TForm1::BuildInfoUi() {
  // Falls back to looking up the menu by its title when FileMenu has not been set.
  QMenu *file = FileMenu ? FileMenu : MenuNamed("File");
  EditIns1 = new QAction("Edit *.ins (the last saved)", this);
  // Goes before Save, or before Exit when there is no Save action; with a null action Qt appends
  // the item at the end of the menu.
  file->insertAction(SaveAction ? SaveAction : ExitAction, EditIns1);
  connect(EditIns1, &QAction::triggered, this, &TForm1::EditIns1Click);
  // Starts disabled; the aboutToShow handler below works the state out again each time the menu
  // opens, so it follows the current file name.
  EditIns1->setEnabled(false);
  // Enabled while there is a file to edit.
  connect(file, &QMenu::aboutToShow, this,
          [this] { EditIns1->setEnabled(!ws.Paths.CurrentFileName.empty()); });

  QMenu *params = MenuNamed("Params");
  // Checkable, but XYZB1Click sets the check mark itself from the window's visibility.
  XYZB1 = params->addAction("XYZUij + Others", this, &TForm1::XYZB1Click);
  XYZB1->setShortcut(QKeySequence("Ctrl+X"));
  XYZB1->setCheckable(true);
  ListOfXYZ1 = params->addAction("List of XYZs", this, &TForm1::ListOfXYZ1Click);

  QMenu *commands = MenuNamed("Commands");
  HFIXInfo1 = commands->addAction("HFIX Selection (H atoms)", this, &TForm1::HFIXInfo1Click);

  QMenu *options = MenuNamed("Options");
  Editor1 = options->addAction("Text Editor", this, &TForm1::Editor1Click);

  QMenu *about = MenuNamed("About");
  VersionInformation1 = about->addAction("About Orva", this, &TForm1::VersionInformation1Click);
  ShelxlORTEPInformation1 =
      about->addAction("Shelxl/ORTEP Information", this, &TForm1::ShelxlORTEPInformation1Click);

  QMenu *help = MenuNamed("Help");
  GraphicTreatment1 = help->addAction("Graphic Treatment", this, &TForm1::GraphicTreatment1Click);
  Crystallography1 = help->addAction("Shelxl Refinement", this, &TForm1::Crystallography1Click);

  // Menus first made here take their place in the main menu's order.
  const char *order[] = {"File",        "Import",  "Params", "View", "Commands",
                         "Preferences", "Options", "About",  "Help"};
  // Runs through the titles from last to first, and puts each menu found in front of the one
  // placed before it. With a bar of Help, File, X the steps give File, X, Help and then X, File,
  // Help: menus not named in the list end up in front, and titles that have no menu are skipped.
  QMenuBar *menus = menuBar();
  QAction *next = nullptr;
  for (int n = static_cast<int>(std::size(order)) - 1; n >= 0; --n)
    for (QAction *a : menus->actions())
      if (a->menu() && a->text() == order[n]) {
        menus->removeAction(a);
        menus->insertAction(next, a);
        next = a;
        // Only the first menu with this title is moved.
        break;
      }
}

// Does nothing when the windows, or the editor window among them, have not been made.
void TForm1::EditIns1Click() {
  if (!windows || !windows->Form6)
    return;
  common::Guarded(dialogs, [&] {
    const auto &name = ws.Paths.CurrentFileName;
    if (name.empty())
      return;
    // The file as it is on disk, continuation lines untrimmed.
    std::vector<std::string> lines = LoadEditorLines(name);
    // The file buffer keeps a copy of the lines, and the original is then moved into the editor,
    // so both start out with the same text.
    ws.Doc.FileBuffer = lines;
    TForm6 *f = windows->Form6.get();
    f->Load(std::move(lines), name);
    ShowCentred(f, this);
  });
}

// Starts the file dialog in the current directory when no working directory has been set yet, and
// records that directory as the working directory.
void TForm1::Editor1Click() {
  if (!windows || !windows->Form11)
    return;
  common::Guarded(dialogs, [&] {
    auto &paths = ws.Paths;
    if (paths.WorkDir.empty())
      paths.WorkDir = std::filesystem::current_path();
    auto chosen = dialogs.OpenFile("Text Editor", paths.WorkDir, "");
    // A cancelled dialog opens nothing.
    if (!chosen)
      return;
    TForm11 *f = windows->Form11.get();
    f->LoadFile(*chosen);
    PlaceRightAligned(f, this);
    f->show();
    f->raise();
  });
}

void TForm1::HFIXInfo1Click() {
  if (!windows || !windows->Form4)
    return;
  TForm4 *f = windows->Form4.get();
  // Only the width is limited, so the window keeps its full height.
  LimitToMain(f, this, false);
  PlaceCentred(f, this);
  f->show();
  f->raise();
  // Runs the window's own change handler once it is showing, so its contents match the current
  // spinner value.
  f->SpinEdit1Change();
}

void TForm1::XYZB1Click() {
  if (!windows || !windows->Form2)
    return;
  TForm2 *f = windows->Form2.get();
  // The window's own state decides: the item's mark has already flipped when it was clicked.
  if (f->isVisible()) {
    XYZB1->setChecked(false);
    f->hide();
    if (ws.AsymAtomCount > 0) {
      DrawMolecule();
      DrawMolecule();
    }
    return;
  }
  XYZB1->setChecked(true);
  LimitToMain(f, this);
  PlaceCentred(f, this);
  f->show();
  f->raise();
  // Fills the newly shown window with the current values.
  XYZBUpdateClick();
}

void TForm1::ListOfXYZ1Click() {
  if (!windows || !windows->Form29)
    return;
  auto rows = ListedCoordinateRows(ws);
  // Drops the first row and assumes there is one; erasing begin() of an empty vector is undefined.
  rows.erase(rows.begin()); // the window writes the headings itself
  TForm29 *f = windows->Form29.get();
  // The rows are moved into the window.
  f->Refill(std::move(rows));
  PlaceRightAligned(f, this);
  f->show();
  f->raise();
}

void TForm1::VersionInformation1Click() {
  if (windows && windows->Form19)
    ShowCentred(windows->Form19.get(), this);
}

void TForm1::ShelxlORTEPInformation1Click() {
  if (windows && windows->Form20)
    ShowCentred(windows->Form20.get(), this);
}

// Both help windows are as high as the drawing and sit level with it.
void TForm1::GraphicTreatment1Click() {
  if (!windows || !windows->Form32)
    return;
  PlaceHelpStyle(windows->Form32.get(), this, PaintBox1);
  windows->Form32->show();
  windows->Form32->raise();
}

void TForm1::Crystallography1Click() {
  if (!windows || !windows->Form33)
    return;
  PlaceHelpStyle(windows->Form33.get(), this, PaintBox1);
  windows->Form33->show();
  windows->Form33->raise();
}

} // namespace orva
