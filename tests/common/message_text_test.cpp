// What a message box shows of our 8-bit texts: file names as UTF-8 when they are, contents
// as Latin-1.
#include "common/ui/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The text of the box that Message opens, read and closed from the event loop.
QString Shown(const std::string &message) {
  QString text;
  QTimer::singleShot(0, [&] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      text = box->text();
      box->accept();
    }
  });
  common::QtDialogs dialogs;
  dialogs.Message(message);
  return text;
}

TEST(MessageText, FileNamesShowAsUtf8ContentsAsLatin1) {
  const std::string utf8Folder = "/home/ab/Proben M\xC3\xA4rz 2026/x.ins";
  EXPECT_EQ(Shown("Cannot open file \"" + utf8Folder + "\". No such file or directory"),
            QString::fromUtf8("Cannot open file \"/home/ab/Proben März 2026/x.ins\". No such "
                              "file or directory"));
  // A name that is not UTF-8 (written on Windows in its code page) shows as Latin-1.
  EXPECT_EQ(Shown("/data/M\xE4rz/x.ins, line 3: '0,5\xB0' is not a valid floating point value"),
            QString::fromUtf8("/data/März/x.ins, line 3: '0,5°' is not a valid floating point "
                              "value"));
  EXPECT_EQ(common::ToQ("TITL M\xC3\xA4rz"), QString::fromLatin1("TITL M\xC3\xA4rz"))
      << "contents stay Latin-1 in grids";
}

TEST(MessageText, ANameIsUtf8OnlyWhenAllOfItIs) {
  EXPECT_EQ(common::NameToQ("Proben M\xC3\xA4rz"), QString::fromUtf8("Proben März"));
  EXPECT_EQ(common::NameToQ("M\xE4rz \xC3\xA4"), QString::fromLatin1("M\xE4rz \xC3\xA4"));
  EXPECT_EQ(common::NameToQ("\xED\xA0\x80 \xC0\xAF"), QString::fromLatin1("\xED\xA0\x80 \xC0\xAF"))
      << "surrogates and overlong forms are not UTF-8";
}

} // namespace
