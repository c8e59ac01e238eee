// The merge over real SHELXL and diffractometer CIFs, judged by gemmi's reading of the files:
// the output is valid CIF and keeps every value of the SHELXL CIF's first block.
#include "orva/cif/cif_merge.h"

#include "support/temp_dir.h"

#include <gemmi/cif.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace orva;
namespace cif = gemmi::cif;
namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  for (char &c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The newer name the template uses for a name older SHELXL versions wrote.
std::string NewerName(const std::string &tag) {
  static const std::map<std::string, std::string> names = {
      {"_symmetry_cell_setting", "_space_group_crystal_system"},
      {"_symmetry_space_group_name_h-m", "_space_group_name_H-M_alt"},
      {"_symmetry_space_group_name_hall", "_space_group_name_Hall"},
      {"_symmetry_int_tables_number", "_space_group_IT_number"},
      {"_diffrn_reflns_av_sigmai/neti", "_diffrn_reflns_av_unetI/netI"}};
  auto it = names.find(Lower(tag));
  return it == names.end() ? "" : it->second;
}

// The value of the first line of `lines` whose first word is `key` (the diffractometer rule).
std::string LineValue(const std::vector<std::string> &lines, const std::string &key) {
  for (const auto &l : lines) {
    std::string t = CifTrim(l);
    if (t.rfind(key, 0) == 0 &&
        (t.size() == key.size() || t[key.size()] == ' ' || t[key.size()] == '\t'))
      return CifTrim(t.substr(key.size()));
  }
  return "";
}

int SingleKeyNumber(const std::string &tag) {
  auto it = std::find(kSingleKeys.begin(), kSingleKeys.end(), tag);
  return it == kSingleKeys.end() ? 0 : static_cast<int>(it - kSingleKeys.begin()) + 1;
}

// Checks one merge; `od` may be empty.
void CheckMerge(const fs::path &shelxl, const fs::path &od) {
  testsupport::TempDir dir;
  fs::path c = dir / shelxl.filename();
  fs::copy_file(shelxl, c);
  CifSheet sheet = LoadTemplate(fs::path(SUITE_DATA_DIR) / "template.cif");
  MergeShelxl(sheet, LoadPlain(c), DataBlockName(c), "2026-12-15");
  std::vector<std::string> odLines;
  if (!od.empty()) {
    fs::path o = dir / od.filename();
    fs::copy_file(od, o);
    CifSheet odSheet = LoadPlain(o);
    MergeDiffractometer(sheet, odSheet);
    for (const auto &r : odSheet)
      odLines.push_back(r.text);
  }
  SaveSheet(sheet, dir / "out.cif", LineEndOf(c));
  cif::Document out, src;
  try {
    out = cif::read_file((dir / "out.cif").string());
  } catch (const std::exception &e) {
    ADD_FAILURE() << "the merged CIF is not valid: " << e.what();
    return;
  }
  src = cif::read_file(c.string());
  ASSERT_FALSE(out.blocks.empty());
  cif::Block &o = out.blocks[0];
  cif::Block &s = src.blocks.at(0);
  EXPECT_EQ(o.name, DataBlockName(c));
  // No name twice.
  std::set<std::string> seen;
  for (const auto &item : o.items) {
    std::vector<std::string> tags;
    if (item.type == cif::ItemType::Pair)
      tags.push_back(item.pair[0]);
    else if (item.type == cif::ItemType::Loop)
      tags = item.loop.tags;
    for (const auto &t : tags)
      EXPECT_TRUE(seen.insert(Lower(t)).second) << t << " twice";
  }

  auto outValues = [&](const std::string &tag) {
    cif::Column col = o.find_values(tag);
    if (!col && !NewerName(tag).empty())
      col = o.find_values(NewerName(tag));
    std::vector<std::string> v;
    for (int i = 0; col && i < col.length(); ++i)
      v.push_back(cif::as_string(col[i]));
    return v;
  };
  for (const auto &item : s.items) {
    if (item.type == cif::ItemType::Pair) {
      const std::string &tag = item.pair[0];
      std::string raw = item.pair[1];
      std::string value = cif::as_string(raw);
      // Replaced by name: the creation date; the IUPAC formula is the sum formula.
      if (tag == "_audit_creation_date" || tag == "_chemical_formula_iupac")
        continue;
      std::string shown = CifTrim(value);
      if (shown.empty() || shown == "?" || shown == "." || raw == "'?'")
        continue; // nothing SHELXL knew
      std::vector<std::string> got = outValues(tag);
      if (got.size() != 1) {
        ADD_FAILURE() << tag << " is missing from the merged CIF";
        continue;
      }
      std::vector<std::string> allowed{value};
      if (int n = SingleKeyNumber(tag))
        allowed.push_back(cif::as_string(ReplacedValue(n, raw)));
      if (std::find(kDiffractometerKeys.begin(), kDiffractometerKeys.end(), tag) !=
          kDiffractometerKeys.end()) {
        std::string fromOd = LineValue(odLines, tag);
        if (!fromOd.empty())
          allowed = {cif::as_string(fromOd)};
      }
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), got[0]), allowed.end())
          << tag << ": " << got[0] << " instead of " << value;
      if (tag == "_shelx_res_file" || tag == "_shelx_hkl_file") {
        // The embedded files byte for byte.
        const std::string *rawOut = o.find_value(tag);
        ASSERT_TRUE(rawOut) << tag;
        EXPECT_EQ(*rawOut, raw) << tag;
      }
    } else if (item.type == cif::ItemType::Loop) {
      const cif::Loop &loop = item.loop;
      for (size_t col = 0; col < loop.tags.size(); ++col) {
        std::vector<std::string> want;
        for (size_t row = 0; row < loop.length(); ++row)
          want.push_back(cif::as_string(loop.val(row, col)));
        EXPECT_EQ(outValues(loop.tags[col]), want) << loop.tags[col];
      }
    }
  }
}

} // namespace

TEST(RealFiles, CifMerge) {
  auto shared = fs::path(SUITE_SHARED_DIR) / "fixtures";
  auto cifs = testsupport::RealFilesDir("ORVA_CIF_FIXTURES", shared / "cif");
  auto ods = testsupport::RealFilesDir("ORVA_CIFOD_FIXTURES", shared / "cif_od");
  if (cifs.empty())
    GTEST_SKIP() << "no folder of real SHELXL CIFs (ORVA_CIF_FIXTURES)";
  std::vector<fs::path> cifFiles;
  for (const auto &e : fs::directory_iterator(cifs))
    if (Lower(e.path().extension().string()) == ".cif")
      cifFiles.push_back(e.path());
  std::sort(cifFiles.begin(), cifFiles.end());
  std::vector<fs::path> beside = FindCifOdFiles(cifs);
  std::vector<fs::path> shared_ods = ods.empty() ? std::vector<fs::path>{} : FindCifOdFiles(ods);
  for (const auto &c : cifFiles) {
    std::vector<fs::path> pairs;
    for (const auto &o : beside)
      if (Lower(o.stem().string()) == Lower(c.stem().string()))
        pairs.push_back(o);
    if (pairs.empty())
      pairs = shared_ods;
    if (pairs.empty())
      pairs.push_back({});
    for (const auto &o : pairs) {
      SCOPED_TRACE(c.filename().string() + " + " +
                   (o.empty() ? "no .cif_od" : o.filename().string()));
      CheckMerge(c, o);
    }
  }
}
