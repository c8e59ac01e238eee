// The 33 rows of a journal's crystal-data table and the rules that read them from CIF lines.
#pragma once
#include "crystaldata/cif_structure.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crystaldata {

inline constexpr int kItemCount = 33;
inline constexpr const char *kNoInfo = "No Info";

struct SecondaryTag {
  const char *joiner; // placed before the secondary value
  const char *tag;
};

struct CrystalDataItem {
  const char *label;
  const char *primaryTag;
  // Read where the primary tag is absent: current SHELXL writes the newer name.
  const char *newerTag;
  std::vector<SecondaryTag> secondaries;
};

// The items in table order (item number = position).
const std::array<CrystalDataItem, kItemCount> &CrystalDataItems();

// The lines searched for the items: those of one data block, without the lines inside
// multi-line text fields. The lines are used as the caller holds them (trimmed or raw).
struct ItemLines {
  const std::vector<std::string> &lines;
  const CifStructure &structure; // read from the same lines as they stand in the file
  const CifBlock *block = nullptr;
  std::size_t first = 0;
  std::size_t end = 0;

  // The data block of `cif` (the block of the atom-site loop, else the first).
  ItemLines(const std::vector<std::string> &all, const CifStructure &cif);
};

// The index of the first line that holds `tag`: its first blank-separated word equals the
// tag exactly and begins in the first or second column.
std::optional<std::size_t> FindTag(const ItemLines &lines, std::string_view tag);
// The text before a comment: a "#" that starts a word outside quotes ends it.
std::string_view WithoutComment(std::string_view text);
// The rest of the line after its first word, without a comment, trimmed at both ends.
std::string SameLineValue(std::string_view line);
// Drops one leading single quote, then one trailing single quote; double quotes stay.
std::string StripQuotes(std::string_view text);

// The value of one item, by its own rule ("No Info" or empty when its tag is missing). A tag
// that heads a loop column (several wavelengths, say) gives the column's first row.
std::string ExtractItem(const ItemLines &lines, int item);
std::string ExtractItem(const std::vector<std::string> &lines, int item);
// All 33 values in item order, from the data block of the lines.
std::array<std::string, kItemCount> ExtractCrystalData(const ItemLines &lines);
std::array<std::string, kItemCount> ExtractCrystalData(const std::vector<std::string> &lines);

// The radiation a wavelength gives: "Mo Ka", "Cu Ka", "Ag Ka" or "Ga Ka" within 0.001 A of
// its line, else "lambda = <wavelength> A"; "Mo Ka" when no wavelength is given.
std::string RadiationName(std::string_view wavelength);

// Row presets shared by both programs; Compact is Presslet's "Minimum".
enum class Table1Preset { Detailed, Medium, Compact };
bool PresetUses(Table1Preset preset, int item);

} // namespace crystaldata
