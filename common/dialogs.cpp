#include "common/dialogs.h"

namespace common {

template <class T> static std::optional<T> TakeFront(std::vector<std::optional<T>>& q) {
  if (q.empty()) return std::nullopt;
  auto v = q.front();
  q.erase(q.begin());
  return v;
}

bool ScriptedDialogs::Question(const std::string& text) {
  questions.push_back(text);
  if (answers.empty()) return true;
  bool a = answers.front();
  answers.erase(answers.begin());
  return a;
}

std::optional<std::filesystem::path> ScriptedDialogs::OpenFile(const std::string&,
                                                               const std::filesystem::path& dir,
                                                               const std::string&) {
  openDirs.push_back(dir);
  return TakeFront(openFiles);
}

std::optional<std::filesystem::path> ScriptedDialogs::SaveFile(const std::string&,
                                                               const std::filesystem::path&,
                                                               const std::string& defaultName,
                                                               const std::string&) {
  saveDefaults.push_back(defaultName);
  return TakeFront(saveFiles);
}

std::optional<int> ScriptedDialogs::ChooseColor(int initial) {
  if (colors.empty()) return initial;
  return TakeFront(colors);
}

} // namespace common
