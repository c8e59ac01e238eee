// The libFuzzer program of one entry, chosen by SUITE_FUZZ_ENTRY.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  return fuzz::SUITE_FUZZ_ENTRY(data, size);
}
