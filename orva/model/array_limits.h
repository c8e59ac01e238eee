// The seven capacity limits and their file array_max.inf in the program folder.
#pragma once
#include <filesystem>
#include <string>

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
  bool operator==(const ArrayLimits &) const = default;
};

// Reads lines 1 to 7 (each trimmed, the number from character 71); a missing line keeps
// its limit (the default when it was never set). Throws ConversionError on a text that is
// not an integer or a limit below 1; the limits read before it stay in `limits`.
void ReadArrayLimits(const std::filesystem::path &file, ArrayLimits &limits);
// The nine lines written when the file is missing.
void WriteDefaultArrayLimits(const std::filesystem::path &file);
// Message shown before the file is created.
std::string NewArrayLimitsMessage(const std::filesystem::path &startupDir);

// Reads array_max.inf of the program folder, or writes it with the defaults when missing
// (calling `announce` with the message first).
template <class Announce>
void LoadArrayLimits(const std::filesystem::path &startupDir, ArrayLimits &limits,
                     Announce announce) {
  auto file = startupDir / "array_max.inf";
  if (std::filesystem::exists(file)) {
    ReadArrayLimits(file, limits);
  } else {
    announce(NewArrayLimitsMessage(startupDir));
    WriteDefaultArrayLimits(file);
    limits = ArrayLimits::Defaults();
  }
}

} // namespace orva
