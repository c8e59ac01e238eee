// The fuzzed readers: one entry per reader, each taking arbitrary bytes as the file's content.
// An entry returns 0 whatever the bytes hold; a refusal the user would see as a message is an
// ordinary outcome. A crash, hang or sanitizer report is a fault of the reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const std::uint8_t *data, std::size_t size);

// An instruction or result file opened as Orva opens it: read, free-variable refresh, unit
// cell, duplicate and non-positive checks.
int FuzzInsOpen(const std::uint8_t *data, std::size_t size);
// An instruction or result file opened, saved and opened again: the saved file must give the
// same atoms, H atoms and free-variable values, peaks dropped, or the save must refuse.
int FuzzInsRoundTrip(const std::uint8_t *data, std::size_t size);
// A SHELXL listing: the disagreeable reflections and the split proposals, applied to a model.
int FuzzListing(const std::uint8_t *data, std::size_t size);
// The imports, each through the whole import of a file.
int FuzzCifImport(const std::uint8_t *data, std::size_t size);
int FuzzFdatImport(const std::uint8_t *data, std::size_t size);
int FuzzXyzImport(const std::uint8_t *data, std::size_t size);
int FuzzPdbImport(const std::uint8_t *data, std::size_t size);
// Presslet's crystal-data items and loop tables under each CIF type and option set.
int FuzzPressletTables(const std::uint8_t *data, std::size_t size);
// Sumsheet's items of one CIF, as first and as later column.
int FuzzSumsheetItems(const std::uint8_t *data, std::size_t size);
// Axswap's reflection file reader, and the file it would save.
int FuzzHklReader(const std::uint8_t *data, std::size_t size);

struct Target {
  std::string_view name; // the folder of its inputs under tests/fixtures/fuzz
  Entry entry;
};

inline constexpr Target kTargets[] = {
    {"ins_open", FuzzInsOpen},
    {"ins_round_trip", FuzzInsRoundTrip},
    {"listing", FuzzListing},
    {"cif_import", FuzzCifImport},
    {"fdat_import", FuzzFdatImport},
    {"xyz_import", FuzzXyzImport},
    {"pdb_import", FuzzPdbImport},
    {"presslet_tables", FuzzPressletTables},
    {"sumsheet_items", FuzzSumsheetItems},
    {"hkl_reader", FuzzHklReader},
};

} // namespace fuzz
