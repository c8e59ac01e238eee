// The seven capacity limits and their file array_max.inf in the program folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace orva {

struct ArrayLimits {
  int ExpMax = 0;
  int AtmMax = 0;
  int ElemMax = 0;
  int SymMax = 0;
  int ConMax = 0;
  int CmdMax = 0;
  int FrgMax = 0;

  static ArrayLimits Defaults() { return {10000, 1000, 30, 200, 30000, 500, 300}; }
  // The largest value each limit takes: room for a 200,000-atom structure, while every table
  // size the limits give stays an int and a small file opens fast with all of them there
  // (docs/design-notes.md).
  static ArrayLimits Bounds() {
    return {10'000'000, 1'000'000, 1'000, 1'000'000, 30'000'000, 1'000'000, 1'000'000};
  }
  bool operator==(const ArrayLimits &) const = default;
};

// Reads lines 1 to 7 (each trimmed, the number from character 71); a missing line keeps
// its limit (the default when it was never set). A limit above its bound, or too large for
// any arithmetic, takes its default and is reported in the returned messages, which name the
// file and the line. Throws ConversionError on a text that is not an integer or a limit below
// 1; the limits read before it stay in `limits`.
std::vector<std::string> ReadArrayLimits(const std::filesystem::path &file, ArrayLimits &limits);
// The nine lines written when the file is missing.
void WriteDefaultArrayLimits(const std::filesystem::path &file);
// Message shown before the file is created.
std::string NewArrayLimitsMessage(const std::filesystem::path &startupDir);

// Reads array_max.inf of the program folder, or writes it with the defaults when missing
// (calling `announce` with the message first); a refused limit is announced the same way.
template <class Announce>
void LoadArrayLimits(const std::filesystem::path &startupDir, ArrayLimits &limits,
                     Announce announce) {
  auto file = startupDir / "array_max.inf";
  if (std::filesystem::exists(file)) {
    for (const auto &m : ReadArrayLimits(file, limits))
      announce(m);
  } else {
    announce(NewArrayLimitsMessage(startupDir));
    WriteDefaultArrayLimits(file);
    limits = ArrayLimits::Defaults();
  }
}

} // namespace orva
