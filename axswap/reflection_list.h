// The reflection list of one HKLF 4 or HKLF 5 file, as loaded and as the index commands leave it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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
  // The text from column 33 on (direction cosines, for one), in ReflectionList::tails.
  std::size_t tailBegin = 0;
  std::uint32_t tailSize = 0;
};

struct ReflectionList {
  std::vector<ReflectionRow> rows;
  // SHELXL stops at the first line that reads h = k = l = 0 (a short or empty line too);
  // that line is the last row, and what follows it (often an instruction file or CIF
  // text) is kept byte for byte and written back after the list.
  bool terminated = false;
  std::vector<std::string> trailingLines;
  // The text after the batch column of every row, end to end: one allocation, not one per row.
  std::string tails;
  // Set by an index command: the text after the batch column describes the old axes.
  bool indicesChanged = false;

  std::string_view Tail(const ReflectionRow &row) const {
    return std::string_view(tails).substr(row.tailBegin, row.tailSize);
  }
};

} // namespace axswap
