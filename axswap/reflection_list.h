// The reflection list of one HKLF 4 or HKLF 5 file, as loaded and as the index commands leave it.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace axswap {

struct ReflectionRow {
  std::array<int, 3> hkl{}; // h, k, l
  // The sixth field (columns 29-32): a batch number in HKLF 4, the twin component in
  // HKLF 5, negative for the further contributions of one observation.
  int batch = 0;
  double foSquared = 0;
  double sigma = 0;
  bool rescanned = false; // the "Rescanned" mark of the count
  bool hasBatch = false;  // the line carried the sixth field
};

struct ReflectionList {
  std::vector<ReflectionRow> rows;
  // SHELXL stops at the first 0 0 0 line; what follows it (often an instruction file
  // or CIF text) is kept byte for byte and written back after the list.
  bool terminated = false;
  std::vector<std::string> trailingLines;
};

} // namespace axswap
