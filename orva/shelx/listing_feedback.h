// What a SHELXL listing (<base>.lst) proposes for the next run: reflections to leave out with
// OMIT, and atoms to split into two positions.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The open file's name with its extension replaced by ".lst".
std::filesystem::path ListingFileName(const std::filesystem::path &current);

// The section " Most Disagreeable Reflections": Rows[0] its heading, then the lines between
// it and the first reflection (column headings, notes, blank lines; the older listings have
// three, the newer five), then the reflections up to the next empty line. The last such
// section of the listing counts. Without one, Rows is empty.
struct DisagreeableSection {
  std::vector<std::string> Rows;
  int FirstReflectionRow = 0; // 0 when the section holds no reflection
};
DisagreeableSection ReadDisagreeableReflections(const std::vector<std::string> &lines);

// A line whose first three fields are whole numbers: h, k, l of a reflection.
bool IsReflectionLine(std::string_view line);

// Fields of a reflection row: 1, 2, 3 and 8 to the end of the line, each trimmed.
struct ReflectionFields {
  std::string H, K, L, Resolution;
};
ReflectionFields ReflectionRowFields(std::string_view row);

// "OMIT h k l".
std::string OmitLine(const std::string &h, const std::string &k, const std::string &l);
// Why h, k, l cannot make an OMIT line (the first box that does not hold a whole number,
// named), or empty when they can.
std::string OmitIndexProblem(const std::string &h, const std::string &k, const std::string &l);
// The message when no atom carries a split proposal's parent label.
std::string SplitParentMissingMessage(const std::string &parent);

// The proposals of " Principal mean square atomic displacements U": of every section line
// longer than 50 characters that proposes a split ("may be split into"), its text from column
// 30. `found` tells whether the listing holds the section at all.
std::vector<std::string> ReadSplitProposals(const std::vector<std::string> &lines, bool &found);

// Fields of a proposal: 1 the label, 6-8 the first and 10-12 the second position (12 with
// the rest of the text), each trimmed; NameA and NameB the label followed by "A" and "B".
struct SplitProposal {
  std::string Label, NameA, NameB;
  std::array<std::string, 6> Coordinates;
};
SplitProposal SplitProposalFields(std::string_view text);

// Appends two non-H atoms for the split of `parent` (the last atom of the asymmetric unit with
// that label, case ignored): labels cut to 8 characters, the coordinates given, the parent's
// element and half its occupation (fixed), isotropic with Uiso 0.05, PART 0, no AFIX group.
// The display is cut back to the asymmetric unit first. Returns false, changing nothing, when
// the parent does not occur. Throws ConversionError for a coordinate that is not a number and
// CapacityError beyond atm_max, both before any change.
bool AppendSplitAtoms(Workspace &ws, const std::string &parent, const std::string &nameA,
                      const std::string &nameB, const std::array<std::string, 6> &coordinates);

} // namespace orva
