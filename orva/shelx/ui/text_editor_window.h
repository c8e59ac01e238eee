// The plain text editor "Editor": any text file in a memo, saved back line by line.
#pragma once
#include "common/text_file.h"

#include <QMainWindow>
#include <filesystem>

class QAction;
class QLineEdit;
class QPlainTextEdit;

namespace orva {

class TForm1;

class TForm11 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm11(TForm1 &main, QWidget *parent = nullptr);
  // Takes `file` as the name to save to; loads it and names the caption when it exists.
  // A file that cannot be read throws FileError and leaves the memo as it was.
  void LoadFile(const std::filesystem::path &file);

  QPlainTextEdit *Memo1 = nullptr;
  QLineEdit *Edit1 = nullptr; // hidden: the file name
  QAction *Open1 = nullptr, *SaveQuit1 = nullptr, *Print1 = nullptr, *PrinterSettings1 = nullptr,
          *QuitwithoutSaving1 = nullptr;

public slots:
  void Open1Click();
  void SaveQuit1Click();
  void Print1Click();
  void PrinterSettings1Click();
  void QuitwithoutSaving1Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
  // Written back the way the file was read: LF files stay LF; new files get CR LF.
  common::LineEnd lineEnd_ = common::LineEnd::CrLf;
  bool finalLineEnd_ = true;
};

} // namespace orva
