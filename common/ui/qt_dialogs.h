// Dialogs and message boxes on Qt, centred on the window that raised them.
#pragma once
#include "common/dialogs.h"

#include <QString>

class QWidget;

namespace common {

class QtDialogs : public Dialogs {
public:
  explicit QtDialogs(QWidget *parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget *parent) { parent_ = parent; }
  void Message(const std::string &text) override;
  bool Question(const std::string &text) override;
  std::optional<std::filesystem::path> OpenFile(const std::string &title,
                                                const std::filesystem::path &initialDir,
                                                const std::string &filter) override;
  std::optional<std::filesystem::path> SaveFile(const std::string &title,
                                                const std::filesystem::path &initialDir,
                                                const std::string &defaultName,
                                                const std::string &filter) override;
  bool ChooseFont(FontChoice &font) override;
  bool Print(const std::vector<std::string> &lines, const FontChoice &font, bool askSetup) override;
  bool PrinterSetup() override;
  std::optional<int> ChooseColor(int initial) override;

private:
  QWidget *parent_;
};

// Latin-1 view of our 8-bit texts (file contents), for widgets.
QString ToQ(const std::string &bytes);
// A file name: UTF-8 when its bytes are valid UTF-8, else Latin-1.
QString NameToQ(const std::string &name);
// A message, which may name files and quote contents: what is valid UTF-8 in it (the names
// a Linux file system holds) shows as UTF-8, every other byte as Latin-1.
QString MessageToQ(const std::string &text);
std::string FromQ(const QString &text);

} // namespace common
