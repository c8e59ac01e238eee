#include "orva/exchange/import_model.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/settings_files.h"

#include <cmath>

namespace orva {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) < 33)
    ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) < 33)
    --e;
  return std::string(s.substr(b, e - b));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

} // namespace

std::vector<size_t> ImportFieldStarts(std::string_view row) {
  std::vector<size_t> starts{0};
  for (size_t p = 1; p < row.size(); ++p)
    if (IsBlank(row[p - 1]) && !IsBlank(row[p]))
      starts.push_back(p);
  return starts;
}

std::string ImportLabel(std::string_view row) {
  auto s = ImportFieldStarts(row);
  return Trimmed(row.substr(0, s.size() > 1 ? s[1] : row.size()));
}

std::string ImportValueField(std::string_view row, int k) {
  auto s = ImportFieldStarts(row);
  if (k < 2 || static_cast<size_t>(k) > s.size())
    return "";
  size_t b = s[static_cast<size_t>(k) - 1];
  size_t e = static_cast<size_t>(k) < s.size() ? s[static_cast<size_t>(k)] : row.size();
  return Trimmed(row.substr(b, e - b));
}

std::string ImportFieldToEnd(std::string_view row, int k) {
  auto s = ImportFieldStarts(row);
  if (k < 2 || static_cast<size_t>(k) > s.size())
    return "";
  return Trimmed(row.substr(s[static_cast<size_t>(k) - 1]));
}

std::string LabelElementKey(std::string_view label) {
  if (label.size() < 2)
    return std::string(label);
  char c = label[1];
  if (c == '(' || IsBlank(c) || IsDigit(c))
    return std::string(label.substr(0, 1));
  return std::string(label.substr(0, 2));
}

void ComputeOrthoMatrix(CellParams &c) {
  const double rad = 57.295779513082320877;
  double ca = std::cos(c.CellAlpha / rad), cb = std::cos(c.CellBeta / rad);
  double cg = std::cos(c.CellGamma / rad), sg = std::sin(c.CellGamma / rad);
  auto &o = c.OrthoMatrix;
  o[1][1] = c.CellA, o[1][2] = 0, o[1][3] = 0;
  o[2][1] = c.CellB * cg, o[2][2] = c.CellB * sg, o[2][3] = 0;
  o[3][1] = c.CellC * cb;
  o[3][2] = sg != 0 ? c.CellC * (ca - cb * cg) / sg : 0;
  o[3][3] = std::sqrt(std::max(0.0, c.CellC * c.CellC - o[3][1] * o[3][1] - o[3][2] * o[3][2]));
}

void ImportElementPass(Workspace &ws, const std::vector<std::string> &rows, int first) {
  std::fill(ws.UnitCounts.begin(), ws.UnitCounts.end(), 0.0);
  ws.SfacCount = 0;
  const auto &defs = ws.ElementDefinitions;
  for (size_t r = static_cast<size_t>(std::max(0, first)); r < rows.size(); ++r) {
    std::string label = ImportLabel(rows[r]);
    if (label.empty())
      continue;
    std::string key = LabelElementKey(label);
    for (size_t d = 1; d < defs.size(); ++d) {
      const auto &f = defs[d].Fields;
      if (key != f[0] && key != f[1] && key != f[2])
        continue;
      std::string symbol = f[0].substr(0, 2);
      bool found = false;
      for (int k = 1; k <= ws.SfacCount; ++k)
        if (ws.SfacSymbols[static_cast<size_t>(k)] == symbol) {
          ws.UnitCounts[static_cast<size_t>(k)] += 1;
          found = true;
        }
      if (found)
        continue;
      if (ws.SfacCount + 1 > ws.Limits.ElemMax ||
          ws.SfacCount + 1 >= static_cast<int>(ws.SfacSymbols.size()))
        throw common::CapacityError(
            "The number of elements (elem_max) exceeds the Maximum allowed (" +
            std::to_string(ws.Limits.ElemMax) + ")!!");
      size_t k = static_cast<size_t>(++ws.SfacCount);
      ws.SfacSymbols[k] = symbol;
      ws.UnitCounts[k] = 1;
      double v = 0;
      ws.ElemWeights[k] = common::TryParseDouble(f[3], v) ? v : 0;
      ws.ElemRadii[k] = common::TryParseDouble(f[4], v) ? v : 0;
      int colour = 0;
      ws.ElemColors[k] = common::TryParseInt(f[5], colour) ? colour : 0;
    }
  }
}

void ImportAtomPass(Workspace &ws, const ImportSource &src, ImportReport &report) {
  ws.AtomCount = ws.HCount = ws.AsymAtomCount = ws.AsymHCount = ws.IsoCount = ws.AnisoCount = 0;
  const int capacity = std::min(ws.Limits.AtmMax, ws.Limits.ExpMax);
  for (size_t r = static_cast<size_t>(std::max(0, src.FirstRow)); r < src.Rows.size(); ++r) {
    const std::string &row = src.Rows[r];
    std::string label = ImportLabel(row);
    if (label.empty())
      continue;
    size_t w = LabelElementKey(label).size();
    std::string head = common::UpperAscii(label.substr(0, w));
    bool added = false;
    for (int k = 1; k <= ws.SfacCount; ++k) {
      // Compared without regard to case, as the element pass found the symbol.
      const std::string &symbol = ws.SfacSymbols[static_cast<size_t>(k)];
      if (common::UpperAscii(symbol) != head)
        continue;
      double x = common::ParseDouble(ImportValueField(row, 2)) / src.CoordDivisor;
      double y = common::ParseDouble(ImportValueField(row, 3)) / src.CoordDivisor;
      double z = common::ParseDouble(src.OccupancyFromField5 ? ImportValueField(row, 4)
                                                             : ImportFieldToEnd(row, 4)) /
                 src.CoordDivisor;
      double occ = src.OccupancyFromField5 ? common::ParseDouble(ImportFieldToEnd(row, 5)) : 1.0;
      bool hydrogen = common::UpperAscii(symbol) == "H";
      int kind = hydrogen ? Hydrogen : NonH;
      int &n = hydrogen ? ws.AsymHCount : ws.AsymAtomCount;
      if (n + 1 > capacity)
        throw common::CapacityError(
            std::string("The number of ") + (hydrogen ? "H atoms" : "nonH atoms") +
            " exceeds the Maximum allowed (" + std::to_string(capacity) + ")!!");
      size_t i = static_cast<size_t>(++n);
      std::string stored = label.substr(0, 8);
      ws.FracX[kind][i] = x, ws.FracY[kind][i] = y, ws.FracZ[kind][i] = z;
      if (hydrogen) {
        ws.HLabels[i] = stored;
        ws.HElem[i] = k;
        ws.HOcc[i] = occ;
        ws.HUiso[i] = 0.05;
        ws.HPart[i] = 0;
        ws.HAfixGroup[i] = 0;
        ++ws.HCount;
      } else {
        ws.AtomLabels[i] = stored;
        ws.AtomElem[i] = k;
        ws.AtomOcc[i] = occ;
        ws.AtomU11[i] = 0.05;
        ws.AtomU22[i] = ws.AtomU33[i] = ws.AtomU23[i] = ws.AtomU13[i] = ws.AtomU12[i] = 0;
        ws.AtomAniso[i] = 0;
        ws.AtomPart[i] = 0;
        ws.AtomAfixGroup[i] = 0;
        ws.AfixCodes[i].clear();
        ++ws.AtomCount;
        ++ws.IsoCount;
      }
      ws.DeleteMarks[kind][i] = 0;
      ws.SelFlags[kind][i] = 0;
      auto &codes = ws.ParamCodes[static_cast<size_t>(kind)][i];
      codes.fill(0);
      codes[4] = 10;
      added = true;
    }
    if (!added)
      report.DroppedLabels.push_back(label);
  }
}

Workspace BuildImportedModel(const Workspace &current, const std::filesystem::path &file,
                             const ImportSource &src, ImportReport &report) {
  Workspace ws = current;
  ws.Set_Array_MaxClick();
  LoadElemsInfClick(ws);
  CellParams &c = ws.Cell;
  c.CellA = src.Cell.A, c.CellB = src.Cell.B, c.CellC = src.Cell.C;
  c.CellAlpha = src.Cell.Alpha, c.CellBeta = src.Cell.Beta, c.CellGamma = src.Cell.Gamma;
  c.CellZ = src.Cell.Z;
  ComputeOrthoMatrix(c);
  ImportElementPass(ws, src.Rows, src.FirstRow);
  ImportAtomPass(ws, src, report);
  // The imported atoms bring no lines of the old atom list, no groups and no copies.
  for (auto &kind : ws.LinesBefore)
    for (auto &lines : kind)
      lines.clear();
  ws.AtomListTail.clear();
  ws.AfixLines.clear();
  ws.AfixGroupCount = 0;
  std::fill(ws.AtomInGroup.begin(), ws.AtomInGroup.end(), 0);
  std::fill(ws.HAnchor.begin(), ws.HAnchor.end(), 0);
  ws.ExpansionCount = 0;
  ws.Doc.FileBuffer = src.Rows;
  ws.Paths.CurrentFileName = file;
  ws.Paths.WorkDir = file.parent_path();
  ws.CartesianMode = src.Cartesian;
  return ws;
}

std::string DroppedLabelsMessage(const std::vector<std::string> &labels) {
  std::string text = "No element is defined for these labels; their rows were not imported:";
  size_t shown = std::min<size_t>(labels.size(), 20);
  for (size_t i = 0; i < shown; ++i)
    text += " " + labels[i];
  if (labels.size() > shown)
    text += " ... (" + std::to_string(labels.size()) + " rows)";
  return text;
}

} // namespace orva
