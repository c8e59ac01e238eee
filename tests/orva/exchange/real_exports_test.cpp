// Exports of real result files through the main window's commands.
#include "common/dialogs.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

using namespace orva;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Words(const std::string &line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

// The atom table of the listing's last cycle, read on its own terms: the value line of an
// atom and, when every word on it is a number, the line after it as its esd line. The listing
// names an atom of residue n "label_n", inside a PART followed by the part's letter ("O1_1a").
struct ListingAtom {
  std::string label;
  int residue = 0;
  char part = 0; // the letter, lower case; 0 when the name has none
  std::vector<std::string> values, esds;
  bool esdLine = false;
};
bool Numbers(const std::vector<std::string> &words) {
  double v = 0;
  return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string &w) {
    return common::TryParseDouble(w, v);
  });
}
std::vector<ListingAtom> LastAtomTable(const std::vector<std::string> &lst) {
  size_t head = lst.size();
  for (size_t i = 0; i < lst.size(); ++i) {
    auto w = Words(lst[i]);
    if (w.size() >= 5 && w[0] == "ATOM" && w[1] == "x" && w[4] == "sof")
      head = i;
  }
  std::vector<std::vector<std::string>> rows;
  for (size_t i = head + 1; i < lst.size(); ++i) {
    if (common::TrimControl(lst[i]).rfind("Final Structure Factor Calculation", 0) == 0)
      break;
    if (!common::TrimControl(lst[i]).empty())
      rows.push_back(Words(lst[i]));
  }
  std::vector<ListingAtom> atoms;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto &v = rows[i];
    if ((v.size() != 12 && v.size() != 6) || Numbers({v[0]}))
      continue;
    ListingAtom a;
    a.label = common::UpperAscii(v[0]);
    const size_t bar = a.label.rfind('_');
    if (bar != std::string::npos) {
      std::string number = a.label.substr(bar + 1);
      char letter = 0;
      if (!number.empty() && std::isalpha(static_cast<unsigned char>(number.back()))) {
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(number.back())));
        number.pop_back();
      }
      int n = 0;
      if (common::TryParseInt(number, n)) {
        a.residue = n;
        a.part = letter;
        a.label.resize(bar);
      }
    }
    a.values = v;
    if (i + 1 < rows.size() && Numbers(rows[i + 1])) {
      a.esds = rows[i + 1];
      a.esdLine = true;
      ++i;
    }
    atoms.push_back(std::move(a));
  }
  return atoms;
}

// The esd of value word k, counted from the end of the esd line; 0 where the line ends.
double EsdFromEnd(const ListingAtom &a, size_t k) {
  if (!a.esdLine)
    return 0;
  const size_t n = a.values.size(), m = a.esds.size();
  return k + m < n ? 0 : common::ParseDouble(a.esds[k + m - n]);
}

double Card(const std::string &card, size_t skip, int k) {
  return common::ParseDouble(card.substr(skip + 11 * static_cast<size_t>(k), 11));
}

} // namespace

// Every listing of the folder with the result file whose base name its own begins with
// (ox-Co110_shelxl.lst with ox-Co110.res): the two side by side under one base name, the
// result file opened and exported.
TEST(RealFiles, TexsanExport) {
  const fs::path lstDir = testsupport::RealFilesDir(
      "ORVA_LST_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "lst");
  const fs::path resDir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (lstDir.empty() || resDir.empty())
    GTEST_SKIP() << "no folders of real listings and result files (ORVA_LST_FIXTURES, "
                    "ORVA_FIXTURES)";
  int pairs = 0;
  for (const auto &l : fs::directory_iterator(lstDir)) {
    if (common::LowerAscii(l.path().extension().string()) != ".lst")
      continue;
    const std::string lstBase = l.path().stem().string();
    fs::path res;
    for (const auto &r : fs::directory_iterator(resDir)) {
      const std::string ext = common::LowerAscii(r.path().extension().string());
      const std::string base = r.path().stem().string();
      if (ext == ".res" && lstBase.rfind(base, 0) == 0 && base.size() > res.stem().string().size())
        res = r.path();
    }
    if (res.empty())
      continue;
    ++pairs;
    // One pair's failure is reported, and the next pair is checked all the same.
    [&] {
      SCOPED_TRACE(l.path().filename().string() + " with " + res.filename().string());
      testsupport::TempDir prog, work;
      testsupport::CurrentDirGuard cwd;
      testsupport::CopyProgramData(prog.path());
      const fs::path file = work / res.filename().string();
      fs::copy_file(res, file);
      fs::copy_file(l.path(), work / (res.stem().string() + ".lst"));
      common::ScriptedDialogs dialogs;
      dialogs.openFiles.push_back(file);
      TForm1 w(dialogs, prog.path());
      w.Open1Click();
      ASSERT_EQ(w.ws.Paths.CurrentFileName, file);
      const auto table = LastAtomTable(common::ReadLines(l.path()));
      const bool someWithoutEsds =
          std::any_of(table.begin(), table.end(), [](const auto &a) { return !a.esdLine; });
      dialogs.messages.clear();
      w.Savetexsaninsatomspks1Click();
      ASSERT_FALSE(dialogs.messages.empty());
      EXPECT_EQ(dialogs.messages.back(), "Three Files Created! Without Any Errer");
      // Only a listing with atoms lacking an esd line has one more word to say.
      if (!table.empty()) {
        EXPECT_EQ(dialogs.messages.size(), someWithoutEsds ? 2u : 1u) << dialogs.messages.front();
      }

      bool written = true;
      for (const char *name : {"texsan.ins", "atoms.dat", "atoms.pks"}) {
        std::string bytes = fs::exists(work / name) ? testsupport::ReadAll(work / name) : "";
        if (bytes.empty()) {
          ADD_FAILURE() << name << " is missing or empty";
          written = false;
          continue;
        }
        EXPECT_EQ(bytes.find('\r'), std::string::npos) << name;
        EXPECT_EQ(bytes.back(), '\n') << name;
      }
      if (!written)
        return;
      auto dat = common::ReadLines(work / "atoms.dat");
      for (const auto &card : dat)
        EXPECT_EQ(card.size(), 80u) << card;
      for (const auto &card : common::ReadLines(work / "atoms.pks"))
        EXPECT_EQ(card.size(), 80u) << card;

      if (table.empty()) {
        std::cout << l.path().filename().string()
                  << ": no atom table this test's reader can read; esds not compared\n";
        return;
      }
      const Workspace &ws = w.ws;
      std::vector<size_t> atm;
      for (size_t i = 0; i < dat.size(); ++i)
        if (dat[i].size() == 80 && dat[i].substr(77) == "ATM")
          atm.push_back(i);
      ASSERT_EQ(atm.size(), static_cast<size_t>(ws.AsymAtomCount + ws.AsymHCount));
      for (int k = 0; k < ws.AsymAtomCount + ws.AsymHCount; ++k) {
        const bool isH = k >= ws.AsymAtomCount;
        const size_t idx = static_cast<size_t>(isH ? k - ws.AsymAtomCount + 1 : k + 1);
        const std::string label = isH ? ws.HLabels[idx] : ws.AtomLabels[idx];
        const auto &resi = isH ? ws.HResiNumber : ws.AtomResiNumber;
        const int residue = idx < resi.size() ? resi[idx] : 0;
        const int part = isH ? ws.HPart[idx] : ws.AtomPart[idx];
        SCOPED_TRACE(label + " of residue " + std::to_string(residue) + ", PART " +
                     std::to_string(part));
        const size_t c = atm[static_cast<size_t>(k)];
        ASSERT_LT(c + 4, dat.size());
        EXPECT_EQ(common::TrimControl(dat[c].substr(0, 8)), label.substr(0, 8));
        auto found = std::find_if(table.begin(), table.end(), [&](const auto &e) {
          return e.label == common::UpperAscii(label) && e.residue == residue &&
                 (e.part == 0 || (part != 0 && e.part == 'a' + std::abs(part) - 1));
        });
        if (found == table.end()) {
          ADD_FAILURE() << "the listing lacks an atom of the model";
          continue;
        }
        const ListingAtom &a = *found;
        // The occupancy SHELXL refined, PART and AFIX sofs included.
        EXPECT_NEAR(Card(dat[c], 11, 3), common::ParseDouble(a.values[4]), 2e-5) << "sof";
        for (int p = 0; p < 4; ++p)
          EXPECT_DOUBLE_EQ(Card(dat[c + 1], 11, p), EsdFromEnd(a, static_cast<size_t>(p) + 1))
              << "esd " << p;
        if (isH && ws.HUiso[idx] < 0) {
          for (int p = 0; p < 3; ++p)
            EXPECT_EQ(Card(dat[c + 1], 11, p), 0.0) << "riding H coordinate esd " << p;
        }
        if (a.values.size() == 12 && !isH && ws.AtomAniso[idx]) {
          const size_t order[6] = {5, 6, 7, 10, 9, 8}; // U11 U22 U33 U12 U13 U23
          for (int p = 0; p < 6; ++p)
            EXPECT_DOUBLE_EQ(Card(dat[c + 3], 0, p), EsdFromEnd(a, order[p])) << "U esd " << p;
        } else if (a.values.size() == 6) {
          EXPECT_DOUBLE_EQ(Card(dat[c + 3], 0, 0), EsdFromEnd(a, 5));
        }
      }
    }();
  }
  if (pairs == 0)
    GTEST_SKIP() << "no listing in " << lstDir << " pairs with a result file of " << resDir;
}
