// The about window of Presslet.
#include "presslet/ui/about_window.h"

#include "presslet/ui/main_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace presslet {

// The Qt::Window flag makes this a separate top-level window even though it has a parent, and the
// parent still deletes it.
TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("About Presslet Ver. 1.0");
  resize(420, 220);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  // The first two lines come from kTitle and kReleaseDate in main_window.h. The memo is read-only,
  // so this text cannot be edited.
  Memo1->setPlainText(QString(kTitle) + "\n" + kReleaseDate + "\n\n" +
                      "Presslet turns the CIF of a refined structure into tab-separated tables "
                      "for a publication: crystal data, coordinates, displacement parameters, "
                      "distances, angles, contacts and torsions, with letters for the symmetry "
                      "operations. Mark the rows to keep with a double click and save them as "
                      "a .sup file beside the CIF.");
  auto *layout = new QVBoxLayout(this);
  // Zero margins let the memo fill the whole window.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}

} // namespace presslet
