// Axis permutations and the index matrix.
#include "axswap/index_transform.h"
#include "common/errors.h"

#include <gtest/gtest.h>

using namespace axswap;

namespace {

// Builds a list from index triples, giving each row foSquared 10, 11.25, 12.5 and so on, with
// sigma a tenth of it. Each row's intensity is therefore distinct, and a test can see that a
// transform moves only the indices. For example, the second row gets 11.25 and 1.125.
ReflectionList ListOf(std::vector<std::array<int, 3>> hkls) {
  ReflectionList list;
  double fo = 10;
  for (const auto &hkl : hkls) {
    ReflectionRow r;
    r.hkl = hkl;
    r.foSquared = fo;
    r.sigma = fo / 10;
    fo += 1.25;
    list.rows.push_back(r);
  }
  return list;
}

std::vector<std::array<int, 3>> Indices(const ReflectionList &list) {
  std::vector<std::array<int, 3>> out;
  for (const auto &r : list.rows)
    out.push_back(r.hkl);
  return out;
}

// The boxes as the user fills them, row by row on screen: the top row holds A00 A10 A20.
std::array<std::string, 9> ScreenRows(const std::array<std::array<const char *, 3>, 3> &screen) {
  std::array<std::string, 9> boxes; // A00 A01 A02 A10 ... A22
  // Screen row r, column c goes to box index 3 * c + r. So the top row {"0", "1", "0"} fills
  // indices 0, 3 and 6, which are A00 = 0, A10 = 1 and A20 = 0.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      boxes[3 * col + row] = screen[row][col];
  return boxes;
}

// Holds the 0 0 0 end row, negative indices and rows with h != k, so any axis swap changes at
// least one row.
const std::vector<std::array<int, 3>> kSample = {{1, 2, 3}, {-4, 0, 7}, {0, 0, 0}, {2, -2, 5}};

} // namespace

TEST(Permutation, EachMenuItem) {
  struct Case {
    const char *name;
    std::array<int, 3> result;
  } cases[] = {{"acb", {1, 3, 2}},
               {"bac", {2, 1, 3}},
               {"bca", {2, 3, 1}},
               {"cba", {3, 2, 1}},
               {"cab", {3, 1, 2}}};
  // The menu has exactly five permutations, and they must come in the order of the cases above.
  ASSERT_EQ(kPermutations.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_STREQ(kPermutations[i].name, cases[i].name);
    // A single reflection 1 2 3 shows where each axis goes; for example, "bca" turns it into 2 3
    // 1.
    ReflectionList list = ListOf({{1, 2, 3}});
    // The rescanned flag is set beforehand so the test can check that a permutation keeps it,
    // along with foSquared, and moves only hkl.
    list.rows[0].rescanned = true;
    ApplyPermutation(list, kPermutations[i].source);
    EXPECT_EQ(list.rows[0].hkl, cases[i].result) << cases[i].name;
    EXPECT_DOUBLE_EQ(list.rows[0].foSquared, 10);
    EXPECT_TRUE(list.rows[0].rescanned);
  }
}

TEST(Permutation, ComposeBackToTheStart) {
  ReflectionList list = ListOf(kSample);
  // bac swaps two axes, so two applications restore the sample. cab is a three-cycle: 1 2 3
  // becomes 3 1 2, then 2 3 1, and only the third application returns to 1 2 3.
  const PermutationSource bac = kPermutations[1].source, cab = kPermutations[4].source;
  ApplyPermutation(list, bac);
  EXPECT_NE(Indices(list), kSample);
  ApplyPermutation(list, bac);
  EXPECT_EQ(Indices(list), kSample);
  ApplyPermutation(list, cab);
  ApplyPermutation(list, cab);
  EXPECT_NE(Indices(list), kSample);
  ApplyPermutation(list, cab);
  EXPECT_EQ(Indices(list), kSample);
}

TEST(IndexMatrix, ScreenRowsGiveTheNewIndices) {
  ReflectionList list = ListOf({{1, 2, 3}, {0, 0, 0}});
  IndexMatrix a =
      ParseIndexMatrix(ScreenRows({{{"0", "1", "0"}, {"1", "0", "0"}, {"0", "0", "-1"}}}));
  ASSERT_TRUE(ApplyIndexMatrix(list, a));
  EXPECT_EQ(list.rows[0].hkl, (std::array<int, 3>{2, 1, -3}));
  // Any matrix maps 0 0 0 to itself, so the end row survives every transform.
  EXPECT_EQ(list.rows[1].hkl, (std::array<int, 3>{0, 0, 0}));
  EXPECT_DOUBLE_EQ(list.rows[0].foSquared, 10);
  // sigma is still 10 / 10 from ListOf, so the matrix changed only hkl.
  EXPECT_DOUBLE_EQ(list.rows[0].sigma, 1);
}

TEST(IndexMatrix, RefusedMatricesChangeNothing) {
  // h' = h/2 + k/2: whole only while h + k is even.
  auto half = ScreenRows({{{"0.5", "0.5", "0"}, {"-0.5", "0.5", "0"}, {"0", "0", "1"}}});
  ReflectionList even = ListOf({{1, 1, 3}, {2, 0, 1}, {-3, 5, 2}});
  // Every row here has h + k even, so each new index is whole. For example, -3 5 2 gives h' = -1.5
  // + 2.5 = 1 and k' = 1.5 + 2.5 = 4.
  ASSERT_TRUE(ApplyIndexMatrix(even, ParseIndexMatrix(half)));
  EXPECT_EQ(Indices(even), (std::vector<std::array<int, 3>>{{1, 0, 3}, {1, -1, 1}, {1, 4, 2}}));

  // Each case names why ApplyIndexMatrix must return false. The cases cover: a non-whole index, a
  // singular matrix typed exactly or as rounded decimals, and a 1e10 factor whose products are too
  // large for an int.
  struct Case {
    const char *why;
    std::array<std::string, 9> boxes;
  } cases[] = {
      {"one reflection gets a half index", half},
      {"determinant 0", ScreenRows({{{"1", "0", "0"}, {"1", "0", "0"}, {"0", "0", "1"}}})},
      {"all zero", ScreenRows({{{"0", "0", "0"}, {"0", "0", "0"}, {"0", "0", "0"}}})},
      {"typed thirds of a singular matrix",
       ScreenRows({{{"0.333333333333333", "0.666666666666667", "0"},
                    {"0.666666666666667", "1.33333333333333", "0"},
                    {"0", "0", "1"}}})},
      {"indices no int holds",
       ScreenRows({{{"1e10", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}}})},
  };
  for (const auto &c : cases) {
    ReflectionList list = ListOf(kSample);
    // The row 3 2 1 has h + k = 5, so the half matrix gives it h' = 2.5. A refusal must leave
    // every row alone, not only the one that failed.
    list.rows.push_back(ListOf({{3, 2, 1}}).rows[0]); // h + k odd
    auto before = Indices(list);
    EXPECT_FALSE(ApplyIndexMatrix(list, ParseIndexMatrix(c.boxes))) << c.why;
    // A false result must come with the list exactly as copied before the call.
    EXPECT_EQ(Indices(list), before) << c.why;
  }
}

TEST(IndexMatrix, BoxThatIsNotANumber) {
  // "1,5" uses a decimal comma, so parsing throws before any matrix exists.
  auto boxes = ScreenRows({{{"1", "0", "0"}, {"0", "1,5", "0"}, {"0", "0", "1"}}});
  try {
    ParseIndexMatrix(boxes);
    // Reached only when ParseIndexMatrix returned instead of throwing.
    ADD_FAILURE();
  } catch (const common::ConversionError &e) {
    EXPECT_EQ(std::string(e.what()), "'1,5' is not a valid floating point value");
  }
}
