// Axswap's commands on its reflection list, free of any window: open, save, the index
// commands and the count. The windows call these and show the list.
#pragma once
#include "axswap/friedel_pairs.h"
#include "axswap/index_transform.h"
#include "axswap/reflection_list.h"
#include "common/dialogs.h"

#include <array>
#include <filesystem>
#include <string>

namespace axswap {

inline constexpr const char *kHklFilter = "SHELX reflection files (*.hkl *.HKL);;All files (*)";

// What the save says when the text after the batch column was left out on some lines.
std::string TextLeftOutMessage(std::size_t lines);

class AxswapSession {
public:
  explicit AxswapSession(std::filesystem::path startFolder);

  // Chooses and reads a reflection file; false when the dialog was cancelled. A file with
  // a line that does not convert (ConversionError) or without reflections, its end line
  // aside (CommandStopped), changes nothing: the list, its file name, the count and the
  // last folder stay as they were.
  bool Open(common::Dialogs &dialogs);
  // Writes the list under a chosen name; false when cancelled. Refused (CommandStopped)
  // while no reflection is loaded. Says on how many lines the text after the batch column
  // was left out after an index command. Throws CommandStopped
  // (nothing written) when a field does not fit its columns, FileError when writing fails.
  bool Save(common::Dialogs &dialogs);

  void Permute(const PermutationSource &source);
  // Throws ConversionError for a box that is not a number (nothing changes); shows the
  // refusal and returns false when the matrix cannot be applied.
  bool ApplyMatrix(const std::array<std::string, 9> &boxes, common::Dialogs &dialogs);
  // Marks and counts, shows the message, then writes Flack.orv in the last folder.
  FriedelCounts CountFridelPairs(common::Dialogs &dialogs);

  const ReflectionList &List() const { return list_; }
  ReflectionList &MutableList() { return list_; }
  bool Loaded() const { return loaded_; }
  // Changes whenever an open replaces the list.
  unsigned ListGeneration() const { return generation_; }
  bool CountEnabled() const { return countEnabled_; }
  const std::filesystem::path &StartFolder() const { return startFolder_; }
  const std::filesystem::path &LastFolder() const { return lastFolder_; }
  const std::string &HklFileName() const { return hklFileName_; }

private:
  std::filesystem::path DialogFolder() const;
  std::string KeptText() const;
  void RememberFolder(const std::filesystem::path &folder);

  std::filesystem::path startFolder_;
  std::filesystem::path lastFolder_;
  std::string hklFileName_;
  ReflectionList list_;
  bool loaded_ = false;
  bool countEnabled_ = false;
  unsigned generation_ = 0;
};

} // namespace axswap
