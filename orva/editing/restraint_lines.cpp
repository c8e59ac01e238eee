/*
 * Builds SHELXL instruction text from the current pick list. Each mode line is a mode word
 * followed by the labels of the picked entries that qualify. DFIX and BIND are fixed two-atom
 * lines, and SplitInstruction breaks long lines. EntryLabel maps kind 1 to AtomLabels, kind 2 to
 * HLabels and any other kind to a "Pk." name. BuildInstruction can call DropEntry, so it changes
 * the workspace selection as well as reading it.
 */
#include "orva/editing/restraint_lines.h"

#include "orva/editing/selection.h"

namespace orva {

std::vector<std::string> SplitInstruction(const std::string &line) {
  std::vector<std::string> out;
  std::string rest = line;
  while (rest.size() > 80) {
    // The piece rest[0, p) ends with the blank, and with "=" added it holds at most 79 characters.
    // Example: in 100 characters with the last blank at position 70, the piece is 71 characters
    // and rest keeps 31, starting at that blank.
    size_t p = 78; // 1-based position of the blank that ends the piece
    while (p >= 5 && rest[p - 1] != ' ')
      --p;
    if (p >= 5) {
      out.push_back(rest.substr(0, p) + "=");
      rest = rest.substr(p - 1); // the continuation begins with that blank
    } else {
      // One word of more than 73 characters: cut it rather than repeat a character.
      out.push_back(rest.substr(0, 79) + "=");
      // The leading blank makes this continuation start like the one in the other branch.
      rest = " " + rest.substr(79);
    }
  }
  out.push_back(rest);
  return out;
}

std::string HfixHead(int m, int n) {
  // m and n are joined with no separator: m = 13, n = 7 gives "HFIX 137 -1.5".
  return "HFIX " + std::to_string(m) + std::to_string(n) + (n == 7 ? " -1.5" : " -1.2");
}

std::string EntryLabel(const Workspace &ws, int kind, int index) {
  if (kind == 1)
    return ws.AtomLabels[index];
  if (kind == 2)
    return ws.HLabels[index];
  return "Pk." + std::to_string(index);
}

std::string BuildInstruction(Workspace &ws, MouseMode mode, int hfixM, int hfixN,
                             std::vector<int> &named) {
  std::string line;
  switch (mode) {
  case MouseMode::HFIX:
    line = HfixHead(hfixM, hfixN);
    break;
  case MouseMode::ANIS:
    line = "ANIS";
    break;
  case MouseMode::SADI:
    line = "SADI";
    break;
  case MouseMode::FLAT:
    line = "FLAT";
    break;
  case MouseMode::SAME:
    line = "SAME";
    break;
  case MouseMode::DELU:
    line = "DELU";
    break;
  default:
    return {};
  }
  // SADI names atoms in pairs, so the last pick goes. DropEntry also clears its flag, so it leaves
  // the shown selection too.
  if (mode == MouseMode::SADI && ws.PickCount % 2 == 1)
    DropEntry(ws, ws.PickCount);
  named.clear();
  bool any = false;
  for (int n = 1; n <= ws.PickCount; ++n) {
    const int kind = ws.PickList[n][0], index = ws.PickList[n][1];
    // A selection brought back by ReSelect may hold other kinds: they are not named.
    const bool ok = index >= 1 && index <= AsymCount(ws, kind) &&
                    (kind == 1 || (kind == 2 && mode == MouseMode::SADI));
    if (!ok)
      continue;
    line += " " + EntryLabel(ws, kind, index);
    // Only kind 1 goes into `named`; hydrogen labels that SADI writes are not recorded.
    if (kind == 1)
      named.push_back(index);
    any = true;
  }
  return any ? line : std::string();
}

std::string DfixLine(const Workspace &ws, const std::string &distance, const std::string &esd) {
  std::string line = "DFIX " + distance + " " + esd;
  // This reads entries 1 and 2 directly, so it needs at least two picks; through EntryLabel either
  // one may carry an H or peak label.
  for (int n = 1; n <= 2; ++n)
    line += " " + EntryLabel(ws, ws.PickList[n][0], ws.PickList[n][1]);
  return line;
}

std::string BindLine(const Workspace &ws) {
  // Both labels come from AtomLabels whatever kind the entries have.
  return "BIND " + ws.AtomLabels[ws.PickList[1][1]] + " " + ws.AtomLabels[ws.PickList[2][1]];
}

} // namespace orva
