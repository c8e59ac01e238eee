/*
 * Turns one tokenized CIF into the rows of the output grid. FindTableLoops picks the symmetry,
 * atom, displacement and geometry loops of the data block. ReadLoop turns each loop row into one
 * TAB-led line through LineBuilder, which asks the shared SymmetryCodeTable for the letter of each
 * non-identity site code. BuildTables lays the lines out under table headings, pairs geometry
 * lines two to a row, and closes with the letter legend and the symmetry operations. Letters are
 * handed out as rows are read, so the order in which BuildTables reads the loops decides which
 * code gets which letter.
 */
#include "presslet/publication_tables.h"

#include "common/text_file.h"
#include "crystaldata/crystal_data_items.h"

#include <fmt/format.h>
#include <string_view>

namespace presslet {

using crystaldata::kItemCount;

static bool StartsWithAny(std::string_view label, std::initializer_list<const char *> prefixes) {
  // Only the first two characters are compared, so "Hg1" matches "Hg" and a lone "H" matches
  // nothing.
  for (const char *p : prefixes)
    if (label.compare(0, 2, p) == 0)
      return true;
  return false;
}

// Examples: "H1A" is hydrogen and "Hg1" is not; "HG1" is not hydrogen here, though
// IsHydrogenInGeometry counts it as one.
bool IsHydrogenInXyz(std::string_view label) {
  return !label.empty() && label[0] == 'H' &&
         !StartsWithAny(label, {"He", "Hg", "Hf", "Ho", "HE", "HG", "HF", "HO"});
}

bool IsHydrogenInGeometry(std::string_view label) {
  return !label.empty() && label[0] == 'H' && !StartsWithAny(label, {"He", "Hg", "Hf", "Ho"});
}

TokenizedCif Tokenize(const std::vector<std::string> &rawLines) {
  TokenizedCif cif;
  // The structure is read from the raw lines, and the shown lines are trimmed one per raw line, so
  // row indices agree between the two.
  cif.structure = crystaldata::ReadCifStructure(rawLines);
  cif.lines.reserve(rawLines.size());
  for (const std::string &l : rawLines)
    cif.lines.push_back(common::TrimControl(l));
  return cif;
}

CifTableLoops FindTableLoops(const TokenizedCif &cif) {
  CifTableLoops t;
  const auto &blocks = cif.structure.blocks;
  // A CIF with no blocks leaves every loop nullptr and no operation start.
  if (blocks.empty())
    return t;
  const crystaldata::CifBlock &block = blocks[cif.structure.DataBlock()];
  // The older operation tag wins over the newer one, as for the crystal data.
  for (const char *tag : {"_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz"}) {
    // Each tag is tried first as a loop and then as a lone tag line, so the older tag in either
    // form beats the newer one.
    if (const crystaldata::CifLoop *loop = block.FindLoop(tag)) {
      t.symmetry = loop;
      t.symmetryColumn = loop->Column(tag);
      break;
    }
    // A lone tag with the operations on the lines after it.
    for (std::size_t r = block.firstLine; r < block.endLine && r < cif.lines.size(); ++r) {
      const std::string &line = cif.lines[r];
      // Lines inside text fields are skipped, and the tag must stand alone on its line, with only
      // blanks after it.
      if (!cif.structure.InText(r) && line.rfind(tag, 0) == 0 &&
          line.find_first_not_of(" \t", std::string_view(tag).size()) == std::string::npos) {
        t.symmetryLineStart = static_cast<int>(r + 1);
        break;
      }
    }
    if (t.symmetryLineStart >= 0)
      break;
  }
  t.atoms = block.FindLoop("_atom_site_label");
  t.aniso = block.FindLoop("_atom_site_aniso_label");
  // A displacement loop without its own label tag is found by its U11 column instead.
  if (!t.aniso)
    t.aniso = block.FindLoop("_atom_site_aniso_U_11");
  t.bonds = block.FindLoop("_geom_bond_atom_site_label_1");
  t.angles = block.FindLoop("_geom_angle_atom_site_label_1");
  t.torsions = block.FindLoop("_geom_torsion_atom_site_label_1");
  t.contacts = block.FindLoop("_geom_contact_atom_site_label_1");
  return t;
}

namespace {

constexpr std::size_t kMaxLineLength = 80;

// The columns of one loop kind, found once by their tags (-1 when absent).
struct Columns {
  std::vector<int> labels;   // atom labels in order
  std::vector<int> symmetry; // the site symmetry of each label
  std::vector<int> values;   // the numbers shown after the labels
  int publFlag = -1;
};

int Col(const crystaldata::CifLoop &loop, const std::string &tag) {
  return loop.Column(tag);
}

Columns GeometryColumns(const crystaldata::CifLoop &loop, const std::string &prefix, int atoms,
                        const std::string &valueTag) {
  Columns c;
  for (int i = 1; i <= atoms; ++i) {
    // For bonds, prefix "_geom_bond" with 2 atoms gives the label tags
    // "_geom_bond_atom_site_label_1" and "_2" and the symmetry tags "_geom_bond_site_symmetry_1"
    // and "_2".
    c.labels.push_back(Col(loop, prefix + "_atom_site_label_" + fmt::format("{}", i)));
    c.symmetry.push_back(Col(loop, prefix + "_site_symmetry_" + fmt::format("{}", i)));
  }
  // Only one value column is taken: the distance or angle of the row.
  c.values.push_back(Col(loop, valueTag));
  c.publFlag = Col(loop, prefix + "_publ_flag");
  return c;
}

// Only "no" (or "n") keeps a row out of print; "yes", "?", "." and no flag at all keep it.
bool PublishedRow(std::string_view flag) {
  // Compared in lower case, so "NO" and "N" also leave a row out.
  const std::string f = common::LowerAscii(flag);
  return f != "no" && f != "n";
}

class LineBuilder {
public:
  LineBuilder(const crystaldata::CifLoop &loop, int row, SymmetryCodeTable &codes)
      : loop_(loop), row_(row), codes_(codes) {
    // Every line opens with a TAB, the lead column of the grid text.
    line_ += '\t';
  }
  LineBuilder &Tab() {
    line_ += '\t';
    return *this;
  }
  LineBuilder &Text(std::string_view s) {
    line_ += s;
    return *this;
  }
  LineBuilder &Val(int column) { return Text(loop_.Value(row_, column)); }
  // The letter of the code in that column, unless it names the identity or nothing.
  LineBuilder &Sym(int column) {
    // Check is asked only for non-identity codes, so identity rows never use up a letter.
    const std::string_view code = loop_.Value(row_, column);
    if (!code.empty() && code != "1_555" && code != ".")
      line_ += codes_.Check(code);
    return *this;
  }
  std::string Take() {
    // A line longer than 80 characters is cut, whatever it holds.
    if (line_.size() > kMaxLineLength)
      line_.resize(kMaxLineLength);
    return std::move(line_);
  }

private:
  const crystaldata::CifLoop &loop_;
  int row_;
  SymmetryCodeTable &codes_;
  std::string line_;
};

bool AnyHydrogen(const crystaldata::CifLoop &loop, int row, const std::vector<int> &labels) {
  for (int c : labels)
    if (IsHydrogenInGeometry(loop.Value(row, c)))
      return true;
  return false;
}

} // namespace

std::vector<std::string> ReadLoop(const crystaldata::CifLoop &loop, LoopKind kind,
                                  const PressletOptions &options, SymmetryCodeTable &codes) {
  std::vector<std::string> out;
  const int rows = loop.RowCount();
  out.reserve(static_cast<std::size_t>(rows));
  // Only CifType::FromTeXsan counts as TeXsan here; ShelxlContactsFromTeXsan reads the default
  // order.
  const bool texsan = options.TexsanCif();
  Columns c;
  int label = -1;
  switch (kind) {
  case LoopKind::Atoms:
    label = Col(loop, "_atom_site_label");
    c.values = {Col(loop, "_atom_site_fract_x"), Col(loop, "_atom_site_fract_y"),
                Col(loop, "_atom_site_fract_z"), Col(loop, "_atom_site_U_iso_or_equiv")};
    // The occupancy column is added only when asked for and present, the same test under which
    // BuildTables adds the "sof" heading.
    if (options.occupancyColumn && loop.Has("_atom_site_occupancy"))
      c.values.push_back(Col(loop, "_atom_site_occupancy"));
    break;
  case LoopKind::Aniso: {
    label = loop.Has("_atom_site_aniso_label") ? Col(loop, "_atom_site_aniso_label")
                                               : Col(loop, "_atom_site_label");
    // In the order of the table's heading.
    const char *order[] = {"11", "22", "33", "23", "13", "12"};
    // The TeXsan order puts U12, U13, U23 after the diagonal; the default order puts U23, U13, U12
    // there.
    const char *texsanOrder[] = {"11", "22", "33", "12", "13", "23"};
    for (int i = 0; i < 6; ++i)
      c.values.push_back(
          Col(loop, std::string("_atom_site_aniso_U_") + (texsan ? texsanOrder[i] : order[i])));
    break;
  }
  case LoopKind::Bonds:
    c = GeometryColumns(loop, "_geom_bond", 2, "_geom_bond_distance");
    break;
  case LoopKind::Angles:
    c = GeometryColumns(loop, "_geom_angle", 3, "_geom_angle");
    break;
  case LoopKind::Torsions:
    c = GeometryColumns(loop, "_geom_torsion", 4, "_geom_torsion");
    break;
  case LoopKind::Contacts:
    c = GeometryColumns(loop, "_geom_contact", 2, "_geom_contact_distance");
    break;
  }
  // Atom and displacement rows carry no symmetry codes and take no letters; every other kind is a
  // geometry row.
  const bool geometry = kind != LoopKind::Atoms && kind != LoopKind::Aniso;
  for (int r = 0; r < rows; ++r) {
    LineBuilder b(loop, r, codes);
    if (!geometry) {
      // Hydrogen is judged by the label alone, so for example "Hg1" and "HO1" stay in Tables 2 and
      // 3.
      if (options.omitHydrogenXyz && IsHydrogenInXyz(loop.Value(r, label)))
        continue;
      // An atom line reads TAB label, then TAB x, y, z and Ueq, then TAB sof when that column was
      // taken.
      b.Val(label);
      for (int v : c.values)
        b.Tab().Val(v);
      out.push_back(b.Take());
      continue;
    }
    // Rows are dropped before any Sym call, so the codes of omitted or unpublished rows never get
    // letters.
    if (options.omitHydrogenGeometry && AnyHydrogen(loop, r, c.labels))
      continue;
    if (!PublishedRow(loop.Value(r, c.publFlag)))
      continue;
    // Every atom shows the letter of its own code, whichever program wrote the loop.
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
      if (i > 0)
        b.Text("-");
      // With labels C1 and C2 and codes "." and "2_655", the line is TAB "C1-C2" followed by that
      // code's letter, then TAB and the distance.
      b.Val(c.labels[i]).Sym(c.symmetry[i]);
    }
    b.Tab().Val(c.values[0]);
    out.push_back(b.Take());
  }
  return out;
}

static std::string OperationLine(std::size_t n, std::string_view op) {
  // One quote goes from each end, then the blanks around the operation.
  if (!op.empty() && op.front() == '\'')
    op.remove_prefix(1);
  if (!op.empty() && op.back() == '\'')
    op.remove_suffix(1);
  std::size_t a = op.find_first_not_of(" \t");
  std::size_t e = op.find_last_not_of(" \t");
  op = (a == std::string_view::npos) ? std::string_view() : op.substr(a, e - a + 1);
  // For n = 2 and "'-x, y+1/2, -z'" the line is TAB "(2) -x, y+1/2, -z".
  return fmt::format("\t({}) ", n) + std::string(op);
}

std::vector<std::string> ReadSymmetryOperations(const crystaldata::CifLoop &loop, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < loop.RowCount(); ++r)
    out.push_back(OperationLine(out.size() + 1, loop.Value(r, column)));
  return out;
}

static bool LooksLikeOperation(const std::string &line) {
  // A line counts as an operation at 5 to 50 characters when it is no comment and not the
  // cell-length tag, and it holds x, y or z in either case.
  if (line.size() < 5 || line.size() > 50 || line[0] == '#' || line == "_cell_length_a")
    return false;
  return line.find_first_of("xXyYzZ") != std::string::npos;
}

std::vector<std::string> ReadSymmetryOperations(const TokenizedCif &cif, int startRow) {
  std::vector<std::string> out;
  const int rowCount = static_cast<int>(cif.lines.size());
  // The r >= 0 test makes a start of -1 give no lines.
  for (int r = startRow; r >= 0 && r < rowCount; ++r) {
    const std::string &line = cif.lines[static_cast<std::size_t>(r)];
    // The row right after the tag is always taken; the list stops at the first later row that does
    // not look like an operation.
    if (r > startRow && !LooksLikeOperation(line))
      break;
    out.push_back(OperationLine(out.size() + 1, line));
  }
  return out;
}

static OutputRow Blank() {
  return {"", "\t"};
}
static OutputRow TextRow(std::string text) {
  return {"", std::move(text)};
}

// "TAB + line" for each line, each line losing its own leading TAB.
static std::string JoinedRow(const std::string *first, const std::string *second) {
  std::string row;
  for (const std::string *line : {first, second}) {
    if (!line)
      continue;
    row += '\t';
    // Each line's own leading TAB is skipped, so exactly one TAB stands before each part:
    // "\tC1-C2\t1.52" and "\tC2-C3\t1.40" become "\tC1-C2\t1.52\tC2-C3\t1.40".
    row.append(*line, (!line->empty() && (*line)[0] == '\t') ? 1 : 0);
  }
  return row;
}

void AppendTwoToARow(std::vector<OutputRow> &rows, const std::vector<std::string> &lines) {
  const std::size_t n = lines.size();
  // Five lines give rows (1,2), (3,4) and a lone (5); four give two rows, then a blank row; an
  // empty list gives only the blank row.
  for (std::size_t q = 0; q + 1 < n; q += 2)
    rows.push_back(TextRow(JoinedRow(&lines[q], &lines[q + 1])));
  if (n % 2 == 1)
    rows.push_back(TextRow(JoinedRow(&lines[n - 1], nullptr)));
  else
    rows.push_back(Blank());
}

static std::string Quoted(const std::string &fileName) {
  return "\"" + fileName + "\"";
}

// A geometry loop that lacks its value column (modulated-structure programs write only
// averages, minima and maxima) would list labels without numbers: it gives no table.
static void DropWithoutValues(const crystaldata::CifLoop *&loop, const char *valueTag,
                              const char *what, const char *loopName,
                              std::vector<std::string> *notes) {
  // The caller's loop pointer is cleared, so BuildTables treats the loop as absent; a loop that is
  // already missing gives no note.
  if (!loop || loop->Has(valueTag))
    return;
  if (notes)
    notes->push_back(
        fmt::format("No {} listed: the {} loop has no {} column.", what, loopName, valueTag));
  loop = nullptr;
}

static OutputRow TitleRow(std::string text) {
  OutputRow row = TextRow(std::move(text));
  row.namesFile = true;
  return row;
}

std::vector<OutputRow> BuildTables(const TokenizedCif &cif, const std::string &fileName,
                                   const PressletOptions &options, SymmetryCodeTable &codes,
                                   std::vector<std::string> *notes) {
  if (notes)
    notes->clear();
  // The grid starts with kTable1RowCount default rows: row 0 stays empty, row 1 holds the title
  // and row 2 its 80-character underline.
  std::vector<OutputRow> rows(kTable1RowCount);
  rows[1] = TitleRow("\tTable 1.  Crystal and Experimental Data for " + Quoted(fileName));
  rows[2].text = "\t" + std::string(80, '_');
  const auto values =
      crystaldata::ExtractCrystalData(crystaldata::ItemLines(cif.lines, cif.structure));
  const auto &items = crystaldata::CrystalDataItems();
  for (int k = 0; k < kItemCount; ++k) {
    OutputRow &row = rows[static_cast<std::size_t>(k + kTable1FirstRow)];
    row.text = std::string("\t") + items[static_cast<std::size_t>(k)].label + "\t" +
               values[static_cast<std::size_t>(k)];
    // Every Table 1 row is marked here; PressletSession then narrows the marks with its preset.
    row.use = kUse;
  }

  CifTableLoops s = FindTableLoops(cif);
  // These checks run before any loop is read, so a dropped loop takes no letters.
  DropWithoutValues(s.bonds, "_geom_bond_distance", "distances", "bond", notes);
  DropWithoutValues(s.angles, "_geom_angle", "angles", "angle", notes);
  DropWithoutValues(s.contacts, "_geom_contact_distance", "contacts", "contact", notes);
  DropWithoutValues(s.torsions, "_geom_torsion", "torsion angles", "torsion", notes);
  auto read = [&](const crystaldata::CifLoop *loop, LoopKind kind) {
    return ReadLoop(*loop, kind, options, codes);
  };
  auto append = [&](const std::vector<std::string> &lines) {
    for (const std::string &l : lines)
      rows.push_back(TextRow(l));
  };
  // A loop whose every row was left out (flagged "no", or hydrogen omitted) gives no table:
  // a heading over nothing would only mislead.
  auto readRows = [&](const crystaldata::CifLoop *loop, LoopKind kind) {
    return loop ? read(loop, kind) : std::vector<std::string>();
  };
  const std::string line60 = "\t" + std::string(60, '_');
  const std::string line70 = "\t" + std::string(70, '_');

  // Table 2 has two blank rows, a title split over two rows, an underline, the column names and a
  // second underline.
  if (auto lines = readRows(s.atoms, LoopKind::Atoms); !lines.empty()) {
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(
        TextRow("\tTable 2.  Atomic Coordinates and Equivalent Isotropic Thermal Parameters"));
    rows.push_back(TitleRow("\tfor " + Quoted(fileName)));
    rows.push_back(TextRow(line60));
    std::string heading = "\tatom\tX\tY\tZ\tUeq";
    if (options.occupancyColumn && s.atoms->Has("_atom_site_occupancy"))
      heading += "\tsof";
    rows.push_back(TextRow(heading));
    rows.push_back(TextRow(line60));
    append(lines);
  }
  if (auto lines = readRows(s.aniso, LoopKind::Aniso); !lines.empty()) {
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(TitleRow("\tTable 3.  Anisotropic Thermal Parameters for " + Quoted(fileName)));
    rows.push_back(TextRow(line60));
    rows.push_back(TextRow(options.TexsanCif() ? "\tatom\tU11\tU22\tU33\tU12\tU13\tU23"
                                               : "\tatom\tU11\tU22\tU33\tU23\tU13\tU12"));
    rows.push_back(TextRow(line60));
    append(lines);
  }
  // Letters go in order of first appearance: distances, angles, contacts, torsions.
  const auto distances = readRows(s.bonds, LoopKind::Bonds);
  const auto angles = readRows(s.angles, LoopKind::Angles);
  if (!distances.empty() || !angles.empty()) {
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(
        TitleRow("\tTable 4.  Interatomic Distances (A) and Angles (deg) for " + Quoted(fileName)));
    rows.push_back(TextRow(line70));
  }
  if (!distances.empty())
    AppendTwoToARow(rows, distances);
  if (!angles.empty()) {
    // The blank separator appears only between two lists.
    if (!distances.empty())
      rows.push_back(Blank());
    AppendTwoToARow(rows, angles);
  }
  if (auto lines = readRows(s.contacts, LoopKind::Contacts); !lines.empty()) {
    rows.push_back(Blank());
    // Contacts follow Table 4 after one blank row with their own caption, with no title row and no
    // underline.
    rows.push_back(TextRow("\tPossible Hydrogen or Aromatic-Aromatic Interactions"));
    AppendTwoToARow(rows, lines);
  }
  if (auto lines = readRows(s.torsions, LoopKind::Torsions); !lines.empty()) {
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(TitleRow("\tTable 5.  Torsion Angles (deg) for " + Quoted(fileName)));
    rows.push_back(TextRow(line70));
    AppendTwoToARow(rows, lines);
  }
  // The legend lists every code held in `codes`, in its order, not only those met in this build;
  // line n pairs letter n with its code.
  if (!codes.Empty()) {
    rows.push_back(Blank());
    const auto &list = codes.Codes();
    for (std::size_t n = 0; n < list.size(); ++n)
      rows.push_back(
          TextRow("\t(" + SymmetryLetter(static_cast<int>(n + 1)) + ") " + list[n] + ";  "));
  }
  if (s.symmetry || s.symmetryLineStart >= 0) {
    // FindTableLoops sets at most one of the two, so only one source of operations is read.
    auto ops = s.symmetry ? ReadSymmetryOperations(*s.symmetry, s.symmetryColumn)
                          : ReadSymmetryOperations(cif, s.symmetryLineStart);
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(TextRow("\tSymmetry Operations:"));
    append(ops);
  }
  // Blank spacer rows are marked too, so the saved lines keep the layout.
  for (std::size_t r = kTable1RowCount; r < rows.size(); ++r)
    rows[r].use = kUse;
  return rows;
}

} // namespace presslet
