#include "orva/shelx/formula.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace orva {

const char *const kSfacNotRewritable =
    "The SFAC instruction of this file is written over several lines or holds scattering "
    "factors, so Orva cannot rewrite it. Add or delete the element in the instruction file "
    "itself.";

namespace {

std::string Keyword4(const std::string &line) {
  return common::UpperAscii(line.substr(0, 4));
}

std::vector<std::string> Fields(const std::string &line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string f;
  while (in >> f)
    out.push_back(f);
  return out;
}

std::string Cut(const std::string &text, size_t n) {
  return text.substr(0, n);
}

// A rewrite only goes to a marked row that really holds its keyword (never to TITL at row 0).
bool MarkerHolds(const InsDocument &doc, int row, const char *keyword) {
  return row > 0 && row < doc.HeaderCount && row < static_cast<int>(doc.HeaderLines.size()) &&
         Keyword4(doc.HeaderLines[row]) == keyword;
}

// The UNIT instruction with every count, continued with " =" so that no row passes the 80
// columns SHELXL reads.
std::vector<std::string> UnitRows(const Workspace &ws, const std::string &keyword) {
  std::vector<std::string> rows{keyword};
  for (int e = 1; e <= ws.SfacCount; ++e) {
    const std::string count = UnitNumberText(ws.UnitCounts[e]);
    std::string &row = rows.back();
    const bool more = e < ws.SfacCount;
    if (row.size() > 4 && row.size() + 1 + count.size() + (more ? 2 : 0) > 80) {
      row += " =";
      rows.push_back("    " + count);
    } else {
      row += " " + count;
    }
  }
  return rows;
}

// Every UNIT line of the header and its continuation rows give way to one UNIT instruction
// at the first of them: SHELXL reads the counts of all UNIT lines in turn.
void RewriteUnitLine(Workspace &ws, const std::string &keyword) {
  InsDocument &doc = ws.Doc;
  if (!MarkerHolds(doc, doc.Rows.UnitRow, "UNIT"))
    throw common::CommandStopped("The header holds no UNIT line, so the UNIT numbers cannot be "
                                 "written.");
  const int n = std::min(doc.HeaderCount, static_cast<int>(doc.HeaderLines.size()));
  std::vector<std::pair<int, int>> spans; // first row, row after the last continuation
  for (int r = 1; r < n; ++r) {
    if (Keyword4(doc.HeaderLines[r]) != "UNIT")
      continue;
    const int end = HeaderInstructionEnd(doc, r);
    spans.emplace_back(r, end);
    r = end - 1;
  }
  const std::vector<std::string> rows = UnitRows(ws, keyword);
  // Room for the new rows is checked before any line goes.
  int removed = 0;
  for (const auto &[first, end] : spans)
    removed += end - first;
  if (doc.HeaderCount - removed + static_cast<int>(rows.size()) > ws.Limits.CmdMax + 1)
    throw common::CapacityError(HeaderCapacityMessage(ws.Limits.CmdMax));
  for (size_t k = spans.size(); k-- > 0;) {
    const auto [first, end] = spans[k];
    for (int r = end - 1; r >= first + (k == 0 ? 1 : 0); --r)
      RemoveHeaderLine(doc, r);
  }
  ReplaceHeaderLine(doc, ws.Limits.CmdMax, spans.front().first, rows);
  DeriveHeaderRows(doc);
}

void RewriteElementLines(Workspace &ws, const std::string &unitKeyword) {
  InsDocument &doc = ws.Doc;
  if (!SfacLineRewritable(doc) || !MarkerHolds(doc, doc.Rows.SfacRow, "SFAC"))
    throw common::CommandStopped(kSfacNotRewritable);
  RewriteUnitLine(ws, unitKeyword); // checks the UNIT line before anything changes
  std::string line = "SFAC";
  for (int e = 1; e <= ws.SfacCount; ++e)
    line += " " + ws.SfacSymbols[e];
  doc.HeaderLines[doc.Rows.SfacRow] = line;
}

void MoveElement(Workspace &ws, int from, int to) {
  ws.SfacSymbols[to] = ws.SfacSymbols[from];
  ws.UnitCounts[to] = ws.UnitCounts[from];
  ws.ElemRadii[to] = ws.ElemRadii[from];
  ws.ElemWeights[to] = ws.ElemWeights[from];
  ws.ElemColors[to] = ws.ElemColors[from];
}

void AddElement(Workspace &ws, const std::string &typed, const AssignRadiusFn &assignRadius,
                FormulaView &view) {
  const std::string symbol = common::UpperAscii(typed);
  for (int e = 1; e <= ws.SfacCount; ++e)
    if (common::UpperAscii(ws.SfacSymbols[e]) == symbol)
      return;
  if (!SfacLineRewritable(ws.Doc))
    throw common::CommandStopped(kSfacNotRewritable);
  if (ws.SfacCount + 1 > ws.Limits.ElemMax ||
      ws.SfacCount + 1 >= static_cast<int>(ws.SfacSymbols.size()))
    throw common::CapacityError("The number of elements (elem_max) exceeds the Maximum allowed (" +
                                std::to_string(ws.Limits.ElemMax) + ")!!");
  const int n = ++ws.SfacCount;
  ws.SfacSymbols[n] = symbol.substr(0, 2);
  ws.UnitCounts[n] = 1.0;
  ws.ElemWeights[n] = 0;
  ws.ElemRadii[n] = 0;
  if (assignRadius)
    assignRadius(ws);
  if (ws.ElemRadii[n] != 0 || ws.ElemWeights[n] != 0) {
    try {
      RewriteElementLines(ws, "UNIT");
    } catch (...) {
      --ws.SfacCount; // the lines stay as they were, so the element list does too
      throw;
    }
  } else {
    --ws.SfacCount; // unknown to the element definitions
  }
  view.pickerMax = ws.SfacCount;
}

void DeleteElement(Workspace &ws, const std::string &typed, FormulaView &view) {
  const std::string symbol = common::UpperAscii(typed);
  int k = 0;
  for (int e = 1; e <= ws.SfacCount; ++e)
    if (common::UpperAscii(ws.SfacSymbols[e]) == symbol)
      k = e;
  if (k == 0)
    return;
  if (!SfacLineRewritable(ws.Doc))
    throw common::CommandStopped(kSfacNotRewritable);
  // Every atom of both kinds is looked at: an element carried by any atom is in use.
  for (int i = 1; i <= ws.AtomCount; ++i)
    if (ws.AtomElem[i] == k)
      return;
  for (int i = 1; i <= ws.HCount; ++i)
    if (ws.HElem[i] == k)
      return;
  if (ws.SfacCount <= 1)
    return; // a file needs at least one element
  for (int j = k; j <= ws.SfacCount - 1; ++j) {
    for (int i = 1; i <= ws.AtomCount; ++i)
      if (ws.AtomElem[i] == j + 1)
        ws.AtomElem[i] = j;
    for (int i = 1; i <= ws.HCount; ++i)
      if (ws.HElem[i] == j + 1)
        ws.HElem[i] = j;
    MoveElement(ws, j + 1, j);
  }
  --ws.SfacCount;
  RewriteElementLines(ws, "UNIT ");
  view.pickerMax = ws.SfacCount;
}

} // namespace

int GeneralPositionCount(const InsDocument &doc) {
  int latt = 1, symm = 0;
  const int n = std::min(doc.HeaderCount, static_cast<int>(doc.HeaderLines.size()));
  for (int r = 0; r < n; ++r) {
    const std::string &line = doc.HeaderLines[r];
    const std::string key = Keyword4(line);
    if (key == "SYMM") {
      ++symm;
    } else if (key == "LATT") {
      auto f = Fields(line);
      if (f.size() >= 2)
        latt = common::ParseInt(f[1]);
    }
  }
  int centring = 1;
  switch (std::abs(latt)) {
  case 2:
  case 5:
  case 6:
  case 7:
    centring = 2;
    break;
  case 3:
    centring = 3;
    break;
  case 4:
    centring = 4;
    break;
  default:
    centring = 1;
  }
  return (1 + symm) * centring * (latt > 0 ? 2 : 1);
}

double SiteOccupation(double occ) {
  // SHELXL writes the occupation of a full atom on a special position with five decimals
  // (1/48 as 10.02083); times the general positions that would miss a whole atom.
  static const int denominators[] = {2, 3, 4, 6, 8, 12, 16, 24, 48};
  for (int d : denominators)
    if (std::fabs(occ - 1.0 / d) <= 5e-5)
      return 1.0 / d;
  return occ;
}

void CountCellContents(Workspace &ws) {
  const double n = GeneralPositionCount(ws.Doc);
  const SiteOccupancies occ = OccupanciesAsRead(ws);
  for (int e = 1; e <= ws.SfacCount; ++e) {
    double sum = 0;
    for (int i = 1; i <= ws.AsymAtomCount; ++i)
      if (ws.AtomElem[i] == e)
        sum += SiteOccupation(occ[NonH][static_cast<size_t>(i)].Value);
    for (int i = 1; i <= ws.AsymHCount; ++i)
      if (ws.HElem[i] == e)
        sum += SiteOccupation(occ[Hydrogen][static_cast<size_t>(i)].Value);
    double count = sum * n;
    if (std::fabs(count - std::round(count)) < 1e-9)
      count = std::round(count); // sums of fractions come out whole, not 3.9999999999999996
    ws.UnitCounts[e] = count;
  }
}

bool SfacLineRewritable(const InsDocument &doc) {
  int lines = 0;
  const int n = std::min(doc.HeaderCount, static_cast<int>(doc.HeaderLines.size()));
  for (int r = 0; r < n; ++r) {
    const std::string &line = doc.HeaderLines[r];
    if (Keyword4(line) != "SFAC")
      continue;
    ++lines;
    auto f = Fields(line);
    for (size_t i = 1; i < f.size(); ++i) {
      double v;
      if (f[i] == "=" || common::TryParseDouble(f[i], v))
        return false;
    }
    const std::string t = common::TrimControl(line);
    if (!t.empty() && t.back() == '=')
      return false;
  }
  return lines == 1;
}

std::string UnitNumberText(double value) {
  if (value == std::floor(value))
    return common::FormatGeneralNoExponent(value);
  return common::FormatGeneralAtLeast(value, 3);
}

FormulaView ElemParams(Workspace &ws, FormulaRequest request, const std::string &symbol,
                       const std::vector<std::string> &unitTexts,
                       const AssignRadiusFn &assignRadius) {
  FormulaView view;
  double mass = 0;
  std::vector<double> saved;
  // One element is a formula too; the window holds twenty rows.
  const bool elementSteps = ws.SfacCount >= 1 && ws.SfacCount <= FormulaView::Rows;
  if (elementSteps) {
    if (request == FormulaRequest::Add)
      AddElement(ws, symbol, assignRadius, view);
    if (request == FormulaRequest::Delete)
      DeleteElement(ws, symbol, view);
    if (request == FormulaRequest::Calculate || request == FormulaRequest::Update) {
      // Every field is read before anything changes, so a bad field leaves the model alone.
      std::vector<double> typed(ws.SfacCount + 1, 0.0);
      for (int i = 1; i <= ws.SfacCount; ++i) {
        typed[i] = common::ParseDouble(i - 1 < static_cast<int>(unitTexts.size()) ? unitTexts[i - 1]
                                                                                  : std::string());
        // What Update takes, the next open must take back.
        if (request == FormulaRequest::Update)
          if (std::string refusal = UnitCountRefusal(typed[i]); !refusal.empty())
            throw common::CommandStopped(ws.SfacSymbols[i] + ": " + refusal);
      }
      saved.assign(ws.UnitCounts.begin(), ws.UnitCounts.begin() + ws.SfacCount + 1);
      for (int i = 1; i <= ws.SfacCount; ++i)
        ws.UnitCounts[i] = typed[i];
    }
  }
  auto update = [&] {
    if (SfacLineRewritable(ws.Doc) && MarkerHolds(ws.Doc, ws.Doc.Rows.SfacRow, "SFAC"))
      RewriteElementLines(ws, "UNIT ");
    else
      RewriteUnitLine(ws, "UNIT "); // the element list does not change: UNIT alone stays in step
  };
  if (request == FormulaRequest::Update && elementSteps) {
    update(); // the window keeps what the user typed
    return view;
  }
  if (elementSteps) {
    for (int e = 1; e <= ws.SfacCount; ++e)
      mass += ws.ElemWeights[e] * ws.UnitCounts[e];
    view.elementsRefreshed = true;
    for (int i = 1; i <= FormulaView::Rows; ++i) {
      auto &row = view.rows[i];
      if (i > ws.SfacCount)
        continue;
      row.shown = true;
      row.symbol = ws.SfacSymbols[i];
      // Every digit the count holds, so that the next Update writes it as it is.
      row.unit = common::FormatGeneralAtLeast(ws.UnitCounts[i], 3);
      if (mass != 0)
        row.percent =
            Cut(common::FormatGeneral(ws.ElemWeights[i] * ws.UnitCounts[i] / mass * 100), 6) + " %";
    }
  }
  const CellParams &c = ws.Cell;
  const double volume = c.OrthoMatrix[1][1] * c.OrthoMatrix[2][2] * c.OrthoMatrix[3][3];
  view.cellRefreshed = true;
  // With no Z or no cell the divisions have no value: the fields stay empty.
  view.cell[0] = c.CellZ != 0 ? Cut(common::FormatGeneral(mass / c.CellZ), 8) : "";
  view.cell[1] = Cut(common::FormatGeneral(c.CellA), 8);
  view.cell[2] = Cut(common::FormatGeneral(c.CellB), 8);
  view.cell[3] = Cut(common::FormatGeneral(c.CellC), 8);
  view.cell[4] = Cut(common::FormatGeneral(c.CellAlpha), 7);
  view.cell[5] = Cut(common::FormatGeneral(c.CellBeta), 7);
  view.cell[6] = Cut(common::FormatGeneral(c.CellGamma), 7);
  view.cell[7] = Cut(common::FormatGeneral(volume), 7);
  view.cell[8] = volume != 0 ? Cut(common::FormatGeneral(mass / 6.023e23 / volume / 1e-24), 6) : "";
  view.cell[9] = common::FormatGeneral(c.CellZ);
  if (request == FormulaRequest::Calculate && !saved.empty())
    for (int i = 1; i <= ws.SfacCount; ++i)
      ws.UnitCounts[i] = saved[i];
  if (request == FormulaRequest::Update)
    update();
  return view;
}

} // namespace orva
