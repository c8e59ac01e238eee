#include "axswap/hkl_file.h"
#include "common/errors.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

int FuzzHklReader(const std::uint8_t *data, std::size_t size) {
  try {
    axswap::HklReadResult r = axswap::ParseHklText(Bytes(data, size));
    axswap::FormatHklFile(r.list);
  } catch (const common::AppError &) {
    // A value that does not fit its columns is refused before anything is written.
  }
  return 0;
}

} // namespace fuzz
