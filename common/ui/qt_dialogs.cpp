#include "common/ui/qt_dialogs.h"

#include "common/canvas.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace common {

QString ToQ(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string FromQ(const QString& text) { return text.toLatin1().toStdString(); }

void QtDialogs::Message(const std::string& text) {
  QMessageBox::information(parent_, QString(), ToQ(text));
}

bool QtDialogs::Question(const std::string& text) {
  return QMessageBox::question(parent_, QString(), ToQ(text), QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

std::optional<std::filesystem::path> QtDialogs::OpenFile(const std::string& title,
                                                         const std::filesystem::path& initialDir,
                                                         const std::string& filter) {
  QString f = QFileDialog::getOpenFileName(parent_, ToQ(title), QString::fromStdString(initialDir.string()),
                                           ToQ(filter));
  if (f.isEmpty()) return std::nullopt;
  return std::filesystem::path(f.toStdString());
}

std::optional<std::filesystem::path> QtDialogs::SaveFile(const std::string& title,
                                                         const std::filesystem::path& initialDir,
                                                         const std::string& defaultName,
                                                         const std::string& filter) {
  QString start = QString::fromStdString((initialDir / defaultName).string());
  QString f = QFileDialog::getSaveFileName(parent_, ToQ(title), start, ToQ(filter), nullptr,
                                           QFileDialog::DontConfirmOverwrite);
  if (f.isEmpty()) return std::nullopt;
  return std::filesystem::path(f.toStdString());
}

bool QtDialogs::ChooseFont(FontChoice& font) {
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, QFont(ToQ(font.family), font.pointSize), parent_);
  if (!ok) return false;
  font.family = FromQ(f.family());
  font.pointSize = f.pointSize();
  return true;
}

// One printer for the process, so a set-up chosen once holds for the prints after it. Never
// destroyed: it must not outlive the application object in a static destructor.
static QPrinter& SharedPrinter() {
  static QPrinter* printer = new QPrinter;
  return *printer;
}

bool QtDialogs::PrinterSetup() {
  QPageSetupDialog setup(&SharedPrinter(), parent_);
  return setup.exec() == QDialog::Accepted;
}

bool QtDialogs::Print(const std::vector<std::string>& lines, const FontChoice& font, bool askSetup) {
  QPrinter& printer = SharedPrinter();
  if (askSetup) {
    QPageSetupDialog setup(&printer, parent_);
    if (setup.exec() != QDialog::Accepted) return false;
  }
  QPrintDialog dialog(&printer, parent_);
  if (dialog.exec() != QDialog::Accepted) return false;
  QPainter p(&printer);
  p.setFont(QFont(ToQ(font.family), font.pointSize));
  const int lineHeight = p.fontMetrics().height();
  int y = lineHeight;
  const int pageHeight = printer.pageRect(QPrinter::DevicePixel).height();
  for (const auto& l : lines) {
    if (y > pageHeight) {
      printer.newPage();
      y = lineHeight;
    }
    p.drawText(0, y, ToQ(l));
    y += lineHeight;
  }
  return true;
}

std::optional<int> QtDialogs::ChooseColor(int initial) {
  QColor c = QColorDialog::getColor(QColor(ColorRed(initial), ColorGreen(initial), ColorBlue(initial)), parent_);
  if (!c.isValid()) return std::nullopt;
  return PlatformColor(c.red(), c.green(), c.blue());
}

} // namespace common
