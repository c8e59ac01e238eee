#include "orva/shelx/fvar_refresh.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/free_variables.h"
#include "orva/shelx/ins_reader.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace orva {
namespace {

std::vector<std::string> Items(const std::string &s) {
  std::vector<std::string> out;
  std::istringstream in(s.substr(0, s.find('!')));
  for (std::string it; in >> it;)
    out.push_back(it);
  return out;
}

bool Refers(const std::vector<std::string> &items, size_t index) {
  double v = 0;
  return index < items.size() && common::TryParseDouble(items[index], v) && std::fabs(v) >= 15;
}

// The free variable a code refers to as SHELXL reads it. 10m is 0 times fv(m), whatever
// fv(m) holds: it counts as none for every m, as 20 always did, so that no renumbering turns
// a code that keeps a variable into one that does not.
int Referred(double code) {
  const int m = FreeVariableOf(code);
  return std::fabs(code) == 10.0 * m ? 0 : m;
}

// The free variables that atom lines the reader could not take refer to: such a line is
// written back as it stands, so its numbers must keep their meaning.
std::vector<int> UnreadAtomReferences(const std::vector<std::string> &lines) {
  std::vector<int> out;
  bool inAtom = false, continues = false;
  for (const auto &l : lines) {
    auto items = Items(l);
    const bool continuation = continues && !l.empty() && (l[0] == ' ' || l[0] == '\t');
    if (!continuation) {
      int sfac = 0;
      inAtom = !l.empty() && l[0] != ' ' && l[0] != '\t' && items.size() >= 3 &&
               !IsInstructionKeyword(items[0]) && common::TryParseInt(items[1], sfac);
      if (inAtom)
        items.erase(items.begin(), items.begin() + 2);
    }
    continues = !items.empty() && items.back().back() == '=';
    if (!inAtom)
      continue;
    for (auto &it : items) {
      if (!it.empty() && it.back() == '=')
        it.pop_back();
      double v = 0;
      if (common::TryParseDouble(it, v) && Referred(v) > 0)
        out.push_back(Referred(v));
    }
  }
  return out;
}

} // namespace

bool LineRefersToFreeVariable(const std::string &line) {
  if (line.empty() || line[0] == ' ')
    return false; // comments and continuations
  auto items = Items(line);
  if (items.empty())
    return false;
  std::string key = common::UpperAscii(items[0].substr(0, 4));
  if (key == "SUMP")
    return true;
  if (key == "DFIX" || key == "DANG" || key == "CHIV")
    return Refers(items, 1);
  if (key == "PART")
    return Refers(items, 2);
  if (key == "AFIX")
    return Refers(items, 3) || Refers(items, 4);
  if (key == "HFIX")
    return Refers(items, 2);
  return false;
}

bool InstructionsReferToFreeVariables(const Workspace &ws) {
  for (int m = 0; m < ws.Doc.HeaderCount; ++m)
    if (LineRefersToFreeVariable(ws.Doc.HeaderLines[static_cast<size_t>(m)]))
      return true;
  for (size_t kind = 1; kind <= 2; ++kind) {
    int count = kind == 1 ? ws.AsymAtomCount : ws.AsymHCount;
    for (int i = 1; i <= count && static_cast<size_t>(i) < ws.LinesBefore[kind].size(); ++i)
      for (const auto &l : ws.LinesBefore[kind][static_cast<size_t>(i)])
        if (LineRefersToFreeVariable(l))
          return true;
  }
  for (const auto &l : ws.AtomListTail)
    if (LineRefersToFreeVariable(l))
      return true;
  return false;
}

void ReAssignFV1Click(Workspace &ws) {
  if (InstructionsReferToFreeVariables(ws))
    return;
  std::vector<double *> codes;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    for (int p = 1; p <= 10; ++p)
      codes.push_back(&ws.ParamCodes[1][static_cast<size_t>(i)][static_cast<size_t>(p)]);
  for (int h = 1; h <= ws.AsymHCount; ++h)
    for (int p = 1; p <= 10; ++p)
      codes.push_back(&ws.ParamCodes[2][static_cast<size_t>(h)][static_cast<size_t>(p)]);
  const int oldCount = ws.FvarCount;
  std::vector<bool> used(static_cast<size_t>(std::max(oldCount, 0)) + 1, false);
  for (double *c : codes) {
    int m = Referred(*c);
    if (m >= 1 && m <= oldCount)
      used[static_cast<size_t>(m)] = true;
  }
  std::vector<int> unread = UnreadAtomReferences(ws.AtomListTail);
  for (size_t kind = 1; kind <= 2; ++kind) {
    int count = kind == 1 ? ws.AsymAtomCount : ws.AsymHCount;
    for (int i = 1; i <= count && static_cast<size_t>(i) < ws.LinesBefore[kind].size(); ++i) {
      auto refs = UnreadAtomReferences(ws.LinesBefore[kind][static_cast<size_t>(i)]);
      unread.insert(unread.end(), refs.begin(), refs.end());
    }
  }
  for (int m : unread)
    if (m >= 1 && m <= oldCount)
      used[static_cast<size_t>(m)] = true;
  // An unread line's number cannot follow a renumbering.
  for (int m : unread) {
    if (m < 2 || m > oldCount)
      continue;
    int renumbered = 1;
    for (int r = 2; r <= m; ++r)
      renumbered += used[static_cast<size_t>(r)] ? 1 : 0;
    if (renumbered != m)
      return;
  }
  int count = 1;
  for (int r = 2; r <= oldCount; ++r)
    if (used[static_cast<size_t>(r)])
      ws.FvarValues[static_cast<size_t>(++count)] = ws.FvarValues[static_cast<size_t>(r)];
  if (oldCount >= 1)
    ws.FvarCount = count;
  for (int r = 2; r <= ws.FvarCount; ++r) {
    int min = 50000;
    for (double *c : codes) {
      int m = Referred(*c);
      if (m >= r && m < min)
        min = m;
    }
    // A number that an unread line holds keeps its slot: no code is moved onto it.
    for (int m : unread)
      if (m >= r && m < min)
        min = m;
    int shift = min - r;
    if (min == 50000 || shift <= 0)
      continue;
    for (double *c : codes) {
      if (Referred(*c) != min)
        continue;
      double a = std::fabs(*c);
      double rest = a - 10.0 * min; // the multiplier, kept whole
      *c = (*c > 0 ? 1 : -1) * (10.0 * r + rest);
    }
  }
}

} // namespace orva
