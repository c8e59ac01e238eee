/*
 * Feeds fuzz bytes, split into lines, to Presslet's table builder and Sumsheet's column table. Any
 * common::AppError is caught, so a refused file returns 0 like an accepted one, and any other
 * failure reaches the fuzzer.
 */
#include "common/errors.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_support.h"
#include "presslet/publication_tables.h"
#include "sumsheet/journal_paragraph.h"
#include "sumsheet/sumsheet_table.h"

namespace fuzz {

int FuzzPressletTables(const std::uint8_t *data, std::size_t size) {
  const presslet::TokenizedCif cif = presslet::Tokenize(Lines(data, size));
  presslet::PressletOptions shelxl;
  presslet::PressletOptions texsan{presslet::CifType::FromTeXsan, true, false, true};
  presslet::PressletOptions contacts{presslet::CifType::ShelxlContactsFromTeXsan, false, false,
                                     true};
  // The same code table goes to all three builds, not a fresh one for each option set.
  presslet::SymmetryCodeTable codes;
  for (const presslet::PressletOptions &options : {shelxl, texsan, contacts}) {
    try {
      presslet::BuildTables(cif, "fuzz.cif", options, codes);
    } catch (const common::AppError &) {
    }
  }
  return 0;
}

int FuzzSumsheetItems(const std::uint8_t *data, std::size_t size) {
  const std::vector<std::string> lines = Lines(data, size);
  try {
    sumsheet::SumsheetTable table;
    // The same lines go in twice, so the second call takes the path of a later column beside an
    // existing first one.
    table.AddCif("first.cif", lines);
    table.AddCif("second.cif", lines);
    for (auto preset : {sumsheet::Table1Preset::Medium, sumsheet::Table1Preset::Compact})
      table.ApplyPreset(preset);
    table.SavedLines();
    sumsheet::JournalParagraph(table.Column(0));
  } catch (const common::AppError &) {
  }
  return 0;
}

} // namespace fuzz
