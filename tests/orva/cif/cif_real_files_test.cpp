// The merge over real SHELXL and diffractometer CIFs, judged by gemmi's reading of the files:
// the output is valid CIF and keeps every value of the SHELXL CIF's first block. Each merge is
// judged on its own; a source gemmi refuses is named and only its merge's validity is checked.
#include "orva/cif/cif_merge.h"

#include "common/errors.h"
#include "support/temp_dir.h"

#include <gemmi/cif.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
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
      {"_diffrn_reflns_av_sigmai/neti", "_diffrn_reflns_av_unetI/netI"},
      {"_diffrn_radiation_source", "_diffrn_source"}};
  auto it = names.find(Lower(tag));
  return it == names.end() ? "" : it->second;
}

// The diffractometer CIF's value of `key` or of its older name, as gemmi reads the file: the
// first pair of any block; empty when it has none.
std::string OdValue(const cif::Document &od, const std::string &key) {
  std::vector<std::string> names{key};
  if (Lower(key) == "_diffrn_source")
    names.push_back("_diffrn_radiation_source");
  for (const auto &name : names)
    for (const auto &block : od.blocks)
      if (const std::string *v = block.find_value(name))
        return *v;
  return "";
}

// Data names compare without letter case.
int KeyNumber(const std::vector<std::string> &keys, const std::string &tag) {
  auto it = std::find_if(keys.begin(), keys.end(),
                         [&](const std::string &k) { return Lower(k) == Lower(tag); });
  return it == keys.end() ? 0 : static_cast<int>(it - keys.begin()) + 1;
}

// Checks one merge; `od` may be empty. `refused` is gemmi's reason to refuse the SHELXL CIF,
// empty when it reads it.
void CheckMerge(const fs::path &shelxl, const fs::path &od, const std::string &refused) {
  testsupport::TempDir dir;
  fs::path c = dir / shelxl.filename();
  fs::copy_file(shelxl, c);
  CifSheet sheet = LoadTemplate(fs::path(SUITE_DATA_DIR) / "template.cif");
  MergeShelxl(sheet, LoadPlain(c), DataBlockName(c), "2026-12-15");
  // The diffractometer values as gemmi reads them; none to judge by when it refuses the file.
  cif::Document odDoc;
  bool odJudged = true;
  if (!od.empty()) {
    fs::path o = dir / od.filename();
    fs::copy_file(od, o);
    MergeDiffractometer(sheet, LoadPlain(o));
    try {
      odDoc = cif::read_file(o.string());
    } catch (const std::exception &e) {
      odJudged = false;
      std::cout << "  " << od.filename().string() << ": the reference reader refuses it ("
                << e.what() << "); its values are not compared\n";
    }
  }
  try {
    SaveSheet(sheet, dir / "out.cif", LineEndOf(c));
  } catch (const common::CommandStopped &e) {
    // Refusing to write a fault the source itself holds is what the save must do.
    if (refused.empty())
      ADD_FAILURE() << "the merge of a valid CIF was not saved: " << e.what();
    else
      std::cout << "  not saved, as its source is refused: " << e.what() << "\n";
    return;
  }
  cif::Document out, src;
  try {
    out = cif::read_file((dir / "out.cif").string());
  } catch (const std::exception &e) {
    ADD_FAILURE() << "the merged CIF is not valid: " << e.what();
    return;
  }
  ASSERT_FALSE(out.blocks.empty());
  EXPECT_EQ(out.blocks[0].find_value("_diffrn_radiation_source"), nullptr)
      << "the older name beside _diffrn_source";
  if (!refused.empty())
    return;
  src = cif::read_file(c.string());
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
      if (Lower(tag) == "_audit_creation_date" || Lower(tag) == "_chemical_formula_iupac")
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
      if (int n = KeyNumber(kSingleKeys, tag))
        allowed.push_back(cif::as_string(ReplacedValue(n, raw)));
      std::string key = NewerName(tag).empty() ? tag : NewerName(tag);
      if (!od.empty() && KeyNumber(kDiffractometerKeys, key)) {
        // A diffractometer value replaces SHELXL's; a "?" or "." replaces nothing.
        std::string fromOd = OdValue(odDoc, key);
        if (!odJudged)
          continue;
        if (!fromOd.empty() && !cif::is_null(fromOd))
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
    std::string refused;
    try {
      cif::read_file(c.string());
    } catch (const std::exception &e) {
      refused = e.what();
      std::cout << c.filename().string() << ": the reference reader refuses it (" << refused
                << "); only its merges' validity is checked\n";
    }
    std::vector<fs::path> pairs{{}};
    for (const auto &o : beside)
      if (Lower(o.stem().string()) == Lower(c.stem().string()))
        pairs.push_back(o);
    if (pairs.size() == 1)
      pairs.insert(pairs.end(), shared_ods.begin(), shared_ods.end());
    for (const auto &o : pairs) {
      SCOPED_TRACE(c.filename().string() + " + " +
                   (o.empty() ? "no .cif_od" : o.filename().string()));
      try {
        CheckMerge(c, o, refused);
      } catch (const std::exception &e) {
        ADD_FAILURE() << "the merge stopped: " << e.what();
      }
    }
  }
}
