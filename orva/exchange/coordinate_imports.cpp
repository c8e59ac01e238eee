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

ImportSource ReadFdatImport(const std::vector<std::string> &lines) {
  ImportSource src;
  if (lines.size() < 2)
    throw common::CommandStopped("This FDAT file has no cell line! Nothing was imported.");
  // Fixed columns are read from the line as it stands: trimming would shift them.
  const std::string &cellLine = lines[1];
  auto number = [&](size_t from) {
    return common::ParseDouble(common::TrimControl(Columns(cellLine, from, from + 5)));
  };
  src.Cell.A = DecodeFdatLength(number(1));
  src.Cell.B = DecodeFdatLength(number(7));
  src.Cell.C = DecodeFdatLength(number(13));
  src.Cell.Alpha = DecodeFdatAngle(number(19));
  src.Cell.Beta = DecodeFdatAngle(number(25));
  src.Cell.Gamma = DecodeFdatAngle(number(31));
  src.Cell.Z = 4.0;
  std::string group = common::TrimControl(Columns(cellLine, 61, 63));
  src.SpaceGroupNumber = group.empty() ? 0 : common::ParseInt(group);
  src.SpaceGroupSymbol = common::TrimControl(Columns(cellLine, 64, 73));

  auto trimmed = [&](size_t r) { return common::TrimControl(lines[r]); };
  size_t marker = 0;
  for (size_t r = 2; r < lines.size() && marker == 0; ++r) {
    std::string t = trimmed(r);
    if (t.substr(0, 3) == "C  " || t.substr(0, 5) == "START" || t.substr(0, 3) == "###")
      marker = r;
  }
  if (marker == 0)
    throw common::CommandStopped(
        "No start of the atom block (C, START or ###) is found in this FDAT file! Nothing was "
        "imported.");
  size_t end = 0;
  for (size_t r = marker + 1; r < lines.size() && end == 0; ++r) {
    std::string t = trimmed(r);
    if (t.substr(0, 3) == "END" || t.substr(0, 3) == "###")
      end = r;
  }
  if (end == 0)
    throw common::CommandStopped(
        "No end of the atom block (END or ###) is found in this FDAT file! Nothing was imported.");
  for (size_t r = marker + 1; r < end; ++r) {
    size_t length = trimmed(r).size();
    const std::string &line = lines[r];
    if (length > 20)
      src.Rows.push_back(common::TrimControl(Columns(line, 1, 26)));
    if (length > 47)
      src.Rows.push_back(common::TrimControl(Columns(line, 28, 53)));
    if (length > 74)
      src.Rows.push_back(common::TrimControl(Columns(line, 55, 80)));
  }
  src.CoordDivisor = 100000;
  return src;
}

ImportSource ReadXyzImport(const std::vector<std::string> &rows) {
  ImportSource src;
  if (rows.empty() || ImportFieldStarts(rows[0]).size() < 6)
    throw common::CommandStopped(XyzNoCellMessage);
  const std::string &c = rows[0];
  src.Cell.A = common::ParseDouble(ImportLabel(c));
  src.Cell.B = common::ParseDouble(ImportValueField(c, 2));
  src.Cell.C = common::ParseDouble(ImportValueField(c, 3));
  src.Cell.Alpha = common::ParseDouble(ImportValueField(c, 4));
  src.Cell.Beta = common::ParseDouble(ImportValueField(c, 5));
  // Field 6 alone: the program's own files carry the space group after gamma.
  src.Cell.Gamma = common::ParseDouble(ImportValueField(c, 6));
  src.Cell.Z = 4.0;
  src.Rows = rows;
  src.FirstRow = 1;
  return src;
}

ImportSource ReadCartesianImport(const std::vector<std::string> &rows) {
  ImportSource src;
  src.Rows = rows;
  src.Cartesian = true;
  return src;
}

ImportSource ReadPdbImport(const std::vector<std::string> &lines) {
  ImportSource src;
  src.Cartesian = true;
  for (const std::string &line : lines) {
    std::string t = common::TrimControl(line);
    if (t.substr(0, 3) == "TER")
      break;
    std::string record = line.substr(0, 6);
    if (record != "ATOM  " && record != "HETATM" && record != "ATOM")
      continue;
    std::string names = Columns(line, 13, 22);
    std::string label = ImportLabel(common::TrimControl(names));
    if (label.empty())
      continue;
    std::string row = label + "   " + common::TrimControl(Columns(line, 31, 38)) + "   " +
                      common::TrimControl(Columns(line, 39, 46)) + "   " +
                      common::TrimControl(Columns(line, 47, 54));
    src.Rows.push_back(row);
  }
  return src;
}

} // namespace orva

#include "orva/model/file_buffer.h"
#include "orva/shelx/space_groups.h"

namespace orva {

Workspace ImportStructure(const Workspace &current, ImportFormat format,
                          const std::filesystem::path &file, ImportReport &report) {
  ImportSource src;
  switch (format) {
  case ImportFormat::Cif:
    src = ReadCifImport(LoadFileBuffer(file));
    break;
  case ImportFormat::Fdat:
    src = ReadFdatImport(common::ReadLines(file));
    break;
  case ImportFormat::Xyz:
    src = ReadXyzImport(LoadFileBuffer(file));
    break;
  case ImportFormat::Cartesian:
    src = ReadCartesianImport(LoadFileBuffer(file));
    break;
  case ImportFormat::Pdb:
    src = ReadPdbImport(common::ReadLines(file));
    break;
  }
  Workspace ws = BuildImportedModel(current, file, src, report);
  if (format == ImportFormat::Fdat && src.SpaceGroupNumber != 0 &&
      src.SpaceGroupNumber != ws.SpaceGroup.Group) {
    // With no header yet there is no place for a REM SPCG line above the TITL row.
    const bool noHeader = ws.Doc.HeaderCount == 0;
    InsDocument doc = ws.Doc;
    ws.SpaceGroup.Group = src.SpaceGroupNumber;
    SpinEdit12Change(ws, [&](const std::string &m) { report.Messages.push_back(m); });
    if (noHeader)
      ws.Doc = std::move(doc);
  }
  if (format == ImportFormat::Fdat && common::TrimControl(ws.SpaceGroup.Name) == "NoInfo!" &&
      !src.SpaceGroupSymbol.empty())
    ws.SpaceGroup.Name = src.SpaceGroupSymbol;
  return ws;
}

} // namespace orva
