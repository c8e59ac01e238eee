// The FDAT, XYZ, Cartesian and PDB readers of the import.
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/import_readers.h"

namespace orva {
namespace {

// Characters from..to (1-based, inclusive) of a line; what lies beyond its end is empty.
std::string Columns(const std::string &line, size_t from, size_t to) {
  // Past the end substr clamps: Columns("abc", 2, 5) gives "bc", and a start beyond the end gives
  // empty.
  if (line.size() < from)
    return "";
  return line.substr(from - 1, to - from + 1);
}

// The rows of a blank-separated coordinate file from `first` on: label, x, y and z, z being
// the rest of the row.
void CoordinateRows(ImportSource &src, const std::vector<std::string> &rows, size_t first) {
  // Line is the 1-based file line; OneWord marks a row with fewer than two fields.
  for (size_t r = first; r < rows.size(); ++r) {
    const std::string &row = rows[r];
    ImportRow a;
    a.Label = ImportLabel(row);
    a.Line = static_cast<int>(r) + 1;
    a.OneWord = ImportFieldStarts(row).size() < 2;
    a.X = ImportValueField(row, 2);
    a.Y = ImportValueField(row, 3);
    a.Z = ImportFieldToEnd(row, 4);
    src.Atoms.push_back(std::move(a));
  }
}

} // namespace

// Divides by 10 once, then until below 50: 123450 gives 12345, 1234.5, 123.45, 12.345.
double DecodeFdatLength(double v) {
  v /= 10;
  while (v >= 50)
    v /= 10;
  return v;
}

// 90, 120 and anything up to 180 (or NaN) pass unchanged; a larger value is divided by 10 until
// below 180, so 10550 gives 105.5.
double DecodeFdatAngle(double v) {
  if (v == 90 || v == 120 || !(v > 180))
    return v;
  while (v >= 180)
    v /= 10;
  return v;
}

ImportSource ReadFdatImport(const std::vector<std::string> &lines, const std::string &file) {
  ImportSource src;
  src.ShownName = file;
  src.HeaderFollows = true;
  if (lines.size() < 2)
    throw common::CommandStopped(file + ": this FDAT file has no cell line! Nothing was imported.");
  // Fixed columns are read from the line as it stands: trimming would shift them.
  const std::string &cellLine = lines[1];
  auto number = [&](size_t from, const char *item) {
    return ImportNumber(file, 2, item, common::TrimControl(Columns(cellLine, from, from + 5)));
  };
  src.Cell.A = DecodeFdatLength(number(1, "a"));
  src.Cell.B = DecodeFdatLength(number(7, "b"));
  src.Cell.C = DecodeFdatLength(number(13, "c"));
  src.Cell.Alpha = DecodeFdatAngle(number(19, "alpha"));
  src.Cell.Beta = DecodeFdatAngle(number(25, "beta"));
  src.Cell.Gamma = DecodeFdatAngle(number(31, "gamma"));
  src.Cell.Lines.fill(2);
  src.Cell.Z = 1; // the file gives none
  std::string group = common::TrimControl(Columns(cellLine, 61, 63));
  // An empty number field leaves SpaceGroupNumber as it was; text that is not a whole number goes
  // to RefuseValue.
  if (!group.empty() && !common::TryParseInt(group, src.SpaceGroupNumber))
    RefuseValue(file, 2, "space-group number", group);
  src.SpaceGroupSymbol = common::TrimControl(Columns(cellLine, 64, 73));
  src.SymmetryFollows = true;

  auto trimmed = [&](size_t r) { return common::TrimControl(lines[r]); };
  size_t marker = 0;
  // The search starts at the third line, so 0 can mark not found.
  for (size_t r = 2; r < lines.size() && marker == 0; ++r) {
    std::string t = trimmed(r);
    if (t.substr(0, 3) == "C  " || t.substr(0, 5) == "START" || t.substr(0, 3) == "###")
      marker = r;
  }
  if (marker == 0)
    throw common::CommandStopped(file +
                                 ": no start of the atom block (C, START or ###) is found in this "
                                 "FDAT file! Nothing was imported.");
  size_t end = 0;
  // A second ### line closes a block opened by ###.
  for (size_t r = marker + 1; r < lines.size() && end == 0; ++r) {
    std::string t = trimmed(r);
    if (t.substr(0, 3) == "END" || t.substr(0, 3) == "###")
      end = r;
  }
  if (end == 0)
    throw common::CommandStopped(file +
                                 ": no end of the atom block (END or ###) is found in this FDAT "
                                 "file! Nothing was imported.");
  for (size_t r = marker + 1; r < end; ++r) {
    const std::string &line = lines[r];
    // The record thresholds count the line as it stands, less its trailing blanks: leading
    // blanks belong to the first record's columns.
    size_t length = line.find_last_not_of(" \t\r\n");
    length = length == std::string::npos ? 0 : length + 1;
    for (auto [threshold, from] : {std::pair{20u, 1u}, std::pair{47u, 28u}, std::pair{74u, 55u}}) {
      if (length <= threshold)
        break;
      std::string record = common::TrimControl(Columns(line, from, from + 25));
      src.Rows.push_back(record);
      ImportRow a;
      a.Label = ImportLabel(record);
      a.Line = static_cast<int>(r) + 1;
      a.OneWord = ImportFieldStarts(record).size() < 2;
      a.X = ImportValueField(record, 2);
      a.Y = ImportValueField(record, 3);
      a.Z = ImportFieldToEnd(record, 4);
      src.Atoms.push_back(std::move(a));
    }
  }
  // The coordinate texts are kept as read; the divisor goes to the model builder with them.
  src.CoordDivisor = 100000;
  return src;
}

ImportSource ReadXyzImport(const std::vector<std::string> &rows, const std::string &file) {
  ImportSource src;
  src.ShownName = file;
  src.HeaderFollows = true;
  // The first row must have at least six fields: a, b, c, alpha, beta, gamma.
  if (rows.empty() || ImportFieldStarts(rows[0]).size() < 6)
    throw common::CommandStopped(file + ": " + XyzNoCellMessage);
  const std::string &c = rows[0];
  src.Cell.A = ImportNumber(file, 1, "a", ImportLabel(c));
  src.Cell.B = ImportNumber(file, 1, "b", ImportValueField(c, 2));
  src.Cell.C = ImportNumber(file, 1, "c", ImportValueField(c, 3));
  src.Cell.Alpha = ImportNumber(file, 1, "alpha", ImportValueField(c, 4));
  src.Cell.Beta = ImportNumber(file, 1, "beta", ImportValueField(c, 5));
  // Field 6 alone: the program's own files carry the space group after gamma.
  src.Cell.Gamma = ImportNumber(file, 1, "gamma", ImportValueField(c, 6));
  src.Cell.Lines.fill(1);
  src.Cell.Z = 1; // the file gives none
  // The XYZ export names the space group after gamma: "  P21/c  No.14".
  const auto starts = ImportFieldStarts(c);
  // The text from the last field to the line end, as in 'No.14'.
  const std::string last = ImportFieldToEnd(c, static_cast<int>(starts.size()));
  // A symbol needs a seventh field and a last field of 'No.' plus a positive number; the symbol is
  // the text from field 7 up to the last field, so '... 90  P 21/c  No.14' gives 'P 21/c'.
  if (starts.size() >= 7 && last.rfind("No.", 0) == 0 &&
      common::TryParseInt(last.substr(3), src.SpaceGroupNumber) && src.SpaceGroupNumber > 0) {
    src.SpaceGroupSymbol =
        common::TrimControl(std::string_view(c).substr(starts[6], starts.back() - starts[6]));
    src.SymmetryFollows = true;
  } else {
    // Cleared so that a zero or negative number read above does not select a group.
    src.SpaceGroupNumber = 0;
  }
  src.Rows = rows;
  CoordinateRows(src, rows, 1);
  return src;
}

// No cell: every row is an atom in Cartesian coordinates, and Items name the three value columns.
ImportSource ReadCartesianImport(const std::vector<std::string> &rows, const std::string &file) {
  ImportSource src;
  src.ShownName = file;
  src.Rows = rows;
  src.Cartesian = true;
  src.Items[0] = "X", src.Items[1] = "Y", src.Items[2] = "Z";
  CoordinateRows(src, rows, 0);
  return src;
}

// Reads ATOM and HETATM records up to the first TER line; coordinates come from fixed columns
// 31-54 and the label from what ImportLabel gives for columns 13-22.
ImportSource ReadPdbImport(const std::vector<std::string> &lines, const std::string &file) {
  ImportSource src;
  src.ShownName = file;
  src.Cartesian = true;
  src.Items[0] = "X (columns 31-38)", src.Items[1] = "Y (columns 39-46)",
  src.Items[2] = "Z (columns 47-54)";
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::string &line = lines[l];
    std::string t = common::TrimControl(line);
    if (t.substr(0, 3) == "TER")
      break;
    std::string record = line.substr(0, 6);
    // A bare 'ATOM' line shorter than six characters is also accepted.
    if (record != "ATOM  " && record != "HETATM" && record != "ATOM")
      continue;
    std::string names = Columns(line, 13, 22);
    ImportRow a;
    a.Label = ImportLabel(common::TrimControl(names));
    // A record whose name columns give no label is skipped.
    if (a.Label.empty())
      continue;
    a.Line = static_cast<int>(l) + 1;
    a.X = common::TrimControl(Columns(line, 31, 38));
    a.Y = common::TrimControl(Columns(line, 39, 46));
    a.Z = common::TrimControl(Columns(line, 47, 54));
    // The record's element columns; older files leave them empty and the name gives it.
    std::string element = common::TrimControl(Columns(line, 77, 78));
    // Only an all-letter element field is taken, upper-cased; digits or signs leave Element unset.
    bool letters = !element.empty();
    for (char c : element)
      letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    if (letters)
      a.Element = common::UpperAscii(element);
    src.Rows.push_back(a.Label + "   " + a.X + "   " + a.Y + "   " + a.Z);
    src.Atoms.push_back(std::move(a));
  }
  return src;
}

} // namespace orva

#include "orva/model/file_buffer.h"
#include "orva/shelx/space_groups.h"
#include "orva/shelx/symmetry_cards.h"
#include <optional>

namespace orva {

namespace {

// The table entry of a group and setting.
std::optional<SpaceGroupEntry> Entry(const Workspace &ws, int group, int setting) {
  // Groups 1-65 come from the built-in table, 66-300 from spcg.inf in the startup directory; any
  // other number, or a lookup not Found, gives nullopt.
  if (group >= 1 && group <= 65)
    return BuiltInEntry(group, setting);
  if (group > 65 && group <= 300) {
    SpcgLookup r = LookUpSpcgFile(ws.Paths.StartupDir / "spcg.inf", group, setting);
    if (r.Status == SpcgStatus::Found)
      return r.Entry;
  }
  return std::nullopt;
}

// The setting whose name is the file's symbol; nullopt when none is.
std::optional<int> NamedSetting(const Workspace &ws, int group, const std::string &symbol) {
  int settings = 0;
  if (group >= 1 && group <= 65)
    settings = BuiltInSettingCount(group);
  else if (group > 65 && group <= 300)
    settings = LookUpSpcgFile(ws.Paths.StartupDir / "spcg.inf", group, 1).SettingCount;
  // Tries settings in order, at most 50, and returns the first whose name matches the symbol.
  for (int s = 1; s <= settings && s <= 50; ++s)
    if (auto e = Entry(ws, group, s); e && SymbolNamesEntry(symbol, e->Name))
      return s;
  return std::nullopt;
}

// The group the file names by number takes the setting its symbol names, else setting 1, and
// its operators become LATT and SYMM; they are built again even for the group already chosen,
// whose setting may not be the file's.
void TakeNumberedSpaceGroup(const Workspace &ws, ImportSource &src, ImportReport &report) {
  const int group = src.SpaceGroupNumber;
  const std::optional<int> named = NamedSetting(ws, group, src.SpaceGroupSymbol);
  // With no named setting this falls back to 1, which is also the setting Entry is asked for.
  src.SpaceGroupSetting = named.value_or(1);
  // When no entry exists, SpaceGroupFound and Operators stay as the reader left them.
  if (auto entry = Entry(ws, group, src.SpaceGroupSetting)) {
    src.SpaceGroupFound = true;
    src.Operators = EntryCardOperators(*entry);
    // The warning is added only when a symbol was given and matched no setting.
    if (!named && !src.SpaceGroupSymbol.empty())
      report.Messages.push_back(src.ShownName + ": the space-group symbol '" +
                                src.SpaceGroupSymbol + "' names no setting of group " +
                                std::to_string(group) + " in the space-group table; setting 1 (" +
                                entry->Name +
                                ") was taken for LATT and SYMM. Check them before refining.");
  }
}

} // namespace

Workspace ImportStructure(const Workspace &current, ImportFormat format,
                          const std::filesystem::path &file, ImportReport &report) {
  // Messages name the file without its directory.
  const std::string shown = common::ShownPath(file.filename());
  ImportSource src;
  switch (format) {
  case ImportFormat::Cif:
    src = ReadCifImport(common::ReadLines(file), shown);
    break;
  case ImportFormat::Fdat:
    src = ReadFdatImport(common::ReadLines(file), shown);
    break;
  case ImportFormat::Xyz:
    // XYZ and Cartesian files are read through LoadFileBuffer, the others through ReadLines.
    src = ReadXyzImport(LoadFileBuffer(file), shown);
    break;
  case ImportFormat::Cartesian:
    src = ReadCartesianImport(LoadFileBuffer(file), shown);
    break;
  case ImportFormat::Pdb:
    src = ReadPdbImport(common::ReadLines(file), shown);
    break;
  }
  // A nonzero number from the reader picks the group's operators before the model is built from
  // src.
  if (src.SpaceGroupNumber != 0)
    TakeNumberedSpaceGroup(current, src, report);
  return BuildImportedModel(current, file, src, report);
}

} // namespace orva
