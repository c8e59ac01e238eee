// Presslet's and Sumsheet's tables over real CIFs, against an independent CIF reader. Each
// file is judged on its own: a failure in one is reported under its name and the run goes on.
#include "common/text_file.h"
#include "crystaldata/crystal_data_items.h"
#include "presslet/presslet_session.h"
#include "sumsheet/sumsheet_table.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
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

bool IsCifName(const fs::path &p) {
  const std::string ext = common::LowerAscii(p.extension().string());
  return ext == ".cif" || ext == ".cif_od";
}

std::string Trim(std::string_view s) {
  return common::TrimControl(s);
}

std::vector<std::string> Fields(std::string_view row) {
  std::vector<std::string> fields;
  if (!row.empty() && row[0] == '\t')
    row.remove_prefix(1);
  std::size_t pos;
  while ((pos = row.find('\t')) != std::string_view::npos) {
    fields.push_back(Trim(row.substr(0, pos)));
    row.remove_prefix(pos + 1);
  }
  fields.push_back(Trim(row));
  return fields;
}

// A table line as the tables hold it: cut at 80 characters with its leading TAB, then split
// into trimmed fields and joined again, so that blanks around values do not count.
std::string Normalized(const std::string &line) {
  std::string t = line.size() > 80 ? line.substr(0, 80) : line;
  std::string out;
  for (const std::string &f : Fields(t))
    out += (out.empty() ? "" : "\t") + f;
  return out;
}

// The block Presslet reads: the first that holds atom sites, else the first.
cif::Block &OracleBlock(cif::Document &doc) {
  for (cif::Block &b : doc.blocks)
    if (b.find_loop("_atom_site_label").item())
      return b;
  return doc.blocks.at(0);
}

// A value as the tables show it: quotes gone, a text field's first line that is not empty.
std::string OracleText(const std::string &raw) {
  if (raw == "?" || raw == ".")
    return raw; // the reader's null, which the tables show as written
  if (raw.empty() || raw[0] != ';')
    return Trim(cif::as_string(raw));
  const std::string text = cif::as_string(raw);
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    std::string line = Trim(text.substr(pos, end - pos));
    if (!line.empty())
      return line;
    pos = end + 1;
  }
  return std::string();
}

// A tag's value; a tag that heads a loop column gives the column's first row.
std::optional<std::string> OracleValue(cif::Block &block, const std::string &tag) {
  if (cif::Column column = block.find_loop(tag); column.item())
    return column.length() > 0 ? OracleText(column[0]) : std::string();
  const std::string *raw = block.find_value(tag);
  if (!raw)
    return std::nullopt;
  return OracleText(*raw);
}

// Table 1 as read from the oracle's block.
std::string OracleItem(cif::Block &block, int k) {
  const auto &item = crystaldata::CrystalDataItems()[static_cast<std::size_t>(k)];
  auto v = OracleValue(block, item.primaryTag);
  if (!v && item.newerTag)
    v = OracleValue(block, item.newerTag);
  if (!v)
    return (k == 0 || k == crystaldata::kItemCount - 1) ? "" : crystaldata::kNoInfo;
  std::string text = *v;
  for (const auto &s : item.secondaries) {
    text += s.joiner;
    text += OracleValue(block, s.tag).value_or("");
  }
  return text;
}

// Letters in order of first appearance: a..z, then a2..z2 and so on.
class OracleLetters {
public:
  std::string Of(const std::string &code) {
    auto it = index_.find(code);
    if (it == index_.end()) {
      codes_.push_back(code);
      it = index_.emplace(code, static_cast<int>(codes_.size())).first;
    }
    return Letter(it->second);
  }
  std::vector<std::string> Legend() const {
    std::vector<std::string> rows;
    for (std::size_t n = 0; n < codes_.size(); ++n)
      rows.push_back(fmt::format("({}) {};", Letter(static_cast<int>(n + 1)), codes_[n]));
    return rows;
  }

private:
  static std::string Letter(int n) {
    std::string s(1, static_cast<char>('a' + (n - 1) % 26));
    if ((n - 1) / 26 > 0)
      s += fmt::format("{}", (n - 1) / 26 + 1);
    return s;
  }
  std::map<std::string, int> index_;
  std::vector<std::string> codes_;
};

// The published entries of one geometry loop, "labels with letters TAB value"; absent
// when the loop or its value column is missing.
std::optional<std::vector<std::string>> OracleGeometry(cif::Block &block, const std::string &kind,
                                                       int atoms, const std::string &valueTag,
                                                       OracleLetters &letters) {
  std::vector<std::string> tags;
  for (int i = 1; i <= atoms; ++i)
    tags.push_back(fmt::format("_atom_site_label_{}", i));
  tags.push_back(valueTag);
  for (int i = 1; i <= atoms; ++i)
    tags.push_back(fmt::format("?_site_symmetry_{}", i));
  tags.push_back("?_publ_flag");
  cif::Table t = block.find("_geom_" + kind, tags);
  if (!t.ok())
    return std::nullopt;
  std::vector<std::string> entries;
  const int flag = 2 * atoms + 1;
  for (auto row : t) {
    if (row.has(flag)) {
      const std::string f = common::LowerAscii(cif::as_string(row[flag]));
      if (f == "no" || f == "n")
        continue;
    }
    std::string e = "\t";
    for (int i = 0; i < atoms; ++i) {
      if (i > 0)
        e += "-";
      e += OracleText(row[i]);
      const int s = atoms + 1 + i;
      if (row.has(s)) {
        const std::string code = OracleText(row[s]);
        if (code != "." && code != "1_555" && !code.empty())
          e += letters.Of(code);
      }
    }
    entries.push_back(Normalized(e + "\t" + OracleText(row[atoms])));
  }
  return entries;
}

// The lines of a loop of atoms: label, then the columns named, each as the tables show it.
std::optional<std::vector<std::string>> OracleAtoms(cif::Block &block, const std::string &prefix,
                                                    const std::vector<std::string> &columns) {
  std::vector<std::string> tags = {"label"};
  for (const std::string &c : columns)
    tags.push_back("?" + c);
  cif::Table t = block.find(prefix, tags);
  if (!t.ok())
    return std::nullopt;
  std::vector<std::string> lines;
  for (auto row : t) {
    std::string line = "\t" + OracleText(row[0]);
    for (std::size_t i = 1; i < tags.size(); ++i)
      line += "\t" + (row.has(static_cast<int>(i)) ? OracleText(row[static_cast<int>(i)]) : "");
    lines.push_back(Normalized(line));
  }
  return lines;
}

std::optional<std::vector<std::string>> OracleOperations(cif::Block &block) {
  for (const char *tag : {"_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz"}) {
    std::vector<std::string> ops;
    if (cif::Column col = block.find_loop(tag); col.item()) {
      for (const std::string &op : col)
        ops.push_back(Trim(cif::as_string(op)));
    } else if (const std::string *one = block.find_value(tag)) {
      ops.push_back(Trim(cif::as_string(*one)));
    } else {
      continue;
    }
    for (std::size_t n = 0; n < ops.size(); ++n)
      ops[n] = fmt::format("({}) {}", n + 1, ops[n]);
    return ops;
  }
  return std::nullopt;
}

// The rows of Presslet's output, trimmed fields joined by TABs, from row `from`.
struct Output {
  std::vector<std::string> rows;

  explicit Output(const std::vector<presslet::OutputRow> &grid) {
    for (const auto &r : grid)
      rows.push_back(Normalized(r.text));
  }
  std::optional<std::size_t> Find(const std::string &prefix) const {
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r].rfind(prefix, 0) == 0)
        return r;
    return std::nullopt;
  }
  // Rows from `from` to the first empty one.
  std::vector<std::string> Until(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t r = from; r < rows.size() && !rows[r].empty(); ++r)
      out.push_back(rows[r]);
    return out;
  }
  // The entries of a two-to-a-row section from `from` up to the next heading.
  std::vector<std::string> Entries(std::size_t from) const {
    std::vector<std::string> entries;
    for (std::size_t r = from; r < rows.size(); ++r) {
      const std::string &t = rows[r];
      if (t.rfind("Table ", 0) == 0 || t.rfind("Possible ", 0) == 0 ||
          t.rfind("Symmetry Operations:", 0) == 0 || (t.rfind("(", 0) == 0 && t.back() == ';'))
        break;
      if (t.empty() || t.find_first_not_of('_') == std::string::npos)
        continue;
      auto f = Fields(t);
      for (std::size_t i = 0; i + 1 < f.size(); i += 2)
        entries.push_back(f[i] + "\t" + f[i + 1]);
    }
    return entries;
  }
};

std::vector<std::string> WithoutLeadingTab(std::vector<std::string> lines) {
  for (std::string &l : lines)
    if (!l.empty() && l[0] == '\t')
      l.erase(0, 1);
  return lines;
}

// Presslet's tables of one CIF against the oracle's reading of the same file.
void CompareWithOracle(const fs::path &copy, const std::vector<presslet::OutputRow> &grid) {
  cif::Document doc;
  try {
    doc = cif::read_file(copy.string());
  } catch (const std::exception &e) {
    std::cout << "[ skipped  ] the reference reader refuses " << copy.filename().string() << ": "
              << e.what() << "\n";
    return;
  }
  if (doc.blocks.empty()) {
    std::cout << "[ skipped  ] no data block for the reference reader in "
              << copy.filename().string() << "\n";
    return;
  }
  cif::Block &block = OracleBlock(doc);
  const Output out(grid);

  for (int k = 0; k < crystaldata::kItemCount; ++k) {
    const auto f = Fields(grid[static_cast<std::size_t>(k + 3)].text);
    EXPECT_EQ(f.size() > 1 ? f[1] : std::string(), Trim(OracleItem(block, k))) << "item " << k;
  }

  for (const std::string &row : out.rows)
    for (const std::string &f : Fields(row))
      if (f.find_first_not_of('_') != std::string::npos) {
        EXPECT_NE(f.rfind('_', 0), 0u) << "an entry holds a tag: " << row;
      }

  // Tables 2 and 3: every atom with its values, in file order.
  auto atoms =
      OracleAtoms(block, "_atom_site_", {"fract_x", "fract_y", "fract_z", "U_iso_or_equiv"});
  auto table2 = out.Find("Table 2.");
  EXPECT_EQ(table2.has_value(), atoms && !atoms->empty()) << "Table 2";
  if (atoms && table2) {
    EXPECT_EQ(out.Until(*table2 + 5), WithoutLeadingTab(*atoms)) << "Table 2";
  }
  auto aniso =
      OracleAtoms(block, "_atom_site_aniso_", {"U_11", "U_22", "U_33", "U_23", "U_13", "U_12"});
  auto table3 = out.Find("Table 3.");
  EXPECT_EQ(table3.has_value(), aniso && !aniso->empty()) << "Table 3";
  if (aniso && table3) {
    EXPECT_EQ(out.Until(*table3 + 4), WithoutLeadingTab(*aniso)) << "Table 3";
  }

  // The geometry sections in the order the tables take them, which is the order of letters.
  OracleLetters letters;
  auto bonds = OracleGeometry(block, "bond", 2, "_distance", letters);
  auto angles = OracleGeometry(block, "angle", 3, "", letters);
  auto contacts = OracleGeometry(block, "contact", 2, "_distance", letters);
  auto torsions = OracleGeometry(block, "torsion", 4, "", letters);
  // A section stands, with its heading, only where it has an entry to show.
  auto entries = [](const std::optional<std::vector<std::string>> &section) {
    return section ? WithoutLeadingTab(*section) : std::vector<std::string>();
  };
  std::vector<std::string> distancesAndAngles = entries(bonds);
  for (const std::string &a : entries(angles))
    distancesAndAngles.push_back(a);
  const struct {
    const char *heading;
    std::vector<std::string> expected;
  } sections[] = {{"Table 4.", distancesAndAngles},
                  {"Possible Hydrogen", entries(contacts)},
                  {"Table 5.", entries(torsions)}};
  for (const auto &section : sections) {
    auto at = out.Find(section.heading);
    EXPECT_EQ(at.has_value(), !section.expected.empty()) << section.heading;
    if (at) {
      EXPECT_EQ(out.Entries(*at + 1), section.expected) << section.heading;
    }
  }

  // The legend: one row per code in order of first appearance.
  std::vector<std::string> legend;
  for (const std::string &r : out.rows)
    if (r.size() > 4 && r[0] == '(' && r.back() == ';' && r.find(") ") != std::string::npos &&
        r.find(") ") <= 3)
      legend.push_back(r);
  EXPECT_EQ(legend, letters.Legend()) << "legend";

  // The operations list.
  auto ops = OracleOperations(block);
  auto heading = out.Find("Symmetry Operations:");
  EXPECT_EQ(heading.has_value(), ops.has_value()) << "operations";
  if (ops && heading) {
    EXPECT_EQ(out.Until(*heading + 1), *ops) << "operations";
  }
}

} // namespace

// Presslet opens the file and makes its tables, Sumsheet reads the same values, and both
// agree with the oracle.
static void CheckFile(const fs::path &path, const fs::path &folder,
                      sumsheet::SumsheetTable &sheet) {
  const fs::path copy = folder / path.filename();
  fs::copy_file(path, copy);
  presslet::PressletSession session(folder, folder.parent_path());
  session.LoadFile(copy);
  session.InitValues();
  session.CrystalData();
  session.ToggleOmitHydrogenGeometry(); // bonds to hydrogen stay in
  const auto &rows = session.Rows();
  ASSERT_GE(rows.size(), 36u);

  sheet.AddCif(copy.filename().string(), common::ReadLines(copy));
  const int column = sheet.CifCount() - 1;
  for (int k = 0; k < crystaldata::kItemCount; ++k) {
    const auto f = Fields(rows[static_cast<std::size_t>(k + 3)].text);
    EXPECT_EQ(Trim(sheet.Column(column)[static_cast<std::size_t>(k)]),
              f.size() > 1 ? f[1] : std::string())
        << "Sumsheet, item " << k;
  }
  CompareWithOracle(copy, rows);
}

TEST(RealFiles, PressletTables) {
  const std::vector<fs::path> dirs = FixtureFolders();
  if (dirs.empty())
    GTEST_SKIP() << "no folder of real CIFs (set PRESSLET_FIXTURES)";
  testsupport::TempDir tmp;
  sumsheet::SumsheetTable sheet;
  int files = 0;
  for (const fs::path &dir : dirs) {
    std::vector<fs::path> names;
    for (const auto &entry : fs::directory_iterator(dir))
      if (entry.is_regular_file() && IsCifName(entry.path()))
        names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    for (const fs::path &path : names) {
      SCOPED_TRACE(path.string());
      // A folder per file: two folders may hold files of the same name.
      const fs::path folder = tmp / fmt::format("{}", files++);
      try {
        fs::create_directory(folder);
        CheckFile(path, folder, sheet);
      } catch (const std::exception &e) {
        ADD_FAILURE() << "stopped with: " << e.what();
      }
    }
  }
  if (files == 0)
    GTEST_SKIP() << "no .cif or .cif_od files in the folders named";
  EXPECT_EQ(sheet.CifCount(), files);
  EXPECT_EQ(sheet.RowCount(), 34);
}
