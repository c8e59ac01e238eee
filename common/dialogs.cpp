/*
 * Scripted dialogs return answers from queues consumed front first and record every message,
 * question, open folder, default save name and printout. An empty queue gives a default: Yes for
 * questions, cancel for file dialogs, and the initial value for colours. WithFilterExtension
 * derives the extension to add from the first pattern of a filter string.
 */
#include "common/dialogs.h"

namespace common {

// Removes and returns the front entry; an empty queue gives nullopt, and a queued nullopt also
// reads as a cancel.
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

std::filesystem::path WithFilterExtension(const std::filesystem::path& chosen,
                                          const std::string& filter) {
  // For "out" and "Text files (*.txt)" the pattern is "*.txt", giving "out.txt"; for "(*.ins
  // *.res)" only "*.ins" counts; without "(" the pattern is read from the start of the filter.
  if (chosen.empty() || chosen.has_extension()) return chosen;
  const std::size_t open = filter.find('(');
  const std::size_t from = open == std::string::npos ? 0 : open + 1;
  const std::size_t end = filter.find_first_of(" ;)", from);
  const std::string pattern = filter.substr(from, end == std::string::npos ? end : end - from);
  // Patterns shorter than three characters, such as "*", or with a wildcard after "*.", such as
  // "*.h*", leave the name unchanged.
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
      pattern.find_first_of("*?[", 2) != std::string::npos)
    return chosen;
  std::filesystem::path named = chosen;
  named += pattern.substr(1);
  return named;
}

std::optional<int> ScriptedDialogs::ChooseColor(int initial) {
  // With no colours queued, the initial colour comes back as if chosen; a queued nullopt stands
  // for a cancelled dialog.
  if (colors.empty()) return initial;
  return TakeFront(colors);
}

} // namespace common
