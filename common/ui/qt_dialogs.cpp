/*
 * Implements Dialogs with Qt's standard dialogs, each parented to parent_, and converts between
 * the program's 8-bit strings and QString. ToQ and FromQ treat bytes as Latin-1. File names go
 * through NameToQ, which decodes the whole name as UTF-8 or not at all. Message texts go through
 * MessageToQ, which decodes each well-formed UTF-8 sequence on its own. Page setup and printing
 * share one process-wide QPrinter, so a setup chosen once holds for the prints after it.
 */
#include "common/ui/qt_dialogs.h"

#include "common/canvas.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace common {

QString ToQ(const std::string &bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string FromQ(const QString &text) {
  return text.toLatin1().toStdString();
}

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes at `i`, else 0.
size_t Utf8Sequence(const std::string &s, size_t i) {
  // Bytes are read unsigned so that values of 0x80 and above compare as intended.
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = at(i);
  // The lead byte fixes the length, for example 0xE2 gives 3. 0xC0 and 0xC1 are left out because
  // they could only start overlong forms, and bytes above 0xF4 because they would pass U+10FFFF.
  size_t n = b >= 0xC2 && b <= 0xDF   ? 2
             : b >= 0xE0 && b <= 0xEF ? 3
             : b >= 0xF0 && b <= 0xF4 ? 4
                                      : 0;
  // A sequence cut off by the end of the string is not well formed.
  if (n == 0 || i + n > s.size())
    return 0;
  for (size_t k = 1; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80)
      return 0;
  // For example, 0xE0 followed by a byte below 0xA0 would encode a code point below U+0800, which
  // two bytes already cover.
  unsigned char c = at(i + 1);
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c > 0x9F) || (b == 0xF0 && c < 0x90) ||
      (b == 0xF4 && c > 0x8F))
    return 0;
  return n;
}

} // namespace

QString NameToQ(const std::string &name) {
  // All or nothing: one ill-formed byte anywhere makes the whole name Latin-1.
  for (size_t i = 0; i < name.size();) {
    if (static_cast<unsigned char>(name[i]) < 0x80) {
      ++i;
    } else if (size_t n = Utf8Sequence(name, i)) {
      i += n;
    } else {
      return ToQ(name);
    }
  }
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString MessageToQ(const std::string &text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (size_t i = 0; i < text.size();) {
    // Decided per byte: the bytes C3 A9 E9 give "é" from the UTF-8 pair, then "é" again from E9
    // read as Latin-1.
    size_t n = static_cast<unsigned char>(text[i]) < 0x80 ? 0 : Utf8Sequence(text, i);
    if (n) {
      out += QString::fromUtf8(text.data() + i, static_cast<qsizetype>(n));
      i += n;
    } else {
      out += QChar(static_cast<unsigned char>(text[i]));
      ++i;
    }
  }
  return out;
}

void QtDialogs::Message(const std::string &text) {
  QMessageBox::information(parent_, QString(), MessageToQ(text));
}

bool QtDialogs::Question(const std::string &text) {
  return QMessageBox::question(parent_, QString(), MessageToQ(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::filesystem::path> QtDialogs::OpenFile(const std::string &title,
                                                         const std::filesystem::path &initialDir,
                                                         const std::string &filter) {
  QString f =
      QFileDialog::getOpenFileName(parent_, ToQ(title), NameToQ(initialDir.string()), ToQ(filter));
  if (f.isEmpty())
    return std::nullopt;
  // QString::toStdString gives the UTF-8 bytes of the chosen path.
  return std::filesystem::path(f.toStdString());
}

std::optional<std::filesystem::path> QtDialogs::SaveFile(const std::string &title,
                                                         const std::filesystem::path &initialDir,
                                                         const std::string &defaultName,
                                                         const std::string &filter) {
  // The default name joined to the start folder preselects that file in the dialog.
  QString start = NameToQ((initialDir / defaultName).string());
  QString chosenFilter;
  // The dialog does not ask before replacing an existing file. The filter the user picked is
  // captured for WithFilterExtension.
  QString f = QFileDialog::getSaveFileName(parent_, ToQ(title), start, ToQ(filter),
                                           &chosenFilter, QFileDialog::DontConfirmOverwrite);
  if (f.isEmpty())
    return std::nullopt;
  return WithFilterExtension(std::filesystem::path(f.toStdString()), chosenFilter.toStdString());
}

bool QtDialogs::ChooseFont(FontChoice &font) {
  bool ok = false;
  // The dialog opens on the current choice; on cancel `font` is left unchanged.
  QFont f = QFontDialog::getFont(&ok, QFont(ToQ(font.family), font.pointSize), parent_);
  if (!ok)
    return false;
  font.family = FromQ(f.family());
  font.pointSize = f.pointSize();
  return true;
}

// One printer for the process, so a set-up chosen once holds for the prints after it. Never
// destroyed: it must not outlive the application object in a static destructor.
static QPrinter &SharedPrinter() {
  static QPrinter *printer = new QPrinter;
  return *printer;
}

bool QtDialogs::PrinterSetup() {
  // The dialog edits the shared printer, so what is accepted here carries over to Print.
  QPageSetupDialog setup(&SharedPrinter(), parent_);
  return setup.exec() == QDialog::Accepted;
}

bool QtDialogs::Print(const std::vector<std::string> &lines, const FontChoice &font,
                      bool askSetup) {
  QPrinter &printer = SharedPrinter();
  // Cancelling either dialog returns false before anything is printed.
  if (askSetup) {
    QPageSetupDialog setup(&printer, parent_);
    if (setup.exec() != QDialog::Accepted)
      return false;
  }
  QPrintDialog dialog(&printer, parent_);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  QPainter p(&printer);
  p.setFont(QFont(ToQ(font.family), font.pointSize));
  const int lineHeight = p.fontMetrics().height();
  // y is a baseline. With a line height of 50 and a page height of 1000, the baselines 50 to 1000
  // fill page one with 20 lines; the 21st would sit at 1050, so it starts a new page at 50.
  int y = lineHeight;
  const int pageHeight = printer.pageRect(QPrinter::DevicePixel).height();
  for (const auto &l : lines) {
    if (y > pageHeight) {
      printer.newPage();
      y = lineHeight;
    }
    // Lines start at x = 0 and are not wrapped.
    p.drawText(0, y, ToQ(l));
    y += lineHeight;
  }
  return true;
}

std::optional<int> QtDialogs::ChooseColor(int initial) {
  QColor c = QColorDialog::getColor(
      QColor(ColorRed(initial), ColorGreen(initial), ColorBlue(initial)), parent_);
  // Cancelling yields an invalid colour.
  if (!c.isValid())
    return std::nullopt;
  return PlatformColor(c.red(), c.green(), c.blue());
}

} // namespace common
