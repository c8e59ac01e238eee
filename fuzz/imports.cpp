/*
 * Writes the fuzz bytes to a scratch file with the format's extension and runs the whole import of
 * that file from the shared start model. A refusal thrown as common::AppError is an ordinary
 * outcome, and each entry returns 0.
 */
#include "common/errors.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_support.h"
#include "orva/exchange/import_readers.h"

namespace fuzz {

namespace {

int Import(orva::ImportFormat format, const std::string &name, const std::uint8_t *data,
           std::size_t size) {
  // The name is fixed per format, so each call overwrites that format's file from the previous
  // input.
  const std::filesystem::path file = ScratchFile(name, Bytes(data, size));
  try {
    orva::ImportReport report;
    orva::ImportStructure(StartModel(), format, file, report);
  } catch (const common::AppError &) {
    // Refused naming file, line and item.
  }
  return 0;
}

} // namespace

int FuzzCifImport(const std::uint8_t *data, std::size_t size) {
  return Import(orva::ImportFormat::Cif, "import.cif", data, size);
}
int FuzzFdatImport(const std::uint8_t *data, std::size_t size) {
  return Import(orva::ImportFormat::Fdat, "import.fdat", data, size);
}
int FuzzXyzImport(const std::uint8_t *data, std::size_t size) {
  return Import(orva::ImportFormat::Xyz, "import.xyz", data, size);
}
int FuzzPdbImport(const std::uint8_t *data, std::size_t size) {
  return Import(orva::ImportFormat::Pdb, "import.pdb", data, size);
}

} // namespace fuzz
