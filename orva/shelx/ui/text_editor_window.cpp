// The plain text editor "Editor".
#include "orva/shelx/ui/text_editor_window.h"

#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/shelx/text_editor.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace orva {

namespace {
// The memo's text as typed: raw, so no-break spaces stay what they are.
std::vector<std::string> MemoLines(const QPlainTextEdit *memo) {
  // Raw text separates blocks with Unicode paragraph separators and may hold line separators; both
  // become '\n' so SplitMemoText sees ordinary line breaks.
  QString t = memo->document()->toRawText();
  t.replace(QChar::ParagraphSeparator, u'\n');
  t.replace(QChar::LineSeparator, u'\n');
  return SplitMemoText(common::FromQ(t));
}
} // namespace

TForm11::TForm11(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Editor");
  Memo1 = new QPlainTextEdit(this);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars
  Memo1->setFont(QFont("Courier New", 10));
  setCentralWidget(Memo1);
  Edit1 = new QLineEdit(this);
  Edit1->hide();
  QMenu *file = menuBar()->addMenu("File");
  Open1 = file->addAction("Open", this, &TForm11::Open1Click);
  SaveQuit1 = file->addAction("Save and Quit", this, &TForm11::SaveQuit1Click);
  Print1 = file->addAction("Print", this, &TForm11::Print1Click);
  PrinterSettings1 = file->addAction("Printer Settings", this, &TForm11::PrinterSettings1Click);
  QuitwithoutSaving1 = file->addAction("Exit", this, &TForm11::QuitwithoutSaving1Click);
  // Enabled only while Edit1 holds a name: LoadFile's setText fires textChanged, which turns this
  // on.
  SaveQuit1->setEnabled(false); // no name to save to yet
  connect(Edit1, &QLineEdit::textChanged, this,
          [this](const QString &t) { SaveQuit1->setEnabled(!t.isEmpty()); });
  resize(640, 700);
}

void TForm11::LoadFile(const std::filesystem::path &file) {
  // The name is set before the existence check, so a file that does not exist yet still becomes
  // the save target.
  Edit1->setText(QString::fromStdString(file.string()));
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    // A missing file leaves the memo and caption as they were and only fixes how the later save
    // ends its lines.
    lineEnd_ = common::LineEnd::CrLf; // a new file
    finalLineEnd_ = true;
    return;
  }
  EditorText text = LoadEditorText(file);
  Memo1->setPlainText(common::ToQ(JoinMemoLines(text.file.lines)));
  lineEnd_ = text.lineEnd;
  finalLineEnd_ = text.file.finalLineEnd;
  setWindowTitle("Editor :  " + QString::fromStdString(file.string()));
}

void TForm11::Open1Click() {
  common::Guarded(main_.dialogs, [&] {
    auto &paths = main_.ws.Paths;
    auto chosen = main_.dialogs.OpenFile("Open", paths.WorkDir, "");
    if (!chosen)
      return;
    LoadFile(*chosen);
    show();
  });
}

void TForm11::SaveQuit1Click() {
  common::Guarded(main_.dialogs, [&] {
    if (Edit1->text().isEmpty())
      return;
    // Written with the line end and final-line-end flag recorded at load, so the file keeps its
    // format; the window hides only after the write returns.
    common::WriteLines(std::filesystem::path(Edit1->text().toStdString()), MemoLines(Memo1),
                       lineEnd_, finalLineEnd_);
    hide();
  });
}

void TForm11::Print1Click() {
  common::Guarded(main_.dialogs, [&] {
    common::FontChoice font{common::FromQ(Memo1->font().family()), 8};
    common::FontChoice asked = font;
    // Cancelling the font dialog cancels the print.
    if (!main_.dialogs.ChooseFont(asked))
      return;
    main_.dialogs.Print(MemoLines(Memo1), font, false);
  });
}

void TForm11::PrinterSettings1Click() {
  main_.dialogs.PrinterSetup();
}

void TForm11::QuitwithoutSaving1Click() {
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm11::closeEvent(QCloseEvent *e) {
  // The close is refused and handled as Exit: the window only hides, so Open can show the same
  // instance again.
  e->ignore();
  QuitwithoutSaving1Click();
}

} // namespace orva
