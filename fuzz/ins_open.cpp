#include "common/errors.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_support.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/model_checks.h"
#include "orva/view/unit_cell.h"

namespace fuzz {

int FuzzInsOpen(const std::uint8_t *data, std::size_t size) {
  try {
    orva::ReaderEvents events;
    // A result file's name takes every branch of the read (the .res-only steps included).
    orva::Workspace ws =
        orva::ReadInstructionLines(StartModel(), "fuzz.res", Lines(data, size), events);
    orva::ReAssignFV1Click(ws);
    orva::UnitCellClick(ws);
    orva::DuplicateLabels(ws);
    orva::NonPositiveAtoms(ws);
  } catch (const common::AppError &) {
    // Refused with a message: what the user sees for a bad file.
  }
  return 0;
}

} // namespace fuzz
