// The help windows: quick references, the refinement guide, the CIF generation notes.
#include "orva/view/ui/help_windows.h"

#include "common/ui/qt_dialogs.h"
#include "orva/view/info_texts.h"

#include <QPlainTextEdit>

namespace orva {

// Each line is followed by a newline, and the text goes into one read-only, non-wrapping memo in
// Courier New 10 that fills the window, which starts at 620 by 600.
HelpMemoWindow::HelpMemoWindow(TForm1 &main, const QString &caption,
                               const std::vector<std::string> &lines, QWidget *parent)
    : InfoWindow(main, caption, parent) {
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFont(QFont("Courier New", 10));
  QString text;
  for (const auto &l : lines)
    text += common::ToQ(l) + '\n';
  Memo1->setPlainText(text);
  setCentralWidget(Memo1);
  resize(620, 600);
}

// Each help window sets only its caption and the line source from info_texts.
TForm32::TForm32(TForm1 &main, QWidget *parent)
    : HelpMemoWindow(main, "Quick References; How to Use Orva", QuickReferenceHelp(), parent) {}

TForm33::TForm33(TForm1 &main, QWidget *parent)
    : HelpMemoWindow(main, "Minimum Instructions for Shelxl structure refinment in Orva",
                     RefinementGuideHelp(), parent) {}

TForm35::TForm35(TForm1 &main, QWidget *parent)
    : HelpMemoWindow(main, "Some Instructions for the  CIF Generation", CifGenerationHelp(),
                     parent) {}

} // namespace orva
