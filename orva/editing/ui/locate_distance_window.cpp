// "Define the Distance?": the new length of the bond from the located atom to its one neighbour.
#include "orva/editing/ui/locate_distance_window.h"

#include "orva/view/ui/main_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orva {

// This is a tool window. With no parent given, the main window becomes its parent, so it floats
// above it.
TForm34::TForm34(TForm1 &main, QWidget *parent)
    : QWidget(parent ? parent : &main, Qt::Tool), main_(main) {
  setWindowTitle("Define the Distance?");
  setObjectName("Form34");
  auto *g = new QGridLayout(this);
  g->addWidget(new QLabel("Connecting Pair of Atoms", this), 0, 0, 1, 2);
  g->addWidget(new QLabel("Center", this), 1, 0);
  atm_center = new QLabel(this);
  g->addWidget(atm_center, 1, 1);
  g->addWidget(new QLabel("Connection to", this), 2, 0);
  atm_connected = new QLabel(this);
  g->addWidget(atm_connected, 2, 1);
  g->addWidget(new QLabel("Connecting Distance (A) =", this), 3, 0);
  con_dist = new QLineEdit(this);
  g->addWidget(con_dist, 3, 1);
  Apply = new QPushButton("Apply", this);
  Cancel = new QPushButton("Cancel", this);
  g->addWidget(Apply, 4, 0);
  g->addWidget(Cancel, 4, 1);
  connect(Apply, &QPushButton::clicked, this, &TForm34::ApplyClick);
  connect(Cancel, &QPushButton::clicked, this, &TForm34::CancelClick);
}

// The window hides first, then the main window sets up the locate. It switches to the Adjust1 mode
// only when the workspace's LocateAdjustMode flag is set.
void TForm34::ApplyClick() {
  hide();
  main_.SetupLocateClick();
  if (main_.ws.LocateAdjustMode)
    main_.ModeCommandClick(ModeCommand::Adjust1);
}

// Cancelling resets the main window's buttons and returns it to rotation before this window hides.
void TForm34::CancelClick() {
  main_.InitGBttns1Click();
  main_.Rotate1Click();
  hide();
}

} // namespace orva
