// The web resources window "Shelxl/ORTEP/Others Relevant Websites".
#include "orva/view/ui/websites_window.h"

#include "common/ui/qt_dialogs.h"
#include "orva/view/info_texts.h"

#include <QPlainTextEdit>

namespace orva {

TForm20::TForm20(TForm1 &main, QWidget *parent)
    : InfoWindow(main, "Shelxl/ORTEP/Others Relevant Websites", parent) {
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true); // selectable, so an address can be copied
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  QString text;
  for (const auto &l : WebResourcesMemo())
    text += common::ToQ(l) + '\n';
  Memo1->setPlainText(text);
  setCentralWidget(Memo1);
  resize(560, 520);
}

} // namespace orva
