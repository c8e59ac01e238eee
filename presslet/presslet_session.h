// One CIF at a time: its lines, the options of the output window, the letters met so far
// and the rows of the output grid with their "Use" marks.
#pragma once
#include "crystaldata/crystal_data_items.h"
#include "presslet/publication_tables.h"

#include <filesystem>
#include <string>
#include <vector>

namespace presslet {

using crystaldata::Table1Preset;

class PressletSession {
public:
  // `startFolder` is the current folder when the program starts, `programFolder` the
  // folder of the executable, which alone takes the letter list "test".
  PressletSession(std::filesystem::path startFolder, std::filesystem::path programFolder);

  // Reads the CIF, each line trimmed; the lines are replaced only when the whole file was read.
  // Throws common::FileError, and common::CommandStopped for a file without a data block.
  void LoadFile(const std::filesystem::path &path);
  // Empties the letters, resets the options and writes the letter list "test" into the
  // program folder when that is safe (see WriteLetterList), never beside the user's CIF.
  void InitValues();
  // Builds every table again; Table 1 takes the Detailed preset, later rows "Use".
  void CrystalData();

  void ApplyPreset(Table1Preset preset);
  Table1Preset CheckedPreset() const { return preset_; }

  void SelectCell(int row) { selectedRow_ = row; }
  int SelectedRow() const { return selectedRow_; }
  // Double click: the selected row's mark flips between empty and "Use" (never row 0).
  void ToggleSelectedRow();

  // Returns false (and changes nothing) when that type is already chosen.
  bool ChooseCifType(CifType type);
  void ToggleOmitHydrogenXyz();
  void ToggleOmitHydrogenGeometry();
  void ToggleOccupancyColumn();
  const PressletOptions &Options() const { return options_; }

  const std::vector<OutputRow> &Rows() const { return rows_; }
  // Why a loop of the CIF gave no table, one line each; empty when every loop did.
  const std::vector<std::string> &Notes() const { return notes_; }
  const std::vector<std::string> &Lines() const { return cif_.lines; }
  const SymmetryCodeTable &Codes() const { return codes_; }
  const std::filesystem::path &FullName() const { return fullName_; }
  std::string FileName() const { return fullName_.filename().string(); }

  // Where the open dialog starts: the last CIF, else the start folder.
  std::filesystem::path OpenDialogStart() const;
  // The last folder (the start folder when it no longer exists).
  std::filesystem::path LastFolder() const;
  // The CIF's name without its last four characters, followed by ".sup".
  std::filesystem::path ProposedSaveName() const;
  // Column 1 of every row from 1 whose mark, trimmed, is "Use".
  std::vector<std::string> SavedLines() const;
  void Save(const std::filesystem::path &path) const; // throws common::FileError

  // Writes the list of letters as "test" in `folder` only when no such file exists or the
  // one there is an earlier letter list; a file that cannot be written is skipped.
  static void WriteLetterList(const std::filesystem::path &folder);

private:
  std::filesystem::path startFolder_;
  std::filesystem::path programFolder_;
  std::filesystem::path currentFolder_;
  std::filesystem::path fullName_;
  TokenizedCif cif_;
  PressletOptions options_;
  SymmetryCodeTable codes_;
  std::vector<OutputRow> rows_;
  std::vector<std::string> notes_;
  Table1Preset preset_ = Table1Preset::Detailed;
  int selectedRow_ = 0;
};

} // namespace presslet
