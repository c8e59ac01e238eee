/*
 * Keeps one opened CIF with its options, symmetry-letter table and output grid. CrystalData
 * rebuilds the grid through BuildTables, and every option change calls it again. Table 1 marks
 * come from ApplyPreset, single rows flip with ToggleSelectedRow, and SavedLines collects the
 * marked text for Save.
 */
#include "presslet/presslet_session.h"

#include "common/errors.h"
#include "common/text_file.h"

namespace fs = std::filesystem;

namespace presslet {

PressletSession::PressletSession(fs::path startFolder, fs::path programFolder)
    : startFolder_(std::move(startFolder)), programFolder_(std::move(programFolder)),
      currentFolder_(startFolder_) {}

void PressletSession::LoadFile(const fs::path &path) {
  // Text fields open and close in column 1, so the structure is read before trimming.
  TokenizedCif cif = Tokenize(common::ReadLines(path));
  // Tables of "No Info" from a file that is no CIF would only mislead.
  if (!cif.structure.HasDataBlock())
    throw common::CommandStopped(
        crystaldata::NoDataBlockMessage(path.filename().string(), "no tables were made from it"));
  // Members change only after the file was read and checked, so a throw above leaves the previous
  // CIF in place.
  cif_ = std::move(cif);
  fullName_ = path;
  currentFolder_ = path.parent_path();
}

void PressletSession::InitValues() {
  WriteLetterList(programFolder_);
  codes_.Clear();
  options_ = PressletOptions();
  preset_ = Table1Preset::Detailed;
}

void PressletSession::CrystalData() {
  // codes_ is not emptied here, so a rebuild keeps the letters given before and only adds new
  // ones; InitValues is what empties it.
  rows_ = BuildTables(cif_, FileName(), options_, codes_, &notes_);
  ApplyPreset(Table1Preset::Detailed);
}

void PressletSession::ApplyPreset(Table1Preset preset) {
  preset_ = preset;
  for (int k = 0; k < crystaldata::kItemCount; ++k) {
    // Item k sits at grid row k + 3; rows the grid lacks are skipped, and rows after Table 1 keep
    // their marks.
    const std::size_t r = static_cast<std::size_t>(k + kTable1FirstRow);
    if (r < rows_.size())
      rows_[r].use = crystaldata::PresetUses(preset, k) ? kUse : "";
  }
}

void PressletSession::ToggleSelectedRow() {
  // Row 0 is the empty top row and never takes a mark; selections out of range do nothing.
  if (selectedRow_ <= 0 || selectedRow_ >= static_cast<int>(rows_.size()))
    return;
  std::string &use = rows_[static_cast<std::size_t>(selectedRow_)].use;
  use = use.empty() ? kUse : "";
}

bool PressletSession::ChooseCifType(CifType type) {
  if (options_.cifType == type)
    return false;
  options_.cifType = type;
  CrystalData();
  return true;
}

void PressletSession::ToggleOmitHydrogenXyz() {
  options_.omitHydrogenXyz = !options_.omitHydrogenXyz;
  CrystalData();
}

void PressletSession::ToggleOmitHydrogenGeometry() {
  options_.omitHydrogenGeometry = !options_.omitHydrogenGeometry;
  CrystalData();
}

void PressletSession::ToggleOccupancyColumn() {
  options_.occupancyColumn = !options_.occupancyColumn;
  CrystalData();
}

fs::path PressletSession::OpenDialogStart() const {
  std::error_code ec;
  // The dialog starts on the last CIF itself while its folder still exists.
  if (!fullName_.empty() && fs::is_directory(fullName_.parent_path(), ec))
    return fullName_;
  return startFolder_;
}

fs::path PressletSession::LastFolder() const {
  std::error_code ec;
  if (!currentFolder_.empty() && fs::is_directory(currentFolder_, ec))
    return currentFolder_;
  return startFolder_;
}

fs::path PressletSession::ProposedSaveName() const {
  std::string name = FileName();
  // Only the name loses its last four characters, never the folder.
  name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  return fullName_.parent_path() / (name + ".sup");
}

std::vector<std::string> PressletSession::SavedLines() const {
  std::vector<std::string> lines;
  for (std::size_t r = 1; r < rows_.size(); ++r)
    if (common::TrimControl(rows_[r].use) == kUse)
      lines.push_back(rows_[r].text);
  return lines;
}

void PressletSession::Save(const fs::path &path) const {
  common::WriteLines(path, SavedLines());
}

void PressletSession::WriteLetterList(const fs::path &folder) {
  const fs::path path = folder / "test";
  const std::vector<std::string> lines = LetterListLines();
  try {
    std::error_code ec;
    // A failed existence check counts as an existing file, so only a readable regular file whose
    // first line matches the new list is overwritten.
    if (fs::exists(path, ec) || ec) {
      if (!fs::is_regular_file(path, ec))
        return;
      const std::vector<std::string> old = common::ReadLines(path);
      if (old.empty() || old.front() != lines.front())
        return;
    }
    common::WriteLines(path, lines);
  } catch (const common::AppError &) {
    // Nothing reads the list; a folder that refuses it must not stop the open.
  }
}

} // namespace presslet
