// "Editing CIF Contents": edits the selected line of the CIF editor.
#include "orva/cif/ui/cif_line_edit_window.h"

#include "common/ui/qt_dialogs.h"
#include "orva/cif/ui/cif_editor_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

// `Edit1` is filled by the editor's `StringGrid1SelectCell`. Update writes its text back to the
// row the editor selected last. The 80-character advice is only shown here, not enforced.
TForm36::TForm36(TForm10 &editor, QWidget *parent)
    : QWidget(parent ? parent : &editor, Qt::Tool), editor_(editor) {
  setWindowTitle("Editing CIF Contents");
  setObjectName("Form36");
  auto *layout = new QVBoxLayout(this);
  Edit1 = new QLineEdit(this);
  Edit1->setMinimumWidth(560);
  layout->addWidget(Edit1);
  layout->addWidget(new QLabel("You should keep each line no more than 80 characters (due to "
                               "regulation in CIF dictionary).",
                               this));
  auto *row = new QHBoxLayout;
  Update = new QPushButton("Update", this);
  Cancel = new QPushButton("Cancel", this);
  row->addWidget(Update);
  row->addWidget(Cancel);
  layout->addLayout(row);
  connect(Update, &QPushButton::clicked, this, &TForm36::UpdateClick);
  connect(Cancel, &QPushButton::clicked, this, &TForm36::CancelClick);
}

void TForm36::UpdateClick() {
  editor_.UpdateSelectedLine(common::FromQ(Edit1->text()));
}

// Cancel hides the window without writing anything. The same window is shown again by the editor's
// Edit Line button.
void TForm36::CancelClick() {
  hide();
}

} // namespace orva
