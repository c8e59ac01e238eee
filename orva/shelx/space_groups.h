// Space-group operator tables (built in for groups 1 to 65, spcg.inf beyond), the choice of a
// group and setting, and the "REM SPCG" line that records it in the header.
#pragma once
#include "orva/model/workspace.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orva {

struct BuiltInSpaceGroupRow {
  int Group, Setting;
  const char *Name;
  int Count;
  const char *Unit;      // "1/2" or "1/4"
  const char *Centring;  // vectors separated by ";", empty for a primitive lattice
  const char *Operators; // the first block, separated by ";"
};
const std::vector<BuiltInSpaceGroupRow> &BuiltInSpaceGroupRows();

struct SpaceGroupEntry {
  std::string Name;
  double TranslationUnit = 0.5;
  std::string TranslationUnitText = "1/2";
  std::vector<SymmetryOperator> Operators;
};

// Number of settings of a built-in group (1..65), 0 for other numbers.
int BuiltInSettingCount(int group);
// The entry of a built-in group and setting, with the centred blocks added.
std::optional<SpaceGroupEntry> BuiltInEntry(int group, int setting);

enum class SpcgStatus { Found, MissingFile, NoInfo, SettingAbove, Mistake };
struct SpcgLookup {
  SpcgStatus Status = SpcgStatus::NoInfo;
  int SettingCount = 0; // K of the group, when its group line was found
  SpaceGroupEntry Entry;
};
// Looks up group and setting in spcg.inf. Never throws for content: a field that is not a
// number or an operator outside the table's reach gives Mistake.
SpcgLookup LookUpSpcgFile(const std::filesystem::path &file, int group, int setting);
// The same look-up in the lines of spcg.inf as ReadSpcgLines gives them (trimmed), so that
// many look-ups read the file once.
std::vector<std::string> ReadSpcgLines(const std::filesystem::path &file);
SpcgLookup LookUpSpcgLines(const std::vector<std::string> &lines, int group, int setting);

inline constexpr const char *SpcgMissingMessage =
    "spcg.inf file is missing in the program folder!!";
inline constexpr const char *SpcgMistakeMessage =
    "Mistake found in the spcg.inf file for this space group!";

// "REM SPCG", the name (cut to 12) right-aligned in columns 9-20, the group right-aligned in
// columns 21-25 and the setting right-aligned in columns 26-30.
std::string RemSpcgLine(const std::string &name, int group, int setting);
// Group and setting of a "REM SPCG" line: the fixed columns, else the last two integers.
bool ParseRemSpcgLine(const std::string &line, int &group, int &setting);

// The change of the group spinner: builds the table of ws.SpaceGroup.Group and .Setting,
// updates the controls and, after a successful look-up, inserts or rewrites the REM SPCG
// line. `message` shows the texts of a failed look-up. Throws CapacityError when the header
// has no room for the line.
void SpinEdit12Change(Workspace &ws, const std::function<void(const std::string &)> &message);
// The change of the setting spinner: as the group's, unless the reader sets the controls.
void SpinEdit17Change(Workspace &ws, const std::function<void(const std::string &)> &message);

// The text of operator `op` with a lattice shift, as shown in Edit3: " -X+1, Y+1/2, -Z+1/2".
std::string OperatorText(const SymmetryOperator &op, const std::string &unitText,
                         const std::array<int, 3> &shift);
// Operator ws.SpaceGroup.Operator with ws.SpaceGroup.Shift into OperatorText.
void SpinEdit16Change(Workspace &ws);

} // namespace orva
