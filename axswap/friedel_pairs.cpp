#include "axswap/friedel_pairs.h"

#include "common/text_file.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace axswap {
namespace {

// A row and its Friedel mate share one key: whichever of hkl and -hkl has its first
// non-zero index positive. `negated` says which of the two the row is.
struct CanonicalKey {
  std::array<int, 3> hkl;
  bool negated;
};

CanonicalKey Canonical(const std::array<int, 3> &hkl) {
  for (int v : hkl) {
    if (v > 0)
      return {hkl, false};
    if (v < 0)
      return {{-hkl[0], -hkl[1], -hkl[2]}, true};
  }
  return {hkl, false};
}

// Flag bits kept per key, among the unmarked rows seen so far.
constexpr uint8_t kSeenPlus = 1, kSeenMinus = 2;

// Open addressing on the packed indices; each slot is key << 2 | flags, and 0 is
// empty because every packed field is at least 1.
class PackedTable {
public:
  static constexpr int kBits = 20;
  static constexpr int64_t kHalf = int64_t{1} << (kBits - 1);

  static bool Fits(const std::array<int, 3> &hkl) {
    for (int v : hkl)
      if (v <= -kHalf || v >= kHalf)
        return false;
    return true;
  }

  explicit PackedTable(size_t rows) {
    int bits = 4;
    while ((size_t{1} << bits) < rows * 2)
      ++bits;
    shift_ = 64 - bits;
    mask_ = (size_t{1} << bits) - 1;
    slots_.assign(mask_ + 1, 0);
  }

  // The slot of the key; its low two bits are the flags.
  uint64_t &Slot(const std::array<int, 3> &hkl) {
    uint64_t key = 0;
    for (int v : hkl)
      key = (key << kBits) | static_cast<uint64_t>(v + kHalf);
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    for (;;) {
      uint64_t &s = slots_[i];
      if (s == 0) {
        s = key << 2;
        return s;
      }
      if ((s >> 2) == key)
        return s;
      i = (i + 1) & mask_;
    }
  }

private:
  std::vector<uint64_t> slots_;
  size_t mask_ = 0;
  int shift_ = 60;
};

// For indices beyond the packed range (only after large matrices).
class WideTable {
public:
  explicit WideTable(size_t rows) { map_.reserve(rows); }
  uint64_t &Slot(const std::array<int, 3> &hkl) { return map_[hkl]; }

private:
  struct Hash {
    size_t operator()(const std::array<int, 3> &k) const {
      uint64_t h = static_cast<uint32_t>(k[0]);
      h = h * 0x100000001B3ull ^ static_cast<uint32_t>(k[1]);
      h = h * 0x100000001B3ull ^ static_cast<uint32_t>(k[2]);
      return static_cast<size_t>(h * 0x9E3779B97F4A7C15ull);
    }
  };
  std::unordered_map<std::array<int, 3>, uint64_t, Hash> map_;
};

// Identity hashing over the box of canonical indices, for the usual small index ranges:
// one flag byte per possible key keeps the table within the caches.
class DenseTable {
public:
  DenseTable(const std::array<int, 3> &lo, const std::array<int, 3> &hi) : lo_(lo) {
    ny_ = static_cast<size_t>(hi[1] - lo[1] + 1);
    nz_ = static_cast<size_t>(hi[2] - lo[2] + 1);
    flags_.assign(static_cast<size_t>(hi[0] - lo[0] + 1) * ny_ * nz_, 0);
  }
  static size_t Cells(const std::array<int, 3> &lo, const std::array<int, 3> &hi) {
    size_t n = 1;
    for (int i = 0; i < 3; ++i)
      n *= static_cast<size_t>(int64_t{hi[i]} - lo[i] + 1);
    return n;
  }
  uint8_t &Slot(const std::array<int, 3> &hkl) {
    size_t x = static_cast<size_t>(hkl[0] - lo_[0]), y = static_cast<size_t>(hkl[1] - lo_[1]),
           z = static_cast<size_t>(hkl[2] - lo_[2]);
    return flags_[(x * ny_ + y) * nz_ + z];
  }

private:
  std::array<int, 3> lo_;
  size_t ny_ = 0, nz_ = 0;
  std::vector<uint8_t> flags_;
};

template <class Table> FriedelCounts CountWith(ReflectionList &list, Table &table) {
  FriedelCounts counts;
  for (ReflectionRow &row : list.rows) {
    CanonicalKey c = Canonical(row.hkl);
    auto &slot = table.Slot(c.hkl);
    using Slot = std::remove_reference_t<decltype(slot)>;
    const Slot self = c.negated ? kSeenMinus : kSeenPlus;
    const Slot mate = c.negated ? kSeenPlus : kSeenMinus;
    if (slot & self) { // repeats an earlier unmarked row
      row.rescanned = true;
      ++counts.rescanned;
      continue;
    }
    if (row.rescanned)
      continue; // a mark left by an earlier count keeps the row out
    slot |= self;
    if (slot & mate)
      ++counts.pairs; // (0,0,0) never sets the mate bit
  }
  return counts;
}

} // namespace

FriedelCounts CountRescansAndFriedelPairs(ReflectionList &list) {
  bool packed = true;
  std::array<int, 3> lo{0, 0, 0}, hi{0, 0, 0};
  for (const ReflectionRow &row : list.rows) {
    if (!PackedTable::Fits(row.hkl)) {
      packed = false;
      break;
    }
    CanonicalKey c = Canonical(row.hkl);
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], c.hkl[i]);
      hi[i] = std::max(hi[i], c.hkl[i]);
    }
  }
  if (packed) {
    size_t cells = DenseTable::Cells(lo, hi);
    if (cells <= std::max<size_t>(size_t{1} << 20, 4 * list.rows.size())) {
      DenseTable table(lo, hi);
      return CountWith(list, table);
    }
    PackedTable table(list.rows.size());
    return CountWith(list, table);
  }
  WideTable table(list.rows.size());
  return CountWith(list, table);
}

std::string FriedelMessage(const FriedelCounts &counts) {
  return "The number of observed Friedel pairs is " + std::to_string(counts.pairs) +
         ".  The number of rescanned reflections is " + std::to_string(counts.rescanned) + ". ";
}

void WriteFlackReport(const std::filesystem::path &folder, const FriedelCounts &counts) {
  common::WriteLines(folder / "Flack.orv",
                     {"The_number_Friedel_pairs        " + std::to_string(counts.pairs),
                      "The_number_reflns_rescanned     " + std::to_string(counts.rescanned)});
}

} // namespace axswap
