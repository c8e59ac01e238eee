// Presslet's and Sumsheet's tables over the real CIFs of the shared fixture folder.
#include "common/text_file.h"
#include "presslet/presslet_session.h"
#include "sumsheet/sumsheet_table.h"
#include "support/temp_dir.h"

#include <gemmi/cif.hpp>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;
namespace cif = gemmi::cif;

namespace {

struct Bond {
  std::string label1, label2, distance, code;
};

// The bonds of the last loop with a publication flag, read by an independent CIF reader.
std::vector<Bond> OracleBonds(const fs::path &path) {
  cif::Document doc = cif::read_file(path.string());
  std::vector<Bond> bonds;
  for (cif::Block &block : doc.blocks) {
    cif::Table t = block.find("_geom_bond_", {"atom_site_label_1", "atom_site_label_2", "distance",
                                              "?site_symmetry_2", "publ_flag"});
    if (!t.ok())
      continue;
    bonds.clear();
    for (auto row : t)
      bonds.push_back({cif::as_string(row[0]), cif::as_string(row[1]), row[2],
                       row.has(3) ? row[3] : std::string(".")});
  }
  return bonds;
}

// Entries of the distance rows, between the Table 4 underline and the next blank row.
std::vector<std::string> BondEntries(const std::vector<presslet::OutputRow> &rows) {
  std::vector<std::string> entries;
  std::size_t r = 0;
  while (r < rows.size() && rows[r].text.rfind("\tTable 4.", 0) != 0)
    ++r;
  for (r += 2; r < rows.size() && rows[r].text != "\t"; ++r) {
    std::string_view t(rows[r].text);
    t.remove_prefix(1);
    std::vector<std::string> fields;
    std::size_t pos;
    while ((pos = t.find('\t')) != std::string_view::npos) {
      fields.emplace_back(t.substr(0, pos));
      t.remove_prefix(pos + 1);
    }
    fields.emplace_back(t);
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
      entries.push_back(fields[i] + "\t" + fields[i + 1]);
    if (fields.size() == 1)
      break;
  }
  return entries;
}

// The legend rows "(a) 2_655;  " read back into code -> letter.
std::map<std::string, std::string> Legend(const std::vector<presslet::OutputRow> &rows) {
  std::map<std::string, std::string> letters;
  for (const auto &row : rows) {
    const std::string &t = row.text;
    if (t.rfind("\t(", 0) != 0 || t.size() < 6 || t.compare(t.size() - 3, 3, ";  ") != 0)
      continue;
    const std::size_t close = t.find(") ");
    letters[t.substr(close + 2, t.size() - close - 5)] = t.substr(2, close - 2);
  }
  return letters;
}

} // namespace

TEST(RealFiles, PressletTables) {
  const fs::path dir = testsupport::RealFilesDir("PRESSLET_FIXTURES",
                                                 fs::path(SUITE_SHARED_DIR) / "fixtures" / "cif");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real CIFs (set PRESSLET_FIXTURES)";
  testsupport::TempDir tmp;
  sumsheet::SumsheetTable sheet;
  int files = 0;
  for (const auto &entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".cif")
      continue;
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path copy = tmp / entry.path().filename().string();
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    ++files;

    presslet::PressletSession session(tmp.path());
    session.LoadFile(copy);
    session.InitValues();
    session.CrystalData();
    session.ToggleOmitHydrogenGeometry(); // bonds to hydrogen stay in
    const auto &rows = session.Rows();

    const auto lines = session.Lines();
    auto oldOrNewTag = [&](const char *oldTag, const char *newTag) {
      for (const auto &l : lines)
        if (l.rfind(oldTag, 0) == 0 || l.rfind(newTag, 0) == 0)
          return true;
      return false;
    };
    auto value = [&](int item) {
      const std::string &t = rows[static_cast<std::size_t>(item + 3)].text;
      return t.substr(t.rfind('\t') + 1);
    };
    for (int k : {6, 7, 8})
      EXPECT_NE(value(k), "No Info") << "item " << k;
    // Some files name their group by the Hall symbol only.
    if (oldOrNewTag("_symmetry_space_group_name_H-M ", "_space_group_name_H-M_alt ")) {
      EXPECT_NE(value(5), "No Info");
    }

    const std::vector<Bond> bonds = OracleBonds(copy);
    const std::vector<std::string> entries = BondEntries(rows);
    const auto letters = Legend(rows);
    ASSERT_EQ(entries.size(), bonds.size());
    for (std::size_t i = 0; i < bonds.size(); ++i) {
      const Bond &b = bonds[i];
      std::string letter;
      if (b.code != "." && b.code != "1_555") {
        auto it = letters.find(b.code);
        ASSERT_NE(it, letters.end()) << b.code;
        letter = it->second;
      }
      EXPECT_EQ(entries[i], b.label1 + "-" + b.label2 + letter + "\t" + b.distance);
    }

    sheet.AddCif(copy.filename().string(), common::ReadLines(copy));
    const int column = sheet.ColumnCount() - 1;
    EXPECT_EQ(sheet.Cell(0, column), copy.filename().string());
    EXPECT_NE(sheet.Cell(7, column), "No Info");
  }
  if (files == 0)
    GTEST_SKIP() << "no .cif files in " << dir;
  EXPECT_EQ(sheet.CifCount(), files);
  EXPECT_EQ(sheet.RowCount(), 34);
}
