#include "axswap/axswap_session.h"

#include "axswap/hkl_file.h"
#include "axswap/last_folder.h"
#include "common/errors.h"

#include <fmt/format.h>

namespace axswap {
namespace fs = std::filesystem;

std::string TextLeftOutMessage(std::size_t lines) {
  return fmt::format("The text after the batch column (columns 33 on) was left out on {} {}: "
                     "it belongs to the axes before the index change.",
                     lines, lines == 1 ? "line" : "lines");
}

namespace {

bool IsFolder(const fs::path &p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

void MakeCurrent(const fs::path &folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
}

} // namespace

AxswapSession::AxswapSession(fs::path startFolder) : startFolder_(std::move(startFolder)) {}

fs::path AxswapSession::DialogFolder() const {
  // The remembered folder only seeds the dialog; a stale one falls back.
  if (auto remembered = ReadLastFolder(startFolder_); remembered && IsFolder(*remembered))
    return *remembered;
  if (IsFolder(lastFolder_))
    return lastFolder_;
  return startFolder_;
}

void AxswapSession::RememberFolder(const fs::path &folder) {
  lastFolder_ = folder;
  MakeCurrent(folder);
  try {
    WriteLastFolder(startFolder_, folder);
  } catch (const common::FileError &) {
    // A read-only start folder must not stop the work; only the memory is lost.
  }
}

bool AxswapSession::Open(common::Dialogs &dialogs) {
  fs::path initial = DialogFolder();
  MakeCurrent(initial);
  auto chosen = dialogs.OpenFile("Open", initial, kHklFilter);
  if (!chosen)
    return false;

  // A file that does not read whole replaces nothing, not even the folder the report and
  // the save dialog use: reflections transformed and not yet saved must survive a wrong
  // pick in the dialog.
  HklReadResult result = ReadHklFile(*chosen);
  const std::string name = chosen->filename().string();
  if (result.error)
    throw common::ConversionError(*result.error + "\nLine " + std::to_string(result.errorLine) +
                                  " of \"" + name + "\" is no reflection; " + KeptText());
  // The end line alone is no reflection.
  const std::size_t endLines = result.list.terminated ? 1 : 0;
  if (result.list.rows.size() <= endLines)
    throw common::CommandStopped("\"" + name + "\" holds no reflection; " + KeptText());
  RememberFolder(chosen->parent_path());
  hklFileName_ = chosen->string();
  list_ = std::move(result.list);
  loaded_ = true;
  ++generation_;
  countEnabled_ = true;
  return true;
}

std::string AxswapSession::KeptText() const {
  return loaded_ ? "the reflections loaded before stay as they were." : "nothing was loaded.";
}

bool AxswapSession::Save(common::Dialogs &dialogs) {
  if (list_.rows.empty())
    throw common::CommandStopped("There are no reflections to save: open a reflection file first.");
  fs::path initial = lastFolder_.empty() ? startFolder_ : lastFolder_;
  auto chosen = dialogs.SaveFile("Save", initial, ProposedSaveName(hklFileName_), kHklFilter);
  if (!chosen)
    return false;
  WriteHklFile(*chosen, list_);
  RememberFolder(chosen->parent_path());
  if (const std::size_t n = LinesWithTextLeftOut(list_); n > 0)
    dialogs.Message(TextLeftOutMessage(n));
  return true;
}

void AxswapSession::Permute(const PermutationSource &source) {
  ApplyPermutation(list_, source);
}

bool AxswapSession::ApplyMatrix(const std::array<std::string, 9> &boxes, common::Dialogs &dialogs) {
  IndexMatrix a = ParseIndexMatrix(boxes);
  if (!ApplyIndexMatrix(list_, a)) {
    dialogs.Message(kMatrixRefused);
    return false;
  }
  return true;
}

FriedelCounts AxswapSession::CountFridelPairs(common::Dialogs &dialogs) {
  FriedelCounts counts = CountRescansAndFriedelPairs(list_);
  dialogs.Message(FriedelMessage(counts));
  WriteFlackReport(lastFolder_.empty() ? startFolder_ : lastFolder_, counts);
  return counts;
}

} // namespace axswap
