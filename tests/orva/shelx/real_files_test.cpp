// Every SHELX file of a folder of real files is read, saved, read back and saved again.
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/file_buffer.h"
#include "orva/shelx/formula.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/model_checks.h"
#include "orva/shelx/space_groups.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace orva {
namespace {

namespace fs = std::filesystem;

// Splits a string into its whitespace-separated items; an empty or all-blank string gives no
// items.
std::vector<std::string> Items(const std::string &s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string it; in >> it;)
    out.push_back(it);
  return out;
}

// Compares two models to the precision of the written file; returns the differences.
std::vector<std::string> Differences(const Workspace &a, const Workspace &b) {
  // Each failed check appends its text, so an empty result means the two models agree everywhere
  // checked.
  std::vector<std::string> d;
  auto same = [&](bool ok, const std::string &what) {
    if (!ok)
      d.push_back(what);
  };
  auto close = [](double x, double y, double tol) { return std::fabs(x - y) <= tol; };
  // Counts are compared first; if any differ, the index loops below would pair unrelated entries,
  // so only the count differences are returned.
  same(a.AsymAtomCount == b.AsymAtomCount, "non-H count");
  same(a.AsymHCount == b.AsymHCount, "H count");
  same(a.FvarCount == b.FvarCount, "free-variable count");
  same(a.SfacCount == b.SfacCount, "SFAC count");
  same(a.AfixGroupCount == b.AfixGroupCount, "AFIX group count");
  if (!d.empty())
    return d;
  // Free variables are indexed from 1. The tolerance is relative once a value exceeds 1 in size:
  // 250.0 may differ by 0.025, while 0.5 may differ by only 1e-4.
  for (int i = 1; i <= a.FvarCount; ++i)
    same(close(a.FvarValues[i], b.FvarValues[i], 1e-4 * std::max(1.0, std::fabs(a.FvarValues[i]))),
         "free variable " + std::to_string(i));
  for (int g = 1; g <= a.AfixGroupCount; ++g)
    same(a.AfixCodes[g] == b.AfixCodes[g], "AFIX code of group " + std::to_string(g));
  for (int i = 1; i <= a.AsymAtomCount; ++i) {
    std::string who = a.AtomLabels[i];
    same(a.AtomLabels[i] == b.AtomLabels[i], "label " + who);
    same(a.AtomElem[i] == b.AtomElem[i] && a.AtomPart[i] == b.AtomPart[i] &&
             a.AtomAniso[i] == b.AtomAniso[i] && a.AtomInGroup[i] == b.AtomInGroup[i] &&
             a.AtomAfixGroup[i] == b.AtomAfixGroup[i],
         "element, PART, ANIS or group of " + who);
    // Per non-H atom, ten values in the order x, y, z, occupancy, U11, U22, U33, U23, U13, U12; p
    // runs from 1 over ParamCodes while these arrays start at 0, hence p - 1.
    const double va[10] = {a.FracX[1][i], a.FracY[1][i], a.FracZ[1][i], a.AtomOcc[i], a.AtomU11[i],
                           a.AtomU22[i],  a.AtomU33[i],  a.AtomU23[i],  a.AtomU13[i], a.AtomU12[i]};
    const double vb[10] = {b.FracX[1][i], b.FracY[1][i], b.FracZ[1][i], b.AtomOcc[i], b.AtomU11[i],
                           b.AtomU22[i],  b.AtomU33[i],  b.AtomU23[i],  b.AtomU13[i], b.AtomU12[i]};
    for (int p = 1; p <= 10; ++p) {
      same(a.ParamCodes[1][i][p] == b.ParamCodes[1][i][p],
           "code " + std::to_string(p) + " of " + who);
      // Atom values use an absolute tolerance of 1e-4, unlike the relative one used for free
      // variables.
      same(close(va[p - 1], vb[p - 1], 1e-4), "value " + std::to_string(p) + " of " + who);
    }
  }
  for (int h = 1; h <= a.AsymHCount; ++h) {
    std::string who = a.HLabels[h];
    same(a.HLabels[h] == b.HLabels[h] && a.HElem[h] == b.HElem[h] && a.HPart[h] == b.HPart[h] &&
             a.HAfixGroup[h] == b.HAfixGroup[h] && a.HAnchor[h] == b.HAnchor[h],
         "label, element, PART, group or place of " + who);
    // H atoms carry five values (x, y, z, occupancy, Uiso), in set 2 of the coordinate and code
    // arrays.
    const double va[5] = {a.FracX[2][h], a.FracY[2][h], a.FracZ[2][h], a.HOcc[h], a.HUiso[h]};
    const double vb[5] = {b.FracX[2][h], b.FracY[2][h], b.FracZ[2][h], b.HOcc[h], b.HUiso[h]};
    for (int p = 1; p <= 5; ++p) {
      same(a.ParamCodes[2][h][p] == b.ParamCodes[2][h][p],
           "code " + std::to_string(p) + " of " + who);
      same(close(va[p - 1], vb[p - 1], 1e-4), "value " + std::to_string(p) + " of " + who);
    }
  }
  return d;
}

// The lines of the original from TITL to HKLF that are no atom lines, peaks or FVAR lines,
// less those the reader itself drops or replaces.
std::vector<std::string> NonAtomLines(const std::vector<std::string> &raw, const Workspace &w,
                                      bool htabImported) {
  // Labels are stored in upper case so a line's first item matches a label whatever its case.
  std::set<std::string> labels;
  for (int i = 1; i <= w.AsymAtomCount; ++i)
    labels.insert(common::UpperAscii(w.AtomLabels[i]));
  for (int h = 1; h <= w.AsymHCount; ++h)
    labels.insert(common::UpperAscii(w.HLabels[h]));
  // Lines SHELXL ignores before TITL are read, and written, right after it.
  const TitlHead head = FindTitlHead(raw);
  std::vector<std::string> t;
  for (const auto &l : TitlFirst(raw, head))
    t.push_back(common::TrimControl(l));
  // The first row after the TITL line and the pre-TITL lines moved behind it.
  size_t from = 1 + head.Kept.size();
  // If the two rows there are a name ending in ".res" followed by a row starting with "created",
  // both are removed from the expected lines.
  if (t.size() > from + 1 && t[from].size() >= 4 && t[from].substr(t[from].size() - 4) == ".res" &&
      t[from + 1].rfind("created", 0) == 0)
    t.erase(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(from) + 2);
  // Scanning restarts right after the TITL line, so the moved pre-TITL lines are expected too.
  from = 1;
  // The TITL line is kept as the first entry only because MissingInOrder skips its first entry.
  std::vector<std::string> out{t[0]};
  bool tailWght = false;
  // With no HKLF row, hklf stays at t.size() and every row is scanned.
  size_t hklf = t.size();
  for (size_t m = 1; m < t.size(); ++m)
    if (common::UpperAscii(t[m].substr(0, 4)) == "HKLF") {
      hklf = m;
      break;
    }
  // A WGHT row after HKLF makes every WGHT row up to HKLF drop out of the expected lines.
  for (size_t m = hklf + 1; m < t.size(); ++m)
    if (common::UpperAscii(t[m].substr(0, 4)) == "WGHT")
      tailWght = true;
  // The HKLF row itself is included, so it must appear in the written file.
  for (size_t m = from; m <= hklf && m < t.size(); ++m) {
    auto items = Items(t[m]);
    std::string key = common::UpperAscii(t[m].substr(0, 4));
    // An atom line is one whose first item is a known label and whose second item is all digits;
    // it and its continuation rows are skipped.
    if (items.size() >= 2 && labels.count(common::UpperAscii(items[0])) &&
        items[1].find_first_not_of("0123456789") == std::string::npos) {
      // A row continues onto the next when its text before any '!' ends with '='.
      auto continues = [&](size_t r) {
        std::string body = common::TrimControl(t[r].substr(0, t[r].find('!')));
        return !body.empty() && body.back() == '=';
      };
      while (m + 1 < t.size() && continues(m))
        ++m; // its continuation rows
      continue;
    }
    // A peak line starts with 'Q' and has exactly eight items.
    if (!t[m].empty() && t[m][0] == 'Q' && items.size() == 8)
      continue;
    if (key == "FVAR") {
      // FVAR is written from the values, its continuation rows with it.
      while (m + 1 < t.size() && !t[m].empty() && t[m].back() == '=')
        ++m;
      continue;
    }
    // An HTAB row is dropped only when it is exactly "HTAB" and the reader reported importing
    // HTAB.
    if ((key == "WGHT" && tailWght) || (htabImported && t[m] == "HTAB"))
      continue;
    // MOLE rows before the document's header end row are dropped, but only when that row is
    // positive.
    if (key == "MOLE" && w.Doc.HeaderEndRow > 0 && m < static_cast<size_t>(w.Doc.HeaderEndRow))
      continue;
    out.push_back(t[m]);
  }
  return out;
}

// The first line of `want` that is not found, in order, in `have`; empty when all are.
std::string MissingInOrder(const std::vector<std::string> &want,
                           const std::vector<std::string> &have) {
  // j only moves forward, so the wanted lines must appear in the same order; other written lines
  // may sit between them, and each match uses up one written line, so a repeated wanted line needs
  // as many copies.
  size_t j = 0;
  for (size_t i = 1; i < want.size(); ++i) { // line 0 is the TITL line, stamped
    while (j < have.size() && common::TrimControl(have[j]) != want[i])
      ++j;
    // Reaching the end of have means want[i] has no match after the previous one; that line is
    // returned.
    if (j == have.size())
      return want[i];
    ++j;
  }
  return "";
}

// What SHELXL would read differently in the written file: a line the writer made longer
// than 80 characters, a free variable not written as read, an HTAB or EQIV line written twice.
std::vector<std::string> WriterFaults(const std::vector<std::string> &raw,
                                      const std::vector<std::string> &written, const Workspace &w) {
  std::vector<std::string> faults;
  // Removes trailing bytes up to and including the space, so trailing blanks and control bytes do
  // not count toward the 80-character limit.
  auto trimmed = [](const std::string &l) {
    std::string t = l;
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ')
      t.pop_back();
    return t;
  };
  // Lines already longer than 80 characters in the original are not reported when written that way
  // again.
  std::set<std::string> longAsRead;
  // Every number on the original FVAR rows; each written free variable must equal one of them
  // exactly.
  std::set<double> fvarRead;
  std::map<std::string, int> headerCounts; // HTAB and EQIV lines before HKLF
  bool beforeHklf = true;
  bool fvarGoesOn = false; // an FVAR line continued on the next, blank-led row
  for (const auto &l : raw) {
    std::string t = trimmed(l);
    if (t.size() > 80)
      longAsRead.insert(common::TrimControl(t));
    std::string key = common::UpperAscii(common::TrimControl(t).substr(0, 4));
    // A row is an FVAR row if it starts with FVAR, or if it begins with a blank right after an
    // FVAR row ending in '='.
    const bool fvarRow = key == "FVAR" || (fvarGoesOn && !l.empty() && l[0] == ' ');
    fvarGoesOn = fvarRow && !t.empty() && t.back() == '=';
    if (fvarRow)
      for (const auto &item : Items(key == "FVAR" ? common::TrimControl(t).substr(4) : t)) {
        double v = 0;
        if (common::TryParseDouble(item, v)) // not the "=" of a continued line
          fvarRead.insert(v);
      }
    if (key == "HKLF")
      beforeHklf = false;
    // Each HTAB or EQIV text is counted in upper case, so the written file may repeat it as often
    // as the original did.
    if (beforeHklf && (key == "HTAB" || key == "EQIV"))
      ++headerCounts[common::UpperAscii(common::TrimControl(t))];
  }
  std::vector<double> fvarWritten;
  std::map<std::string, int> writtenCounts;
  for (size_t i = 0; i < written.size(); ++i) {
    std::string t = trimmed(written[i]);
    // The length check runs before the HKLF break, so the HKLF row is checked as well.
    if (t.size() > 80 && longAsRead.count(common::TrimControl(t)) == 0)
      faults.push_back("line " + std::to_string(i + 1) + " has " + std::to_string(t.size()) +
                       " characters: " + t);
    std::string key = common::UpperAscii(common::TrimControl(t).substr(0, 4));
    // Nothing after HKLF is checked for FVAR values or repeated HTAB and EQIV lines.
    if (key == "HKLF")
      break;
    if (key == "FVAR")
      for (const auto &item : Items(common::TrimControl(t).substr(4))) {
        double v = 0;
        if (common::TryParseDouble(item, v))
          fvarWritten.push_back(v);
      }
    if (key == "HTAB" || key == "EQIV") {
      std::string u = common::UpperAscii(common::TrimControl(t));
      // The allowed count is the original's count, or 1 if the original had none; the fault is
      // reported once, on the first copy beyond it. Two identical HTAB lines read allow two
      // written, and the third is reported.
      if (++writtenCounts[u] == std::max(1, headerCounts[u]) + 1)
        faults.push_back("written twice: " + t);
    }
  }
  // With Doc.NoFvarLine set, no FVAR count or value check is made.
  if (!w.Doc.NoFvarLine) {
    if (fvarWritten.size() != static_cast<size_t>(w.FvarCount))
      faults.push_back("FVAR holds " + std::to_string(fvarWritten.size()) + " values, the model " +
                       std::to_string(w.FvarCount));
    for (size_t i = 0; i < fvarWritten.size() && i < static_cast<size_t>(w.FvarCount); ++i)
      if (fvarWritten[i] != w.FvarValues[i + 1] || fvarRead.count(fvarWritten[i]) == 0)
        faults.push_back("free variable " + std::to_string(i + 1) + " written as " +
                         common::FormatGeneral(fvarWritten[i]) + ", read as " +
                         common::FormatGeneral(w.FvarValues[i + 1]));
  }
  return faults;
}

// The atom lines SHELXL reads between the first FVAR (or UNIT) and HKLF, read here on their
// own: a first item that is no instruction and at least five items, at a line that neither
// begins with a blank nor continues one, and the residue each one is in; then the peaks
// after HKLF.
struct AtomLines {
  // Atom and peak lines found, counted as described above.
  int count = 0;
  // Set when the same upper-case label appears twice within one residue.
  bool repeatsWithinResidue = false;
};
AtomLines ScanAtomLines(const std::vector<std::string> &raw) {
  AtomLines out;
  // Both stay at raw.size() when not found; without FVAR or UNIT, no atom line is scanned.
  size_t from = raw.size(), hklf = raw.size();
  for (size_t m = 0; m < raw.size(); ++m) {
    std::string key = common::UpperAscii(common::TrimControl(raw[m]).substr(0, 4));
    // The first FVAR or UNIT row starts the atom section, but an FVAR row after a UNIT start moves
    // it there: UNIT at row 5 and FVAR at row 9 give from = 9.
    if ((key == "FVAR" || key == "UNIT") && from == raw.size())
      from = m;
    if (key == "FVAR" && from < m && common::UpperAscii(raw[from].substr(0, 4)) == "UNIT")
      from = m;
    if (key == "HKLF") {
      hklf = m;
      break;
    }
  }
  // Atoms before any RESI are in residue 0.
  int residue = 0;
  std::set<std::pair<int, std::string>> seen;
  bool continues = false;
  for (size_t m = from + 1; m < hklf; ++m) {
    const std::string &line = raw[m];
    // Comments after '!' are removed before any test.
    std::string t = common::TrimControl(line.substr(0, line.find('!')));
    const bool blankStart = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    // Only a row that begins with a blank continues the one before it.
    const bool wasContinued = continues && blankStart && !t.empty();
    // REM rows never continue; a blank-led row passes continuation on only if it was itself a
    // continuation.
    continues = !t.empty() && t.back() == '=' && common::UpperAscii(t.substr(0, 3)) != "REM" &&
                (!blankStart || wasContinued);
    // Continuations, empty rows and any blank-led row are never the start of an atom line.
    if (wasContinued || t.empty() || blankStart)
      continue;
    auto items = Items(t);
    std::string key = common::UpperAscii(items[0].substr(0, 4));
    // The residue number is the first of the next two items that, after any colon, is an integer.
    // "RESI 3" gives 3, "RESI TOL 3" gives 3, and "RESI A:12" gives 12. When no colon is present,
    // find gives npos and npos + 1 is 0, so the whole item is used.
    if (key == "RESI") {
      residue = 0;
      for (size_t k = 1; k < items.size() && k <= 2; ++k) {
        std::string n = items[k].substr(items[k].find(':') + 1);
        if (!n.empty() && n.find_first_not_of("-0123456789") == std::string::npos)
          residue = std::stoi(n);
      }
      continue;
    }
    if (IsInstructionKeyword(items[0]))
      continue;
    // Items on continuation rows are added, and a lone "=" is not counted as an item.
    size_t count = items.size();
    if (continues)
      count -= items.back() == "=" ? 1 : 0;
    // Follows the blank-led rows as long as the row before ended with '='.
    for (size_t k = m + 1;
         continues && k < hklf && !raw[k].empty() && (raw[k][0] == ' ' || raw[k][0] == '\t'); ++k) {
      auto more = Items(common::TrimControl(raw[k].substr(0, raw[k].find('!'))));
      if (more.empty())
        break;
      continues = more.back().back() == '=';
      count += more.size() - (more.back() == "=" ? 1 : 0);
    }
    // Cleared so the continuation state of the rows just counted does not carry into the following
    // rows.
    continues = false; // the rows just counted
    // Fewer than five items is no atom line: "C1 1 0.1 0.2" has four and is skipped.
    if (count < 5)
      continue;
    ++out.count;
    // insert reports false when the residue and upper-case label pair was already seen.
    if (!seen.insert({residue, common::UpperAscii(items[0])}).second)
      out.repeatsWithinResidue = true;
  }
  // SHELXL writes the peaks of a result file after END.
  for (size_t m = hklf + 1; m < raw.size(); ++m) {
    std::string t = common::TrimControl(raw[m]);
    if (!t.empty() && t[0] == 'Q' && Items(t).size() == 8)
      ++out.count;
  }
  return out;
}

TEST(RealFiles, RoundTrip) {
  // Without a folder of real files, the test is skipped rather than failed.
  fs::path dir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real SHELX files (set ORVA_FIXTURES)";
  std::vector<fs::path> files;
  // Only regular files with an .ins or .res extension, in any case.
  for (const auto &e : fs::directory_iterator(dir)) {
    std::string ext = common::LowerAscii(e.path().extension().string());
    if (e.is_regular_file() && (ext == ".ins" || ext == ".res"))
      files.push_back(e.path());
  }
  // Sorted so the files are always visited, and reported, in the same order.
  std::sort(files.begin(), files.end());
  int opened = 0;
  for (const auto &original : files) {
    SCOPED_TRACE(original.filename().string());
    // Each file is read from its own temporary folder, with a copy of the program data as the
    // startup folder.
    testsupport::TempDir tmp;
    testsupport::CopyProgramData(tmp / "program");
    fs::path copy = tmp / original.filename().string();
    fs::copy_file(original, copy);
    Workspace start;
    start.Paths.StartupDir = tmp / "program";
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
    ReaderEvents ev;
    Workspace first;
    try {
      // A file the reader refuses with an AppError is reported and skipped, not counted as a
      // failure.
      first = ReadInstructionFile(start, copy, ev);
    } catch (const common::AppError &e) {
      std::cout << "refused " << original.filename().string() << ": " << e.what() << "\n";
      continue;
    }
    ++opened;
    {
      // Opened after a file with a REM SPCG line, the file saves as after a first open.
      ReaderEvents e1, e2, e3;
      // A REM SPCG fixture is read first, and its workspace is then the start for reading the real
      // file; the result is compared with a read from the plain start.
      fs::create_directories(tmp / "spcg");
      fs::path p21n = tmp / "spcg" / "p21n.ins";
      fs::copy_file(testsupport::FixturePath("orva/shelx/p21n.ins"), p21n);
      Workspace before = ReadInstructionFile(start, p21n, e1);
      fs::create_directories(tmp / "first");
      fs::create_directories(tmp / "second");
      // Separate folders keep the two reads and saves from writing over each other's files.
      fs::copy_file(original, tmp / "first" / original.filename());
      fs::copy_file(original, tmp / "second" / original.filename());
      Workspace alone = ReadInstructionFile(start, tmp / "first" / original.filename(), e2);
      Workspace after = ReadInstructionFile(before, tmp / "second" / original.filename(), e3);
      EXPECT_EQ(after.SpaceGroup.Name, alone.SpaceGroup.Name);
      EXPECT_EQ(after.Symmetry.Operators, alone.Symmetry.Operators);
      // Both saves get the same stamp string so their whole texts can be compared.
      SaveResult a = SaveInstructionFile(alone, "2025/01/02 03:04:05");
      SaveResult b = SaveInstructionFile(after, "2025/01/02 03:04:05");
      EXPECT_EQ(common::ReadLines(b.Written), common::ReadLines(a.Written))
          << "saved after the REM SPCG file, it differs from the save after a first open";
      ReaderEvents e4;
      // Reopening from the plain start must give the same symmetry operators as the read after the
      // REM SPCG file.
      Workspace reread = ReadInstructionFile(start, b.Written, e4);
      EXPECT_EQ(reread.Symmetry.Operators, after.Symmetry.Operators)
          << "the saved file reopens in another group";
    }
    // The formula round trip runs only when the SFAC count fits the rows the formula view holds.
    if (first.SfacCount >= 1 && first.SfacCount <= FormulaView::Rows) {
      // The formula window's "Update" with the counts it shows, then save and reopen.
      ReaderEvents e1, e2;
      fs::create_directories(tmp / "formula");
      fs::copy_file(original, tmp / "formula" / original.filename());
      Workspace ws = ReadInstructionFile(start, tmp / "formula" / original.filename(), e1);
      // The counts the view shows on Refresh are fed back unchanged as if typed, then applied with
      // Update.
      const FormulaView shown = ElemParams(ws, FormulaRequest::Refresh, "", {}, nullptr);
      std::vector<std::string> typed;
      for (int e = 1; e <= ws.SfacCount; ++e)
        typed.push_back(shown.rows[e].unit);
      ElemParams(ws, FormulaRequest::Update, "", typed, nullptr);
      SaveResult s = SaveInstructionFile(ws, "2025/01/02 03:04:05");
      const std::vector<std::string> lines = common::ReadLines(s.Written);
      bool inUnit = false;
      for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        // A UNIT row, or a blank-led row after a row ending in '=' while inside UNIT; each must
        // fit in 80 characters.
        inUnit = common::UpperAscii(l.substr(0, 4)) == "UNIT" ||
                 (inUnit && !l.empty() && l[0] == ' ' && lines[i - 1].back() == '=');
        if (inUnit) {
          EXPECT_LE(l.size(), 80u) << l;
        }
      }
      Workspace back = ReadInstructionFile(start, s.Written, e2);
      // An ASSERT failure returns from the whole test, so the files after this one are not
      // checked.
      ASSERT_EQ(back.SfacCount, ws.SfacCount);
      for (int e = 1; e <= back.SfacCount; ++e)
        EXPECT_EQ(back.UnitCounts[e], common::ParseDouble(typed[static_cast<size_t>(e - 1)]))
            << "UNIT count of " << back.SfacSymbols[e];
    }
    // Applied to both models before comparing them, so both are compared in the same state.
    ReAssignFV1Click(first);
    const std::vector<std::string> raw = common::ReadLines(original);
    const AtomLines atomLines = ScanAtomLines(raw);
    // Lines the reader names as atom lines it cannot take are kept as they stand.
    int unread = 0;
    // Each "cannot be read as atoms" message counts one row for its ": line " and one more for
    // each ", line " after it.
    for (const auto &m : ev.Messages)
      if (m.find("cannot be read as atoms") != std::string::npos)
        for (size_t at = m.find(": line "); at != std::string::npos; at = m.find(", line ", at + 1))
          ++unread;
    // Every atom line the scan finds must be accounted for by the reader in one of these four
    // ways.
    EXPECT_EQ(atomLines.count,
              first.AsymAtomCount + first.AsymHCount + first.AsymPeakCount + unread)
        << "every atom line SHELXL reads is an atom, an H atom, a peak or a line named as unread";
    // The check for duplicate labels applies only when the scan saw no label repeated within one
    // residue.
    if (!atomLines.repeatsWithinResidue) {
      EXPECT_EQ(DuplicateLabels(first), std::vector<std::string>{})
          << "labels repeat only across residues";
    }
    SaveResult saved = SaveInstructionFile(first, "2025/01/02 03:04:05");
    std::vector<std::string> written = common::ReadLines(saved.Written);
    // The written TITL line must be exactly 80 characters long.
    ASSERT_EQ(written[0].size(), 80u);
    for (const auto &fault : WriterFaults(raw, written, first))
      ADD_FAILURE() << fault;

    ReaderEvents ev2;
    // The written file is read back from the plain start and compared with the first model.
    Workspace second = ReadInstructionFile(start, saved.Written, ev2);
    ReAssignFV1Click(second);
    for (const auto &diff : Differences(first, second))
      ADD_FAILURE() << diff;

    // Every kept line of the original must appear in the written file, in the same order.
    std::string missing = MissingInOrder(NonAtomLines(raw, first, ev.HtabImported), written);
    EXPECT_EQ(missing, "") << "a line of the original is not in the written file in its place";

    // A second save from the reread model, with a different stamp, must write the same file; the
    // first line may differ only from its 50th character on.
    SaveResult again = SaveInstructionFile(second, "2026/03/04 05:06:07");
    std::vector<std::string> rewritten = common::ReadLines(again.Written);
    // The same row count is required before comparing the files row by row.
    ASSERT_EQ(rewritten.size(), written.size());
    for (size_t i = 1; i < written.size(); ++i)
      EXPECT_EQ(rewritten[i], written[i]) << "line " << i + 1;
    EXPECT_EQ(rewritten[0].substr(0, 49), written[0].substr(0, 49));
  }
  std::cout << opened << " of " << files.size() << " files opened and saved\n";
}

} // namespace
} // namespace orva
