// Writing the model as the next instruction file, with numbered backups and the stamp.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// Every line of the instruction file the model gives: the header as held, the free
// variables, the atom list with its kept lines, the HKLF line and END.
std::vector<std::string> InstructionFileLines(const Workspace &ws);

// An atom's occupancy as SHELXL reads the atom list the model writes: the sof of the PART or
// AFIX line in force (of the two, the one that stands later), else the atom's own sof field.
struct SiteOccupancy {
  double Written = 11; // the number that gives it, as a sof field holds it (code and value)
  double Value = 1;    // decoded through the free variables
  std::string PartSof; // the PART line's sof as read, when that is the one in force
};
// Indexed [kind][atom]: NonH and Hydrogen, 1 to the asymmetric unit's counts.
using SiteOccupancies = std::array<std::vector<SiteOccupancy>, 3>;
SiteOccupancies OccupanciesAsRead(const Workspace &ws);

// The PART line written before an atom of PART `wanted` when the atoms before it are in PART
// `current`, which then follows; nothing when the two are the same. Every writer of atom lists
// places its PART lines by this rule.
std::optional<std::string> PartLineBefore(int wanted, int &current);

// Appends a number of an atom line in its field of `width` columns, always with a blank before
// it so fields never fuse: six decimals, fewer when the number is too wide for them, rounded
// as the exact binary value is. Returns false, leaving `line` as it was, when even one decimal
// does not fit (or the value is no number).
bool AppendAtomField(std::string &line, double value, int width);

// The name of parameter p (1 to 10) of atom `atom` of `set` (1 non-H, 2 H) in messages: "x" to
// "U12", and "Uiso" for the fifth of an isotropic atom.
std::string ParameterName(const Workspace &ws, int set, int atom, int p);

// The refusal of a save whose atom lines would carry an SFAC number that the SFAC line lacks
// (SHELXL stops on such a line); empty when every atom's number is one of the SFAC elements.
std::string SfacNumberRefusal(const Workspace &ws);

// The stamp's date text of the current moment: "yyyy/MM/dd HH:mm:ss".
std::string CurrentDateText();

struct SaveResult {
  std::filesystem::path Written;       // the .ins now current
  std::filesystem::path Opened;        // the file that was open before the save
  std::filesystem::path Backup;        // what the previous file became (empty when there was none)
  // After a result file: what the .ins that stood under the target name became.
  std::filesystem::path InsBackup;
  std::vector<std::string> LongLabels; // labels over SHELXL's four characters
  // What failed after the .ins was saved (the .bak copy, moving the .res to its backup).
  std::vector<std::string> Warnings;
};

// "Save *.ins": renames the file under the target name to the next free numbered backup
// (never replacing a file), stamps the TITL line, writes the file through a temporary one,
// reloads it into FileBuffer and copies it to the .bak file. The .ins, the backups and the
// .bak share the open file's name without its extension ("x.fdat": x.ins, x.000, x.bak). After a
// result file x.res, x.res takes the stamp's number and an x.ins that stands already the next free
// one, so a hand edit of it is kept. When no backup number is free or a file operation fails, or an
// atom's SFAC number is not on the SFAC line, throws and leaves the files and the model as they
// were.
SaveResult SaveInstructionFile(Workspace &ws, const std::string &dateText);

// What the message after a save says: which backups a result file and the .ins beside it
// became; empty when only the open file moved to its backup.
std::string SavedNote(const SaveResult &result);

// The warning listing labels longer than four characters; empty when there are none.
std::string LongLabelWarning(const std::vector<std::string> &labels);

} // namespace orva
