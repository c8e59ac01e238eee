// The index commands: axis permutations and an integral index matrix.
#pragma once
#include "axswap/reflection_list.h"

#include <array>
#include <string>

namespace axswap {

// For the new h, k and l in turn, which old index it takes (0 = h, 1 = k, 2 = l).
using PermutationSource = std::array<int, 3>;

struct NamedPermutation {
  const char *name; // the menu item
  PermutationSource source;
};
extern const std::array<NamedPermutation, 5> kPermutations; // acb, bac, bca, cba, cab

void ApplyPermutation(ReflectionList &list, const PermutationSource &source);

// A00..A22 as a[0][0]..a[2][2]: h' = h a00 + k a10 + l a20, k' = h a01 + k a11 + l a21,
// l' = h a02 + k a12 + l a22.
using IndexMatrix = std::array<std::array<double, 3>, 3>;

// The nine box texts in the order A00 A01 A02 A10 A11 A12 A20 A21 A22.
// Throws common::ConversionError for a box that is not a number.
IndexMatrix ParseIndexMatrix(const std::array<std::string, 9> &boxes);

// Applies the matrix when it is regular and turns every reflection into whole indices
// that an int holds; otherwise changes nothing and returns false.
bool ApplyIndexMatrix(ReflectionList &list, const IndexMatrix &a);

inline constexpr const char *kMatrixRefused = "This matrix cannot be applied!!";

} // namespace axswap
