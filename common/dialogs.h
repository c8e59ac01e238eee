// Every message box and common dialog goes through this interface, so tests can script them.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace common {

struct FontChoice {
  std::string family = "Courier New";
  int pointSize = 8;
};

class Dialogs {
public:
  virtual ~Dialogs() = default;
  virtual void Message(const std::string& text) = 0;
  // Yes/No question; true for Yes.
  virtual bool Question(const std::string& text) = 0;
  // `filter` in the form "SHELX files (*.ins *.res)"; empty for all files.
  virtual std::optional<std::filesystem::path> OpenFile(const std::string& title,
                                                        const std::filesystem::path& initialDir,
                                                        const std::string& filter) = 0;
  virtual std::optional<std::filesystem::path> SaveFile(const std::string& title,
                                                        const std::filesystem::path& initialDir,
                                                        const std::string& defaultName,
                                                        const std::string& filter) = 0;
  virtual bool ChooseFont(FontChoice& font) = 0;
  // Prints the lines as plain text; false when the user cancels.
  virtual bool Print(const std::vector<std::string>& lines, const FontChoice& font,
                     bool askSetup) = 0;
  // The printer set-up dialog alone; later prints use what was chosen. False when cancelled.
  virtual bool PrinterSetup() { return true; }
  // Picks a colour as a platform integer (blue * 65536 + green * 256 + red).
  virtual std::optional<int> ChooseColor(int initial) = 0;
};

// The chosen save name with the first extension of the chosen filter ("Text files (*.txt)")
// added when the name has none; a filter of "*" alone adds nothing.
std::filesystem::path WithFilterExtension(const std::filesystem::path& chosen,
                                          const std::string& filter);

// A scripted implementation: answers come from queues, and everything asked is recorded.
class ScriptedDialogs : public Dialogs {
public:
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<bool> answers;                                  // consumed front first; default Yes
  std::vector<std::optional<std::filesystem::path>> openFiles; // consumed front first; default cancel
  std::vector<std::optional<std::filesystem::path>> saveFiles;
  std::vector<std::string> saveDefaults;  // default names proposed to SaveFile
  std::vector<std::filesystem::path> openDirs; // initial folders of OpenFile
  std::vector<std::vector<std::string>> printed;
  std::vector<std::optional<int>> colors;
  int printerSetups = 0; // printer set-up dialogs shown

  void Message(const std::string& text) override { messages.push_back(text); }
  bool Question(const std::string& text) override;
  std::optional<std::filesystem::path> OpenFile(const std::string& title,
                                                const std::filesystem::path& initialDir,
                                                const std::string& filter) override;
  std::optional<std::filesystem::path> SaveFile(const std::string& title,
                                                const std::filesystem::path& initialDir,
                                                const std::string& defaultName,
                                                const std::string& filter) override;
  bool ChooseFont(FontChoice&) override { return true; }
  bool Print(const std::vector<std::string>& lines, const FontChoice&, bool) override {
    printed.push_back(lines);
    return true;
  }
  bool PrinterSetup() override {
    ++printerSetups;
    return true;
  }
  std::optional<int> ChooseColor(int initial) override;
};

} // namespace common
