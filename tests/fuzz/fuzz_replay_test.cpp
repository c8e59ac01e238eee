// Every input that ever troubled a fuzzed reader, run again through the reader's entry: each
// must come back, whatever it holds.
#include "fuzz/fuzz_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz {
// Gives gtest the target's name when it prints a parameter.
void PrintTo(const Target &t, std::ostream *os) {
  *os << t.name;
}
} // namespace fuzz

namespace {

namespace fs = std::filesystem;

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, EveryKeptInputComesBack) {
  const fuzz::Target &t = GetParam();
  // Each target keeps its inputs in a folder named after it under the fixtures directory.
  const fs::path dir = fs::path(SUITE_FIXTURES_DIR) / "fuzz" / std::string(t.name);
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::vector<fs::path> inputs;
  for (const auto &e : fs::directory_iterator(dir))
    if (e.is_regular_file())
      inputs.push_back(e.path());
  // Sorted so the run order does not depend on the order of directory iteration.
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "no input in " << dir;
  for (const fs::path &input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    // Reads the whole file in binary so every byte reaches the entry unchanged.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // A return of 0 means the entry came back from the input.
    EXPECT_EQ(t.entry(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()), 0);
  }
}

// Instances are named by target, so each reader shows as its own test.
INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
