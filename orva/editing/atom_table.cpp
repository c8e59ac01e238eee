/*
 * Serves the atom table grid. Row 0 holds the titles, the next AsymAtomCount rows are non-H atoms
 * and the H atoms follow, with 18 columns. AtomTableCell formats each cell. ApplyOneCell and
 * ApplyMultiCells write typed text back through WriteField under the same AFIX and tied-value
 * rules as the one-atom editor. SortLabels, guarded by LabelSortRefusal, reorders one kind by
 * element rank, numeral and letter, and moves every per-atom table by that one order. The file
 * also rebuilds labels as symbol plus index, and prints the grid as fixed-width text.
 */
#include "orva/editing/atom_table.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/editing/equivalent_u.h"
#include "orva/editing/fixing_codes.h"
#include "orva/editing/label_rules.h"
#include "orva/shelx/label_renaming.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orva {

const char *const kAtomTableTitles[18] = {"No.", "Label",    "SFAC", "X",     "Y",    "Z",
                                          "sof", "U11/Uiso", "U22",  "U33",   "U23",  "U13",
                                          "U12", "PART",     "AFIX", "Label", "ANI?", "POSTV?"};
const char *const kNameInUse =
    "The name is already in use!  Try again after solving this problem!!";
const char *const kAnisoValues = "ANI? must be 0 (isotropic), 1 (anisotropic) or -1!";
const char *const kSortRule = "Labels must consist of Element+Numeral+Alphabet! Adopt this rule!";
const char *const kSortOnlyAfixH = "The sorting does not make sense only with Hs of AFIX!";

namespace {

size_t U(int i) {
  return static_cast<size_t>(i);
}

std::string Grade(double q) {
  // Thresholds are strict: 0.1 gives "aBitLarge", while exactly 0.076 is still "Normal".
  if (q > 0.25)
    return "**tooLarge";
  if (q > 0.15)
    return "*Large";
  if (q > 0.076)
    return "aBitLarge";
  return "Normal";
}

std::string TrimUpper(const std::string &s) {
  return common::UpperAscii(common::TrimControl(s));
}

Table<std::string> &LabelsOf(Workspace &ws, int kind) {
  return kind == 1 ? ws.AtomLabels : ws.HLabels;
}

std::string SfacRange(const Workspace &ws) {
  return "The SFAC number must be from 1 to " + std::to_string(ws.SfacCount) + "!";
}

void Add(std::string &messages, const std::string &m) {
  // Messages are joined with a blank line between them, and empty ones are dropped.
  if (!m.empty())
    messages += (messages.empty() ? "" : "\n\n") + m;
}

// Writes one field of the column table. False when the value is refused (its refusal added to
// `message`, like the atoms an AFIX 0 freed).
bool WriteField(Workspace &ws, int kind, int i, int col, const std::string &text,
                const ConfirmFunction &confirm, std::string &message) {
  const size_t k = U(i);
  auto refuse = [&](const std::string &why) {
    Add(message, why);
    return false;
  };
  switch (col) {
  case 2: {
    int e = common::ParseInt(text);
    if (e < 1 || e > ws.SfacCount)
      return refuse(SfacRange(ws));
    (kind == 1 ? ws.AtomElem : ws.HElem)[k] = e;
    return true;
  }
  case 3:
  case 4:
  case 5:
  case 6:
  case 7:
  case 8:
  case 9:
  case 10:
  case 11:
  case 12: {
    // H rows have only columns 3 to 7 (coordinates, sof, Uiso); text typed into their U columns is
    // accepted and ignored.
    if (kind != 1 && col > 7)
      return true;
    // Column to parameter: column 3 is x (p 1), column 6 sof (p 4) and column 7 U11/Uiso (p 5).
    const int p = col - 2;
    if (text == Rounded7Text(ParameterValue(ws, kind, i, p)))
      return true; // as shown: the value stays whole
    const double v = common::ParseDouble(text);
    // The stored code decides here; the cell offers no way to change it.
    if (std::string why = TiedValueRefusal(ws, kind, i, p, ws.ParamCodes[U(kind)][k][U(p)]);
        !why.empty()) {
      DecodeTiedParameter(ws, kind, i, p); // the cell shows what the save writes
      return refuse(why);
    }
    SetParameterValue(ws, kind, i, p, v);
    return true;
  }
  case 13:
    (kind == 1 ? ws.AtomPart : ws.HPart)[k] = common::ParseInt(text);
    return true;
  case 14: {
    const int g = common::ParseInt(text);
    const int shown = AfixFieldGroup(ws, kind, i);
    // Typing the group already shown changes nothing; only 0 releases the group.
    if (g == shown)
      return true;
    if (g != 0)
      return refuse(AfixGroupRange(ws, shown));
    const AfixRelease freed = ReleaseAfixGroup(ws, kind, i, shown, confirm);
    Add(message, freed.message);
    // A release declined through `confirm` counts as refused, while its message is still kept.
    return !freed.refused;
  }
  case 16:
    // ANI? applies only to non-H rows; text in an H row is ignored.
    if (kind == 1) {
      const int a = common::ParseInt(text);
      if (a < -1 || a > 1)
        return refuse(kAnisoValues);
      // Only a change away from 1 converts the tensor; a change from 0 to −1 or back only stores
      // the flag.
      if (a != 1 && ws.AtomAniso[k] == 1) {
        // Isotropic now: Uiso is the Ueq of the tensor it had, and the five U that are no
        // longer written keep no codes (which would hold free variables alive).
        ws.AtomU11[k] = EquivalentIsotropicU(ws, i);
        ws.AtomU22[k] = ws.AtomU33[k] = ws.AtomU23[k] = ws.AtomU13[k] = ws.AtomU12[k] = 0;
        for (size_t p = 6; p <= 10 && k < ws.ParamCodes[1].size(); ++p)
          ws.ParamCodes[1][k][p] = 0;
      }
      ws.AtomAniso[k] = a;
    }
    return true;
  default:
    return true;
  }
}

struct RowAtom {
  int kind = 0, index = 0;
};

RowAtom AtRow(const Workspace &ws, int row) {
  // With 5 non-H and 3 H atoms, row 5 is {1, 5}, row 6 is {2, 1} and row 9 is kind 0 (no atom).
  if (row >= 1 && row <= ws.AsymAtomCount)
    return {1, row};
  if (row > ws.AsymAtomCount && row <= ws.AsymAtomCount + ws.AsymHCount)
    return {2, row - ws.AsymAtomCount};
  return {};
}

template <class V> void Permute(V &v, const std::vector<int> &order) {
  // `order` lists old 1-based indices in their new order, so slot j + 1 gets old slot order[j] and
  // slot 0 is untouched. For example, {3, 1, 2} puts old 3 first.
  if (v.size() <= order.size())
    return; // a table that was never sized for these atoms
  std::vector<typename V::value_type> moved;
  moved.reserve(order.size());
  for (int old : order)
    moved.push_back(v[U(old)]);
  for (size_t j = 0; j < order.size(); ++j)
    v[j + 1] = std::move(moved[j]);
}

void RemapPicks(Table<std::array<int, 2>> &list, int kind, const std::vector<int> &newIndex) {
  for (auto &e : list)
    if (e[0] == kind && e[1] >= 1 && U(e[1]) < newIndex.size())
      e[1] = newIndex[U(e[1])];
}

} // namespace

int AfixFieldGroup(const Workspace &ws, int kind, int i) {
  const size_t k = U(i);
  if (kind != 1)
    return ws.HAfixGroup[k];
  // A non-H atom inside a group shows that group; otherwise it shows its own AfixGroup value.
  const int in = k < ws.AtomInGroup.size() ? ws.AtomInGroup[k] : 0;
  return in > 0 ? in : ws.AtomAfixGroup[k];
}

std::string AfixGroupRange(const Workspace &, int own) {
  return own > 0 ? "The AFIX group must be 0 (free) or the atom's own group " +
                       std::to_string(own) + "!"
                 : "The AFIX group must be 0: the atom is in no AFIX group!";
}

std::string Rounded7Text(double value) {
  // Rounds half-even at seven decimals, then cuts the text to 10 characters; 0.123456789 becomes
  // "0.1234568".
  double r = common::RoundHalfEven(value * 1e7) * 1e-7;
  return CutText(common::FormatGeneral(r), 10);
}

std::string GradeNonH(const Workspace &ws, int i) {
  const size_t k = U(i);
  // An isotropic atom is graded by its Uiso, with negative values flagged.
  if (ws.AtomAniso[k] == 0)
    return ws.AtomU11[k] < 0 ? "###nonPos!" : Grade(ws.AtomU11[k]);
  // AtomAniso −1 (or any value other than 0 and 1) gives an empty grade.
  if (ws.AtomAniso[k] != 1)
    return "";
  double u11 = ws.AtomU11[k], u22 = ws.AtomU22[k], u33 = ws.AtomU33[k];
  double u23 = ws.AtomU23[k], u13 = ws.AtomU13[k], u12 = ws.AtomU12[k];
  // U11, d2 and d3 are the leading minors of the tensor; all three must be positive for it to be
  // accepted.
  double d2 = u11 * u22 - u12 * u12;
  double d3 =
      2 * u12 * u23 * u13 + u11 * u22 * u33 - u11 * u23 * u23 - u33 * u12 * u12 - u22 * u13 * u13;
  // As in the non-positive check: U11 itself must be positive too.
  if (!(u11 > 0) || !(d2 > 0) || !(d3 > 0))
    return "###nonPos!";
  // The grade uses the root mean square of the diagonal; 0.1 on each axis gives 0.1, "aBitLarge".
  return Grade(std::sqrt((u11 * u11 + u22 * u22 + u33 * u33) / 3));
}

std::string GradeH(double uiso, int afixGroup) {
  if (uiso >= 0)
    return Grade(uiso);
  // A negative Uiso is shown as "Riding" only for an H atom in an AFIX group; otherwise the cell
  // is empty.
  return afixGroup > 0 ? "Riding" : "";
}

int AtomTableRowCount(const Workspace &ws) {
  // The extra row is the title row.
  return ws.AsymAtomCount + ws.AsymHCount + 1;
}

std::string AtomTableCell(const Workspace &ws, int row, int col) {
  if (col < 0 || col > 17)
    return "";
  if (row == 0)
    return kAtomTableTitles[col];
  RowAtom a = AtRow(ws, row);
  if (a.kind == 0)
    return "";
  const size_t k = U(a.index);
  const bool nonH = a.kind == 1;
  switch (col) {
  case 0:
    return std::to_string(row);
  case 1:
  case 15:
    return nonH ? ws.AtomLabels[k] : ws.HLabels[k];
  case 2:
    return std::to_string(nonH ? ws.AtomElem[k] : ws.HElem[k]);
  case 13:
    return std::to_string(nonH ? ws.AtomPart[k] : ws.HPart[k]);
  case 14:
    return std::to_string(AfixFieldGroup(ws, a.kind, a.index));
  case 16:
    return nonH ? std::to_string(ws.AtomAniso[k]) : "";
  case 17:
    return nonH ? GradeNonH(ws, a.index) : GradeH(ws.HUiso[k], ws.HAfixGroup[k]);
  default:
    break;
  }
  if (!nonH && col > 7)
    return "";
  // The remaining columns 3 to 12 are parameters p = col − 2.
  return Rounded7Text(ParameterValue(ws, a.kind, a.index, col - 2));
}

CellEditResult ApplyOneCell(Workspace &ws, int col, int row, const std::string &value,
                            bool multiMode, const ConfirmFunction &confirm) {
  CellEditResult r;
  const std::string v = common::TrimControl(value);
  // An empty value box is refused before any row or column is looked at.
  if (v.empty()) {
    r.message = kNoValueInValueBox;
    return r;
  }
  if (col <= 0 || row <= 0)
    return r;
  RowAtom a = AtRow(ws, row);
  if (a.kind == 0)
    return r;
  if (col == 1 || col == 15) {
    auto &labels = LabelsOf(ws, a.kind);
    const std::string oldName = TrimUpper(labels[U(a.index)]);
    const std::string newName = common::UpperAscii(v);
    // In multi mode a label cell is left unchanged, but refresh is still set.
    if (oldName != newName && !multiMode) {
      if (std::string refusal = LabelRefusal(ws, a.kind, a.index, newName); !refusal.empty()) {
        r.message = refusal;
        return r;
      }
      // The stored label is uppercased and cut to 8 characters, and the rename records that cut
      // form.
      labels[U(a.index)] = CutText(newName, 8);
      const auto &residues = a.kind == 1 ? ws.AtomResiNumber : ws.HResiNumber;
      r.renamed.push_back({oldName, CutText(newName, 8), residues[U(a.index)]});
    }
  } else {
    // WriteField's result is not needed here: a refusal is already in the message, and the refresh
    // follows either way.
    WriteField(ws, a.kind, a.index, col, v, confirm, r.message);
  }
  r.refresh = true;
  return r;
}

CellEditResult ApplyMultiCells(Workspace &ws, int left, int top, int right, int bottom,
                               const std::string &value, const ConfirmFunction &confirm) {
  CellEditResult r;
  const std::string v = common::TrimControl(value);
  if (v.empty()) {
    r.message = kNoValueInValueBox;
    return r;
  }
  r.refresh = true;
  // A value that the block would type over a tied parameter changes no cell at all.
  for (int col = std::max(left, 3); col <= std::min(right, 12); ++col)
    for (int row = std::max(top, 1); row <= bottom; ++row)
      if (const RowAtom a = AtRow(ws, row); a.kind != 0 && (a.kind == 1 || col <= 7)) {
        const int p = col - 2;
        if (v == Rounded7Text(ParameterValue(ws, a.kind, a.index, p)))
          continue;
        const std::string why =
            TiedValueRefusal(ws, a.kind, a.index, p, ws.ParamCodes[U(a.kind)][U(a.index)][U(p)]);
        if (!why.empty()) {
          DecodeTiedParameter(ws, a.kind, a.index, p);
          r.message = why;
          return r;
        }
      }
  // Cells are written column by column. The first refusal stops the loop, leaving the cells before
  // it written.
  for (int col = left; col <= right; ++col)
    for (int row = top; row <= bottom; ++row) {
      if (col <= 0 || row <= 0)
        continue;
      RowAtom a = AtRow(ws, row);
      if (a.kind == 0)
        continue;
      // In this mode column 1 falls through to WriteField's default and is not changed; only
      // column 15 sets labels, which are not uppercased or cut.
      if (col == 15) {
        // The label exactly as typed, for many atoms at once, each in a residue of its own.
        r.message = LabelRefusal(ws, a.kind, a.index, v);
        if (!r.message.empty())
          return r;
        LabelsOf(ws, a.kind)[U(a.index)] = v;
        continue;
      }
      if (!WriteField(ws, a.kind, a.index, col, v, confirm, r.message))
        return r;
    }
  return r;
}

std::vector<int> ElementRanks(const Workspace &ws) {
  std::vector<int> order(U(std::max(ws.SfacCount, 0)));
  std::iota(order.begin(), order.end(), 1);
  auto weight = [&](int s) { return U(s) < ws.ElemWeights.size() ? ws.ElemWeights[U(s)] : 0.0; };
  // The heaviest SFAC gets rank 1, and equal weights keep SFAC order. Weights {12, 1, 16} give
  // ranks 2, 3, 1; slot 0 stays 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weight(a) > weight(b); });
  std::vector<int> rank(U(ws.SfacCount) + 1, 0);
  for (size_t j = 0; j < order.size(); ++j)
    rank[U(order[j])] = static_cast<int>(j) + 1;
  return rank;
}

bool HasFreeHydrogen(const Workspace &ws) {
  for (int h = 1; h <= ws.AsymHCount; ++h)
    if (ws.HAfixGroup[U(h)] == 0)
      return true;
  return false;
}

std::string LabelSortRefusal(const Workspace &ws) {
  // The checks run in order: copies or applied units shown, then rigid AFIX groups, then the
  // instruction lines.
  if (ws.AtomCount != ws.AsymAtomCount || ws.HCount != ws.AsymHCount ||
      ws.PeakCount != ws.AsymPeakCount || ws.AppliedUnitCount != 0)
    return "The labels are not sorted while symmetry copies are shown: remove them first!";
  for (int kind : {1, 2})
    for (int i = 1; i <= (kind == 1 ? ws.AsymAtomCount : ws.AsymHCount); ++i) {
      const int g = kind == 1 ? (U(i) < ws.AtomInGroup.size() ? ws.AtomInGroup[U(i)] : 0)
                              : ws.HAfixGroup[U(i)];
      if (g >= 1 && g <= ws.AfixGroupCount && RigidAfixCode(AfixGroupCode(ws, g)))
        return "The labels are not sorted: " +
               common::TrimControl((kind == 1 ? ws.AtomLabels : ws.HLabels)[U(i)]) +
               " begins a rigid group (AFIX " + AfixGroupCode(ws, g) +
               "), whose atoms SHELXL fits to the group's shape in the order they are listed!";
    }
  // Lines that act by the order of the atoms would then cover other atoms.
  std::vector<const std::vector<std::string> *> blocks;
  std::vector<std::string> header(
      ws.Doc.HeaderLines.begin() + 1,
      ws.Doc.HeaderLines.begin() +
          std::max(1,
                   std::min<int>(ws.Doc.HeaderCount, static_cast<int>(ws.Doc.HeaderLines.size()))));
  blocks.push_back(&header);
  for (int kind : {1, 2}) {
    const int n = kind == 1 ? ws.AsymAtomCount : ws.AsymHCount;
    for (int i = 1; i <= n && U(i) < ws.LinesBefore[U(kind)].size(); ++i)
      blocks.push_back(&ws.LinesBefore[U(kind)][U(i)]);
  }
  blocks.push_back(&ws.AtomListTail);
  for (const auto *lines : blocks) {
    bool inInstruction = false; // the row before is a line naming atoms, carried on with "="
    for (const auto &l : *lines) {
      // A continuation is a line starting with five spaces after an atom-naming line that ended
      // with "=".
      const bool continuation = inInstruction && l.rfind("     ", 0) == 0;
      const bool instruction = continuation || IsRenamingKeywordLine(l);
      const std::string body = common::TrimControl(l.substr(0, l.find('!')));
      inInstruction = instruction && !body.empty() && body.back() == '=';
      // Blank lines and other lines that start with a space carry no keyword and are skipped.
      if (l.empty() || (l[0] == ' ' && !continuation))
        continue;
      const std::string key =
          continuation ? "" : common::UpperAscii(std::string_view(l).substr(0, 4));
      const std::string shown = "\"" + common::TrimControl(l) + "\"";
      if (key == "RESI")
        return "The labels are not sorted: the file has residues (" + shown +
               "), which follow the order of the atoms!";
      std::vector<std::string> items = SplitCommandTokens(l.substr(0, l.find('!')));
      bool named = false;
      // Tokens after the keyword, or every token on a continuation line, are scanned. Any token
      // that is neither "=" nor a number counts as an atom name.
      for (size_t j = continuation ? 0 : 1; j < items.size(); ++j) {
        if (instruction && (items[j] == ">" || items[j] == "<"))
          return "The labels are not sorted: " + shown +
                 " names an atom range, which follows the order of the atoms!";
        double v;
        named = named || (items[j] != "=" && !common::TryParseDouble(items[j], v));
      }
      if (key == "SAME")
        return "The labels are not sorted: " + shown +
               " pairs atoms with the atoms that follow it, by their order!";
      // MOVE or ANIS without atom names applies to the atoms listed after it, so reordering would
      // change its effect.
      if ((key == "MOVE" || key == "ANIS") && !named)
        return "The labels are not sorted: " + shown +
               " acts on the atoms that follow it, by their order!";
    }
  }
  return "";
}

SortGrid SortLabels(Workspace &ws, int kind) {
  if (const std::string refusal = LabelSortRefusal(ws); !refusal.empty())
    throw common::CommandStopped(refusal);
  const int n = kind == 1 ? ws.AsymAtomCount : ws.AsymHCount;
  const auto &labels = LabelsOf(ws, kind);
  const std::vector<int> rank = ElementRanks(ws);
  SortGrid grid(U(n));
  std::vector<long long> keys(U(n));
  for (int a = 1; a <= n; ++a) {
    auto &g = grid[U(a - 1)];
    const std::string label = common::TrimControl(labels[U(a)]);
    g[0] = label;
    std::string pattern;
    // Digits map to '0' and all other characters to '1'; "C12A" becomes "1001".
    for (char c : label)
      pattern += (c >= '0' && c <= '9') ? '0' : '1';
    g[1] = pattern;
    const int len = static_cast<int>(label.size());
    auto at = [&](int p) { return p >= 1 && p <= len ? pattern[U(p - 1)] : ' '; };
    int e = -1, d = -1, s = -1;
    // This gives e (element length), d (digit count) and s (suffix length). "C12A" gives 1, 2, 1;
    // "C12" gives 1, 2, 0; "CL" gives 2, 0, 0.
    for (int p = 1; p <= len; ++p) {
      if (at(p) == '1' && at(p + 1) == '0')
        e = p;
      if (at(p) == '0' && at(p + 1) == '1' && e >= 0)
        d = p - e;
      if (at(p) == '1' && p == len && e >= 0 && d >= 0)
        s = p - e - d;
      if (at(p) == '1' && p == len && e < 0 && d < 0) {
        e = p;
        d = 0;
        s = 0;
      }
      if (at(p) == '0' && p == len && e >= 0) {
        d = p - e;
        s = 0;
      }
    }
    auto text = [](int v) { return v >= 0 ? std::to_string(v) : std::string(); };
    g[2] = text(e);
    g[3] = text(d);
    g[4] = text(s);
    // A label without an element part (digits only) stops the sort before anything moves.
    const int elen = common::ParseInt(g[2]);
    const std::string element = common::UpperAscii(label.substr(0, U(elen)));
    // An element absent from SFAC ranks after every known element.
    int r = ws.SfacCount + 1;
    for (int sf = 1; sf <= ws.SfacCount; ++sf)
      if (common::UpperAscii(ws.SfacSymbols[U(sf)]) == element) {
        r = rank[U(sf)];
        break;
      }
    g[5] = std::to_string(r);
    const int dlen = common::ParseInt(g[3]);
    // Without digits, the numeral counts as 0.
    g[6] = dlen < 1 ? "0" : label.substr(U(elen), U(dlen));
    const int slen = common::ParseInt(g[4]);
    int suffix = 0;
    if (slen >= 1) {
      char c = label[U(elen + dlen)];
      // The first suffix character maps A or a to 1, B or b to 2 and so on; any other character
      // gives −1.
      suffix = (c >= 'A' && c <= 'Z') ? c - 'A' + 1 : (c >= 'a' && c <= 'z') ? c - 'a' + 1 : -1;
    }
    g[7] = std::to_string(suffix);
    double numeral = common::ParseDouble(g[6]);
    // For example, C12A with carbon ranked 2 gets the key 2·1000000 + 12·100 + 1 = 2001201.
    keys[U(a - 1)] =
        static_cast<long long>(r) * 1000000 + static_cast<long long>(numeral) * 100 + suffix;
    g[8] = std::to_string(keys[U(a - 1)]);
  }
  // Selection by the smallest key, the first in row order among equals.
  std::vector<int> order(U(n));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return keys[U(a - 1)] < keys[U(b - 1)]; });
  for (int j = 0; j < n; ++j) {
    // Grid column 9 marks each source row as done, and column 10 holds the label that ends up at
    // row j.
    grid[U(order[U(j)] - 1)][9] = "done";
    grid[U(j)][10] = grid[U(order[U(j)] - 1)][0];
  }
  std::vector<int> newIndex(U(n) + 1, 0);
  // newIndex maps each old index to its new one, for the anchors and the picks.
  for (int j = 0; j < n; ++j)
    newIndex[U(order[U(j)])] = j + 1;

  const size_t sk = U(kind);
  // Every per-atom table of this kind is moved by the same order, so the rows stay aligned.
  Permute(kind == 1 ? ws.AtomLabels : ws.HLabels, order);
  Permute(kind == 1 ? ws.AtomElem : ws.HElem, order);
  Permute(ws.DeleteMarks[sk], order);
  Permute(ws.SelFlags[sk], order);
  for (auto *t : {&ws.CartX, &ws.CartY, &ws.CartZ, &ws.FracX, &ws.FracY, &ws.FracZ})
    Permute((*t)[sk], order);
  Permute(ws.ParamCodes[sk], order);
  Permute(ws.LinesBefore[sk], order);
  Permute(ws.AtomComments[sk], order);
  if (kind == 1) {
    for (auto *t : {&ws.AtomOcc, &ws.AtomU11, &ws.AtomU22, &ws.AtomU33, &ws.AtomU23, &ws.AtomU13,
                    &ws.AtomU12})
      Permute(*t, order);
    for (auto *t : {&ws.AtomAniso, &ws.AtomPart, &ws.AtomAfixGroup, &ws.AtomInGroup})
      Permute(*t, order);
    // H atoms are written after the atom they followed: that atom keeps them.
    for (int h = 1; h <= ws.AsymHCount && U(h) < ws.HAnchor.size(); ++h) {
      int &anchor = ws.HAnchor[U(h)];
      // Anchors outside 1 to n are left unchanged.
      if (anchor >= 1 && anchor <= n)
        anchor = newIndex[U(anchor)];
    }
  } else {
    for (auto *t : {&ws.HOcc, &ws.HUiso})
      Permute(*t, order);
    for (auto *t : {&ws.HPart, &ws.HAfixGroup, &ws.HAnchor, &ws.HAniso})
      Permute(*t, order);
    Permute(ws.HUaniso, order);
  }
  RemapPicks(ws.PickList, kind, newIndex);
  RemapPicks(ws.PickList2, kind, newIndex);
  // This is called once, after all tables and picks have moved.
  ws.AtomListChanged();
  return grid;
}

std::vector<LabelChange> SimplifyNumbering(Workspace &ws) {
  std::vector<LabelChange> changes;
  for (int i = 1; i <= ws.AsymAtomCount; ++i) {
    const int e = ws.AtomElem[U(i)];
    const std::string symbol = e >= 1 && U(e) < ws.SfacSymbols.size() ? ws.SfacSymbols[U(e)] : "";
    // The label is the SFAC symbol plus the atom index, cut to 8 characters; atom 7 of carbon
    // becomes "C7".
    const std::string label = CutText(symbol + std::to_string(i), 8);
    const std::string old = TrimUpper(ws.AtomLabels[U(i)]);
    // A change is recorded only when the label differs ignoring case, but the new label is stored
    // in every case.
    if (old != common::UpperAscii(label))
      changes.push_back({old, label});
    ws.AtomLabels[U(i)] = label;
  }
  return changes;
}

std::vector<std::string> AtomTablePrintLines(const Workspace &ws) {
  static const size_t widths[18] = {5,  7,  5,  10, 10, 10, 10, 10, 10,
                                    10, 10, 10, 10, 7,  7,  7,  7,  10};
  std::vector<std::string> out;
  for (int row = 0; row < AtomTableRowCount(ws); ++row) {
    std::string line;
    for (int c = 0; c < 18; ++c) {
      std::string t = common::TrimControl(AtomTableCell(ws, row, c));
      // Short cells are padded with spaces to their column width; longer ones are kept whole.
      if (t.size() < widths[c])
        t.append(widths[c] - t.size(), ' ');
      line += t;
    }
    out.push_back(line);
  }
  return out;
}

} // namespace orva
