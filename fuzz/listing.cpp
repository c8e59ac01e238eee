#include "common/errors.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_support.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/listing_feedback.h"

#include <optional>

namespace fuzz {

namespace {

// A small model the split proposals are applied to: its atoms are named as SHELXL's
// listings of small structures name theirs.
const orva::Workspace &SplitModel() {
  static const orva::Workspace model = [] {
    orva::ReaderEvents events;
    return orva::ReadInstructionLines(StartModel(), "split.ins",
                                      {"TITL split", "CELL 0.71073 10 11 12 90 95 90",
                                       "ZERR 4 0.001 0.001 0.001 0 0.01 0", "LATT 1", "SFAC C O",
                                       "UNIT 8 4", "L.S. 4", "FVAR 1.0",
                                       "C1 1 0.1 0.2 0.3 11 0.02 0.03 0.04 0.001 0.002 0.003",
                                       "O1 2 0.4 0.5 0.6 11 0.05", "HKLF 4", "END"},
                                      events);
  }();
  return model;
}

} // namespace

int FuzzListing(const std::uint8_t *data, std::size_t size) {
  const std::vector<std::string> lines = Lines(data, size);
  orva::DisagreeableSection section = orva::ReadDisagreeableReflections(lines);
  for (std::size_t r = static_cast<std::size_t>(section.FirstReflectionRow);
       section.FirstReflectionRow > 0 && r < section.Rows.size(); ++r) {
    if (!orva::IsReflectionLine(section.Rows[r]))
      continue;
    orva::ReflectionFields f = orva::ReflectionRowFields(section.Rows[r]);
    orva::OmitLine(f.H, f.K, f.L);
  }
  bool found = false;
  std::optional<orva::Workspace> ws;
  for (const std::string &text : orva::ReadSplitProposals(lines, found)) {
    orva::SplitProposal p = orva::SplitProposalFields(text);
    try {
      if (!ws)
        ws = SplitModel();
      orva::AppendSplitAtoms(*ws, p.Label, p.NameA, p.NameB, p.Coordinates);
    } catch (const common::AppError &) {
      // A coordinate that is no number, or a full atom table: refused with a message.
    }
  }
  return 0;
}

} // namespace fuzz
