// The FDAT, XYZ, Cartesian and PDB readers of the import.
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/import_readers.h"

namespace orva {
namespace {

// Characters from..to (1-based, inclusive) of a line; what lies beyond its end is empty.
std::string Columns(const std::string &line, size_t from, size_t to) {
  if (line.size() < from)
    return "";
  return line.substr(from - 1, to - from + 1);
}

// The rows of a blank-separated coordinate file from `first` on: label, x, y and z, z being
// the rest of the row.
void CoordinateRows(ImportSource &src, const std::vector<std::string> &rows, size_t first) {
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

// Without blanks and in capitals: how an FDAT symbol is compared with a setting's name.
std::string SymbolKey(const std::string &s) {
  std::string k;
  for (char c : s)
    if (c != ' ' && c != '\t')
      k += c;
  return common::UpperAscii(k);
}

} // namespace

double DecodeFdatLength(double v) {
  v /= 10;
  while (v >= 50)
    v /= 10;
  return v;
}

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
  if (!group.empty() && !common::TryParseInt(group, src.SpaceGroupNumber))
    RefuseValue(file, 2, "space-group number", group);
  src.SpaceGroupSymbol = common::TrimControl(Columns(cellLine, 64, 73));
  src.SymmetryFollows = true;

  auto trimmed = [&](size_t r) { return common::TrimControl(lines[r]); };
  size_t marker = 0;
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
  src.CoordDivisor = 100000;
  return src;
}

ImportSource ReadXyzImport(const std::vector<std::string> &rows, const std::string &file) {
  ImportSource src;
  src.ShownName = file;
  src.HeaderFollows = true;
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
  src.Rows = rows;
  CoordinateRows(src, rows, 1);
  return src;
}

ImportSource ReadCartesianImport(const std::vector<std::string> &rows, const std::string &file) {
  ImportSource src;
  src.ShownName = file;
  src.Rows = rows;
  src.Cartesian = true;
  src.Items[0] = "X", src.Items[1] = "Y", src.Items[2] = "Z";
  CoordinateRows(src, rows, 0);
  return src;
}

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
    if (record != "ATOM  " && record != "HETATM" && record != "ATOM")
      continue;
    std::string names = Columns(line, 13, 22);
    ImportRow a;
    a.Label = ImportLabel(common::TrimControl(names));
    if (a.Label.empty())
      continue;
    a.Line = static_cast<int>(l) + 1;
    a.X = common::TrimControl(Columns(line, 31, 38));
    a.Y = common::TrimControl(Columns(line, 39, 46));
    a.Z = common::TrimControl(Columns(line, 47, 54));
    // The record's element columns; older files leave them empty and the name gives it.
    std::string element = common::TrimControl(Columns(line, 77, 78));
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
#include <optional>

namespace orva {

namespace {

// The setting whose name is the file's symbol (blanks removed, case ignored), else 1.
int FdatSetting(const Workspace &ws, int group, const std::string &symbol) {
  const std::string key = SymbolKey(symbol);
  if (key.empty())
    return 1;
  if (group >= 1 && group <= 65) {
    for (int s = 1; s <= BuiltInSettingCount(group); ++s)
      if (auto e = BuiltInEntry(group, s); e && SymbolKey(e->Name) == key)
        return s;
  } else if (group > 65 && group <= 300) {
    const auto file = ws.Paths.StartupDir / "spcg.inf";
    const int settings = LookUpSpcgFile(file, group, 1).SettingCount;
    for (int s = 1; s <= settings && s <= 50; ++s) {
      SpcgLookup r = LookUpSpcgFile(file, group, s);
      if (r.Status == SpcgStatus::Found && SymbolKey(r.Entry.Name) == key)
        return s;
    }
  }
  return 1;
}

} // namespace

Workspace ImportStructure(const Workspace &current, ImportFormat format,
                          const std::filesystem::path &file, ImportReport &report) {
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
    src = ReadXyzImport(LoadFileBuffer(file), shown);
    break;
  case ImportFormat::Cartesian:
    src = ReadCartesianImport(LoadFileBuffer(file), shown);
    break;
  case ImportFormat::Pdb:
    src = ReadPdbImport(common::ReadLines(file), shown);
    break;
  }
  if (format == ImportFormat::Fdat && src.SpaceGroupNumber != 0) {
    // The group's operators become LATT and SYMM; they are built again even for the group
    // already chosen, whose setting may not be the file's.
    const int group = src.SpaceGroupNumber;
    src.SpaceGroupSetting = FdatSetting(current, group, src.SpaceGroupSymbol);
    std::optional<SpaceGroupEntry> entry;
    if (group >= 1 && group <= 65) {
      entry = BuiltInEntry(group, src.SpaceGroupSetting);
    } else if (group > 65 && group <= 300) {
      SpcgLookup r =
          LookUpSpcgFile(current.Paths.StartupDir / "spcg.inf", group, src.SpaceGroupSetting);
      if (r.Status == SpcgStatus::Found)
        entry = r.Entry;
    }
    if (entry) {
      src.SpaceGroupFound = true;
      src.Operators = EntryCardOperators(*entry);
    }
  }
  return BuildImportedModel(current, file, src, report);
}

} // namespace orva
