// The format readers of the imports: each reduces a foreign file to the rows of the passes.
// Rows are worked on in memory; no scratch file is written.
#pragma once
#include "orva/exchange/import_model.h"

#include <string>
#include <vector>

namespace orva {

// Every reader takes the file's lines and its name for the messages.

// A CIF, as read: the first data block with an atom-site loop gives the six cell items, Z,
// the formula sum, the number of symmetry operators and the loop's rows. Throws
// CommandStopped when a cell item or the label column is missing or the loop's values do not
// fill whole rows, ConversionError on a cell value that is not a number.
ImportSource ReadCifImport(const std::vector<std::string> &lines, const std::string &file);

// The first entry of an FDAT file, as raw lines (fixed columns are read from the lines as
// they stand). Throws CommandStopped without a cell line or atom block.
ImportSource ReadFdatImport(const std::vector<std::string> &lines, const std::string &file);
// The decoding of FDAT's cell fields.
double DecodeFdatLength(double v);
double DecodeFdatAngle(double v);

// An XYZ file (trimmed rows): a cell line of six values, then label and fractional x, y, z.
// A cell line that goes on as the XYZ export writes it ("  P21/c  No.14") names the space
// group. Throws CommandStopped when the first row holds fewer than six fields.
ImportSource ReadXyzImport(const std::vector<std::string> &rows, const std::string &file);

// A Cartesian file (trimmed rows): label, X, Y, Z in angstrom into the 1 A cube.
ImportSource ReadCartesianImport(const std::vector<std::string> &rows, const std::string &file);

// A PDB file (raw lines): the ATOM and HETATM records before the first TER, each as a row of
// the first word of columns 13-22 and the coordinates of columns 31-38, 39-46, 47-54.
ImportSource ReadPdbImport(const std::vector<std::string> &lines, const std::string &file);

enum class ImportFormat { Cif, Fdat, Xyz, Cartesian, Pdb };

// Reads `file` in `format` and builds the new model from `current` (BuildImportedModel);
// an FDAT or XYZ file that names a space group by number also sets it, in the setting its
// symbol names, else in setting 1 with a message saying so. Messages of the space-group step
// are added to report.Messages. Throws on any error, leaving `current` as it was.
Workspace ImportStructure(const Workspace &current, ImportFormat format,
                          const std::filesystem::path &file, ImportReport &report);

// The message for a file whose first line holds no cell.
inline constexpr const char *XyzNoCellMessage =
    "the first line of this file does not hold the six cell values (a b c alpha beta gamma)! "
    "Nothing was imported.";

} // namespace orva
