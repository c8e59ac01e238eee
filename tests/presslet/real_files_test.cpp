// Presslet's and Sumsheet's tables over real CIFs, against an independent CIF reader.
#include "common/text_file.h"
#include "crystaldata/crystal_data_items.h"
#include "presslet/presslet_session.h"
#include "sumsheet/sumsheet_table.h"
#include "support/temp_dir.h"

#include <gemmi/cif.hpp>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;
namespace cif = gemmi::cif;

namespace {

// PRESSLET_FIXTURES is a ':'-separated list of folders.
std::vector<fs::path> FixtureFolders() {
  std::vector<fs::path> dirs;
  const char *v = std::getenv("PRESSLET_FIXTURES");
  std::string list = v && *v ? v
                             : (fs::path(SUITE_SHARED_DIR) / "fixtures" / "cif").string() + ":" +
                                   (fs::path(SUITE_SHARED_DIR) / "fixtures" / "cif_od").string();
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos)
      end = list.size();
    std::error_code ec;
    if (end > start && fs::is_directory(list.substr(start, end - start), ec))
      dirs.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

std::vector<std::string> Fields(std::string_view row) {
  std::vector<std::string> fields;
  if (!row.empty() && row[0] == '\t')
    row.remove_prefix(1);
  std::size_t pos;
  while ((pos = row.find('\t')) != std::string_view::npos) {
    fields.emplace_back(row.substr(0, pos));
    row.remove_prefix(pos + 1);
  }
  fields.emplace_back(row);
  return fields;
}

// The block Presslet reads: the first that holds atom sites, else the first.
cif::Block &OracleBlock(cif::Document &doc) {
  for (cif::Block &b : doc.blocks)
    if (b.find_loop("_atom_site_label").item())
      return b;
  return doc.blocks.at(0);
}

// A value as the crystal-data rules show it: single quotes gone, a text field's first line.
std::optional<std::string> OracleValue(cif::Block &block, const std::string &tag, bool &inLoop) {
  if (block.find_loop(tag).item()) {
    inLoop = true;
    return std::nullopt;
  }
  const std::string *raw = block.find_value(tag);
  if (!raw)
    return std::nullopt;
  if (!raw->empty() && (*raw)[0] == ';') {
    const std::string text = cif::as_string(*raw);
    std::size_t pos = 0;
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos)
        end = text.size();
      std::string line = common::TrimControl(text.substr(pos, end - pos));
      if (!line.empty())
        return line;
      pos = end + 1;
    }
    return std::string();
  }
  return (*raw)[0] == '\'' ? cif::as_string(*raw) : *raw;
}

// Table 1 as read from the oracle's block, or nullopt for an item whose tag stands in a loop.
std::optional<std::string> OracleItem(cif::Block &block, int k) {
  const auto &item = crystaldata::CrystalDataItems()[static_cast<std::size_t>(k)];
  bool inLoop = false;
  auto v = OracleValue(block, item.primaryTag, inLoop);
  if (!v && item.newerTag)
    v = OracleValue(block, item.newerTag, inLoop);
  if (inLoop)
    return std::nullopt;
  if (!v)
    return (k == 0 || k == crystaldata::kItemCount - 1) ? "" : crystaldata::kNoInfo;
  std::string text = *v;
  for (const auto &s : item.secondaries) {
    auto sv = OracleValue(block, s.tag, inLoop);
    if (inLoop)
      return std::nullopt;
    text += s.joiner;
    text += sv.value_or("");
  }
  return text;
}

// The letters of the legend rows "(a) 2_655;  ".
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

// The entries "label-label<letter>\tvalue" of the rows from the one starting with `title`
// to the next section.
std::vector<std::string> Entries(const std::vector<presslet::OutputRow> &rows,
                                 const std::string &title, bool &found) {
  std::vector<std::string> entries;
  std::size_t r = 0;
  while (r < rows.size() && rows[r].text.rfind(title, 0) != 0)
    ++r;
  found = r < rows.size();
  for (++r; r < rows.size(); ++r) {
    const std::string &t = rows[r].text;
    if (t.rfind("\tTable ", 0) == 0 || t.rfind("\tPossible ", 0) == 0 || t.rfind("\t(", 0) == 0 ||
        t.rfind("\tSymmetry Operations:", 0) == 0)
      break;
    if (t == "\t" || t.rfind("\t___", 0) == 0)
      continue;
    auto f = Fields(t);
    for (std::size_t i = 0; i + 1 < f.size(); i += 2)
      entries.push_back(f[i] + "\t" + f[i + 1]);
  }
  return entries;
}

// The entries a geometry loop gives in the SHELXL layout, read by the oracle.
std::vector<std::string> OracleEntries(cif::Block &block, const std::string &kind, int atoms,
                                       const std::string &valueTag, const std::vector<int> &syms,
                                       const std::map<std::string, std::string> &letters,
                                       bool &present) {
  std::vector<std::string> entries;
  std::vector<std::string> tags;
  for (int i = 1; i <= atoms; ++i)
    tags.push_back("_atom_site_label_" + std::to_string(i));
  tags.push_back(valueTag);
  for (int i = 1; i <= atoms; ++i)
    tags.push_back("?_site_symmetry_" + std::to_string(i));
  cif::Table t = block.find("_geom_" + kind, tags);
  present = t.ok();
  if (!present)
    return entries;
  for (auto row : t) {
    std::string e;
    for (int i = 0; i < atoms; ++i) {
      if (i > 0)
        e += "-";
      e += cif::as_string(row[i]);
      const bool shown = std::find(syms.begin(), syms.end(), i) != syms.end();
      const int s = atoms + 1 + i;
      if (shown && row.has(s)) {
        const std::string code = cif::as_string(row[s]);
        if (code != "." && code != "1_555" && !code.empty()) {
          auto it = letters.find(code);
          e += it == letters.end() ? "<no letter for " + code + ">" : it->second;
        }
      }
    }
    entries.push_back(e + "\t" + cif::as_string(row[atoms]));
  }
  return entries;
}

} // namespace

TEST(RealFiles, PressletTables) {
  const std::vector<fs::path> dirs = FixtureFolders();
  if (dirs.empty())
    GTEST_SKIP() << "no folder of real CIFs (set PRESSLET_FIXTURES)";
  testsupport::TempDir tmp;
  sumsheet::SumsheetTable sheet;
  int files = 0;
  for (const fs::path &dir : dirs) {
    for (const auto &entry : fs::directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cif" && ext != ".cif_od")
        continue;
      const bool tables = ext == ".cif";
      SCOPED_TRACE(entry.path().string());
      const fs::path copy = tmp / entry.path().filename().string();
      fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
      ++files;

      presslet::PressletSession session(tmp.path());
      session.LoadFile(copy);
      session.InitValues();
      session.CrystalData();
      session.ToggleOmitHydrogenGeometry(); // bonds to hydrogen stay in
      const auto &rows = session.Rows();
      cif::Document doc = cif::read_file(copy.string());
      cif::Block &block = OracleBlock(doc);

      std::array<std::string, crystaldata::kItemCount> table1;
      for (int k = 0; k < crystaldata::kItemCount; ++k) {
        const auto f = Fields(rows[static_cast<std::size_t>(k + 3)].text);
        table1[static_cast<std::size_t>(k)] = f.size() > 1 ? f[1] : std::string();
        if (auto expected = OracleItem(block, k)) {
          EXPECT_EQ(table1[static_cast<std::size_t>(k)], *expected) << "item " << k;
        }
      }
      sheet.AddCif(copy.filename().string(), common::ReadLines(copy));
      const int column = sheet.CifCount() - 1;
      for (int k = 0; k < crystaldata::kItemCount; ++k)
        EXPECT_EQ(sheet.Column(column)[static_cast<std::size_t>(k)],
                  table1[static_cast<std::size_t>(k)])
            << "Sumsheet, item " << k;
      if (!tables)
        continue;

      for (const auto &row : rows)
        for (const std::string &f : Fields(row.text))
          if (f.find_first_not_of('_') != std::string::npos) { // not an underline
            EXPECT_NE(f.rfind('_', 0), 0u) << "an entry holds a tag: " << row.text;
          }

      // Every atom of the atom-site loop, with its coordinates, in Table 2.
      cif::Table atoms = block.find(
          "_atom_site_", {"label", "?fract_x", "?fract_y", "?fract_z", "?U_iso_or_equiv"});
      std::vector<std::string> expectedAtoms, gotAtoms;
      if (atoms.ok())
        for (auto row : atoms) {
          std::string line = cif::as_string(row[0]);
          for (int i = 1; i < 5; ++i)
            line += "\t" + (row.has(i) ? cif::as_string(row[i]) : std::string());
          expectedAtoms.push_back(line);
        }
      std::size_t r = 0;
      while (r < rows.size() && rows[r].text.rfind("\tTable 2.", 0) != 0)
        ++r;
      for (r += 5; r < rows.size() && rows[r].text != "\t"; ++r)
        gotAtoms.push_back(rows[r].text.substr(1));
      EXPECT_EQ(gotAtoms, expectedAtoms);

      // Every row of every geometry loop, whatever its columns, with letters for its codes.
      const auto letters = Legend(rows);
      bool bondsFound, anglesFound, torsionsFound, contactsFound;
      bool hasBonds, hasAngles, hasTorsions, hasContacts;
      std::vector<std::string> expected =
          OracleEntries(block, "bond", 2, "_distance", {1}, letters, hasBonds);
      const auto angles = OracleEntries(block, "angle", 3, "", {0, 2}, letters, hasAngles);
      expected.insert(expected.end(), angles.begin(), angles.end());
      const auto table4 = Entries(rows, "\tTable 4.", bondsFound);
      EXPECT_EQ(bondsFound, hasBonds);
      EXPECT_EQ(table4, expected);
      const auto torsions =
          OracleEntries(block, "torsion", 4, "", {0, 1, 2, 3}, letters, hasTorsions);
      EXPECT_EQ(Entries(rows, "\tTable 5.", torsionsFound), torsions);
      EXPECT_EQ(torsionsFound, hasTorsions);
      const auto contacts =
          OracleEntries(block, "contact", 2, "_distance", {1}, letters, hasContacts);
      EXPECT_EQ(Entries(rows, "\tPossible Hydrogen", contactsFound), contacts);
      EXPECT_EQ(contactsFound, hasContacts);
      (void)anglesFound;
    }
  }
  if (files == 0)
    GTEST_SKIP() << "no .cif or .cif_od files in the folders named";
  EXPECT_EQ(sheet.CifCount(), files);
  EXPECT_EQ(sheet.RowCount(), 34);
}
