// The publication CIF built from a template, the SHELXL CIF and the diffractometer CIF, item by
// item on the editor's sheet so that the template's layout, comments and marks survive.
#pragma once
#include "orva/cif/cif_sheet.h"

#include <string>
#include <vector>

namespace orva {

// The merge finds each data name (k, such as "_cell_length_a") through one reading of each
// source by CIF tokens (cif_document.h).
// k, blanks up to `length` (at least one), then the value.
std::string PaddedKeyLine(const std::string &k, int length, const std::string &value);
// The padded length of single key number `number` (1-based).
int SingleKeyLength(int number, const std::string &k);
// The padded length of a diffractometer key.
int DiffractometerKeyLength(const std::string &k);
// A single key's value after the replacements of the merge.
std::string ReplacedValue(int number, const std::string &value);

extern const std::vector<std::string> kSingleKeys;         // 63, in processing order
extern const std::vector<std::string> kLoopKeys;           // 7
extern const std::vector<std::string> kDiffractometerKeys; // 10

extern const char *const kShelxlCifMissingStart;
extern const char *const kWeightingMissing;
extern const char *const kExtinctionCardsMissing;
extern const char *const kTemplateWrongFormat;
extern const char *const kHklCodeMissing;
extern const char *const kCifOdMissing;
extern const char *const kBareNamesStart; // followed by the names and their lines

struct MergeResult {
  std::vector<std::string> messages; // in the order they are shown
};

// The SHELXL CIF `shelxl` merged into `sheet`; `shelxlName` names the data block, `today` is
// written into _audit_creation_date (yyyy-mm-dd).
MergeResult MergeShelxl(CifSheet &sheet, const CifSheet &shelxl, const std::string &shelxlName,
                        const std::string &today);
// The diffractometer CIF `od` merged into `sheet`.
void MergeDiffractometer(CifSheet &sheet, const CifSheet &od);

// The message of a missing SHELXL CIF.
std::string ShelxlCifMissingMessage(const std::filesystem::path &path);
// The data block name for a SHELXL CIF: its file name without the last 4 characters, each
// character outside printable ASCII and each blank as "_", cut to fit "data_" in 75.
std::string DataBlockName(const std::filesystem::path &shelxlCif);

// The *.cif_od files of `folder` (suffix in any case), sorted by name.
std::vector<std::filesystem::path> FindCifOdFiles(const std::filesystem::path &folder);

} // namespace orva
