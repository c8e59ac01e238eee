// The Gaussian job window: template pair, title, charge and multiplicity of the .com file.
#include "orva/exchange/ui/gaussian_window.h"

#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/view/ui/main_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace orva {
namespace fs = std::filesystem;

// Builds the notice that job pair `n` lacks a template; for n = 3 it names head3.inf and
// tail3.inf. SpinEdit3Change shows it when either file of the pair is missing.
std::string MissingTemplatesMessage(int n) {
  return "head" + std::to_string(n) + ".inf and tail" + std::to_string(n) +
         ".inf do not exist in your Orva/gaussian folder";
}

namespace {

// Clears the list before adding, so each load replaces the rows shown instead of appending to
// them. Each string becomes one item.
void Show(QListWidget *grid, const std::vector<std::string> &rows) {
  grid->clear();
  for (const auto &r : rows)
    grid->addItem(common::ToQ(r));
}

} // namespace

// The window is a tool window owned by the main window when no other parent is given. Charge runs
// from -100 to 100 and starts at 0; multiplicity and job number run from 1 to 100 and start at 1.
TForm25::TForm25(TForm1 &main, QWidget *parent)
    : QWidget(parent ? parent : &main, Qt::Tool), main_(main) {
  setWindowTitle("Setting up a Gaussian Input Command File to be Saved");
  auto *grid = new QGridLayout(this);
  StringGrid1 = new QListWidget(this);
  StringGrid3 = new QListWidget(this);
  StringGrid2 = new QListWidget(this);
  // Editing is turned off because the lists only display: HeadRows, CoordinateRows and TailRows
  // return the stored vectors, so an edit made in a list would never reach the saved file.
  for (QListWidget *g : {StringGrid1, StringGrid3, StringGrid2}) {
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFont(QFont("Monospace"));
  }
  LoadHead = new QPushButton("Load from File", this);
  LoadTail = new QPushButton("Load from File", this);
  Title = new QLineEdit("Input Title for this Calculation", this);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setRange(-100, 100);
  SpinEdit1->setValue(0);
  SpinEdit2 = new QSpinBox(this);
  SpinEdit2->setRange(1, 100);
  SpinEdit2->setValue(1);
  SpinEdit3 = new QSpinBox(this);
  SpinEdit3->setRange(1, 100);
  SpinEdit3->setValue(1);
  Button1 = new QPushButton("Save", this);
  Button1->setDefault(true);
  Button2 = new QPushButton("Cancel", this);

  grid->addWidget(new QLabel("Head", this), 0, 0);
  grid->addWidget(LoadHead, 0, 1);
  grid->addWidget(new QLabel("Registered Job Number", this), 0, 2);
  grid->addWidget(SpinEdit3, 0, 3);
  grid->addWidget(StringGrid1, 1, 0, 1, 4);
  grid->addWidget(new QLabel("Title Section", this), 2, 0);
  grid->addWidget(Title, 2, 1, 1, 3);
  grid->addWidget(new QLabel("Charge", this), 3, 0);
  grid->addWidget(SpinEdit1, 3, 1);
  grid->addWidget(new QLabel("Multiplicity", this), 3, 2);
  grid->addWidget(SpinEdit2, 3, 3);
  grid->addWidget(StringGrid3, 4, 0, 1, 4);
  grid->addWidget(new QLabel("Tail", this), 5, 0);
  grid->addWidget(LoadTail, 5, 1);
  grid->addWidget(StringGrid2, 6, 0, 1, 4);
  grid->addWidget(Button1, 7, 2);
  grid->addWidget(Button2, 7, 3);
  resize(560, 640);

  connect(Button1, &QPushButton::clicked, this, &TForm25::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm25::Button2Click);
  connect(LoadHead, &QPushButton::clicked, this, &TForm25::LoadHeadClick);
  connect(LoadTail, &QPushButton::clicked, this, &TForm25::LoadTailClick);
  // Every change of the job number reloads that pair's templates. SaveGaussianCom1Click blocks
  // this signal when it resets the number to 1.
  connect(SpinEdit3, &QSpinBox::valueChanged, this, &TForm25::SpinEdit3Change);
}

// Both load buttons and the job-number templates look in the "gaussian" folder under the program's
// startup folder.
fs::path TForm25::Folder() const {
  return main_.ws.Paths.StartupDir / "gaussian";
}

// The stored copy is the one saved, not the list; the same holds for the coordinates and the tail
// below.
void TForm25::SetHead(std::vector<std::string> rows) {
  head_ = std::move(rows);
  Show(StringGrid1, head_);
}
void TForm25::SetCoordinates(std::vector<std::string> rows) {
  coordinates_ = std::move(rows);
  Show(StringGrid3, coordinates_);
}
void TForm25::SetTail(std::vector<std::string> rows) {
  tail_ = std::move(rows);
  Show(StringGrid2, tail_);
}

// Saving is done by the main window. It refuses an empty title, writes the .com file and hides
// this window.
void TForm25::Button1Click() {
  main_.ExportGaussian1Click();
}

// Cancel only hides the window, so the head, coordinates and tail are still there when it is shown
// again.
void TForm25::Button2Click() {
  hide();
}

void TForm25::LoadHeadClick() {
  // SetHead runs only after ReadLines returns, so a cancelled dialog or a failed read leaves the
  // current head in place.
  common::Guarded(main_.dialogs, [&] {
    if (auto f = main_.dialogs.OpenFile("Load from File", Folder(), ""))
      SetHead(common::ReadLines(*f));
  });
}

void TForm25::LoadTailClick() {
  common::Guarded(main_.dialogs, [&] {
    if (auto f = main_.dialogs.OpenFile("Load from File", Folder(), ""))
      SetTail(common::ReadLines(*f));
  });
}

// Both files of the pair must exist before either is read. If one is missing, the message is shown
// and both lists keep their rows.
void TForm25::SpinEdit3Change() {
  const int n = SpinEdit3->value();
  fs::path head = Folder() / ("head" + std::to_string(n) + ".inf");
  fs::path tail = Folder() / ("tail" + std::to_string(n) + ".inf");
  std::error_code ec;
  // With the error_code overload, a check that fails counts the same as a missing file.
  if (!fs::exists(head, ec) || !fs::exists(tail, ec)) {
    main_.dialogs.Message(MissingTemplatesMessage(n));
    return;
  }
  common::Guarded(main_.dialogs, [&] {
    // Both files are read before either is set, so a failure while reading the tail also leaves
    // the head unchanged.
    auto h = common::ReadLines(head);
    auto t = common::ReadLines(tail);
    SetHead(std::move(h));
    SetTail(std::move(t));
  });
}

} // namespace orva
