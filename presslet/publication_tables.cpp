#include "presslet/publication_tables.h"

#include "crystaldata/crystal_data_items.h"

#include <string_view>

namespace presslet {

using crystaldata::kItemCount;

static bool StartsWithAny(const std::string &label, std::initializer_list<const char *> prefixes) {
  for (const char *p : prefixes)
    if (label.compare(0, 2, p) == 0)
      return true;
  return false;
}

bool IsHydrogenInXyz(const std::string &label) {
  return !label.empty() && label[0] == 'H' &&
         !StartsWithAny(label, {"He", "Hg", "Hf", "Ho", "HE", "HG", "HF", "HO"});
}

bool IsHydrogenInGeometry(const std::string &label) {
  return !label.empty() && label[0] == 'H' && !StartsWithAny(label, {"He", "Hg", "Hf", "Ho"});
}

TokenizedCif Tokenize(const std::vector<std::string> &lines) {
  TokenizedCif cif;
  cif.lines = lines;
  cif.tokens.reserve(lines.size());
  for (const std::string &l : lines)
    cif.tokens.push_back(DecodeLine(l));
  return cif;
}

LoopStartRows FindLoopStarts(const TokenizedCif &cif) {
  LoopStartRows s;
  int newerSymmetry = -1;
  for (int r = 0; r < static_cast<int>(cif.tokens.size()); ++r) {
    const std::string &t = cif.tokens[static_cast<std::size_t>(r)].Token(1);
    if (t.size() < 2 || t[0] != '_')
      continue;
    if (t == "_symmetry_equiv_pos_as_xyz")
      s.symmetry = r + 1;
    else if (t == "_space_group_symop_operation_xyz")
      newerSymmetry = r + 1;
    else if (t == "_atom_site_label")
      s.labelHeader = r;
    else if (t == "_atom_site_occupancy") {
      s.occupancyHeader = r;
      s.atoms = r + 1;
    } else if (t == "_atom_site_thermal_displace_type" || t == "_atom_site_calc_flag" ||
               t == "_atom_site_calc_attached_atom" || t == "_atom_site_refinement_flags" ||
               t == "_atom_site_disorder_group")
      s.atoms = r + 1;
    // Both header orders end their loop with one of these; the later one wins.
    else if (t == "_atom_site_aniso_U_12" || t == "_atom_site_aniso_U_23")
      s.aniso = r + 1;
    else if (t == "_geom_bond_publ_flag")
      s.bonds = r + 1;
    else if (t == "_geom_angle_publ_flag")
      s.angles = r + 1;
    else if (t == "_geom_torsion_publ_flag")
      s.torsions = r + 1;
    else if (t == "_geom_contact_publ_flag")
      s.contacts = r + 1;
  }
  // Current SHELXL names the operations only by the newer tag.
  if (s.symmetry < 0)
    s.symmetry = newerSymmetry;
  return s;
}

namespace {

constexpr std::size_t kMaxLineLength = 80;

class LineBuilder {
public:
  LineBuilder(const CifLineTokens &tokens, SymmetryCodeTable &codes)
      : tokens_(tokens), codes_(codes) {}
  LineBuilder &Tab() {
    line_ += '\t';
    return *this;
  }
  LineBuilder &Text(std::string_view s) {
    line_ += s;
    return *this;
  }
  LineBuilder &Tok(int n) { return Text(tokens_.Token(n)); }
  // The letter of the code in token n, unless it names the identity or nothing.
  LineBuilder &Sym(int n) {
    const std::string &code = tokens_.Token(n);
    if (!code.empty() && code != "1_555" && code != ".")
      line_ += codes_.Check(code);
    return *this;
  }
  std::string Take() {
    if (line_.size() > kMaxLineLength)
      line_.resize(kMaxLineLength);
    return std::move(line_);
  }

private:
  const CifLineTokens &tokens_;
  SymmetryCodeTable &codes_;
  std::string line_;
};

bool AnyHydrogen(const CifLineTokens &t, int labels) {
  for (int i = 1; i <= labels; ++i)
    if (IsHydrogenInGeometry(t.Token(i)))
      return true;
  return false;
}

} // namespace

std::vector<std::string> ReadLoop(const TokenizedCif &cif, const LoopStartRows &starts,
                                  int startRow, LoopKind kind, const PressletOptions &options,
                                  SymmetryCodeTable &codes) {
  std::vector<std::string> out;
  const int rowCount = static_cast<int>(cif.tokens.size());
  if (startRow < 0 || startRow >= rowCount)
    return out;
  const int width = cif.tokens[static_cast<std::size_t>(startRow)].Count();
  if (width == 0)
    return out;
  const bool sof =
      options.occupancyColumn && starts.labelHeader >= 0 && starts.occupancyHeader >= 0;
  const int sofToken = starts.occupancyHeader - starts.labelHeader + 1;
  const bool texsan = options.TexsanCif();
  for (int r = startRow; r < rowCount && cif.tokens[static_cast<std::size_t>(r)].Count() == width;
       ++r) {
    const CifLineTokens &t = cif.tokens[static_cast<std::size_t>(r)];
    LineBuilder b(t, codes);
    b.Tab();
    switch (kind) {
    case LoopKind::Atoms:
      if (options.omitHydrogenXyz && IsHydrogenInXyz(t.Token(1)))
        continue;
      b.Tok(1).Tab().Tok(3).Tab().Tok(4).Tab().Tok(5).Tab().Tok(6);
      if (sof)
        b.Tab().Tok(sofToken);
      break;
    case LoopKind::Aniso:
      if (options.omitHydrogenXyz && IsHydrogenInXyz(t.Token(1)))
        continue;
      b.Tok(1);
      for (int i = 2; i <= 7; ++i)
        b.Tab().Tok(i);
      break;
    case LoopKind::Bonds:
      if (options.omitHydrogenGeometry && AnyHydrogen(t, 2))
        continue;
      if (texsan)
        b.Tok(1).Sym(4).Text("-").Tok(2).Sym(5).Tab().Tok(3);
      else
        b.Tok(1).Text("-").Tok(2).Sym(4).Tab().Tok(3);
      break;
    case LoopKind::Angles:
      if (options.omitHydrogenGeometry && AnyHydrogen(t, 3))
        continue;
      if (texsan)
        b.Tok(1).Sym(5).Text("-").Tok(2).Sym(6).Text("-").Tok(3).Sym(7).Tab().Tok(4);
      else
        b.Tok(1).Sym(5).Text("-").Tok(2).Text("-").Tok(3).Sym(6).Tab().Tok(4);
      break;
    case LoopKind::Torsions:
      if (options.omitHydrogenGeometry && AnyHydrogen(t, 4))
        continue;
      b.Tok(1).Sym(6).Text("-").Tok(2).Sym(7).Text("-").Tok(3).Sym(8).Text("-").Tok(4).Sym(9);
      b.Tab().Tok(5);
      break;
    case LoopKind::Contacts:
      if (options.omitHydrogenGeometry && AnyHydrogen(t, 2))
        continue;
      if (options.TexsanContacts())
        b.Tok(1).Sym(4).Text("-").Tok(2).Sym(5).Tab().Tok(3);
      else
        b.Tok(1).Text("-").Tok(2).Sym(4).Tab().Tok(3);
      break;
    }
    out.push_back(b.Take());
  }
  return out;
}

static bool LooksLikeOperation(const std::string &line) {
  if (line.size() < 5 || line.size() > 50 || line[0] == '#' || line == "_cell_length_a")
    return false;
  return line.find_first_of("xXyYzZ") != std::string::npos;
}

std::vector<std::string> ReadSymmetryOperations(const TokenizedCif &cif, int startRow) {
  std::vector<std::string> out;
  const int rowCount = static_cast<int>(cif.lines.size());
  for (int r = startRow; r >= 0 && r < rowCount; ++r) {
    const std::string &line = cif.lines[static_cast<std::size_t>(r)];
    if (r > startRow && !LooksLikeOperation(line))
      break;
    std::string_view op(line);
    if (!op.empty() && op.front() == '\'')
      op.remove_prefix(1);
    if (!op.empty() && op.back() == '\'')
      op.remove_suffix(1);
    std::size_t a = op.find_first_not_of(" \t");
    std::size_t e = op.find_last_not_of(" \t");
    op = (a == std::string_view::npos) ? std::string_view() : op.substr(a, e - a + 1);
    out.push_back("\t(" + std::to_string(out.size() + 1) + ") " + std::string(op));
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
    row.append(*line, (!line->empty() && (*line)[0] == '\t') ? 1 : 0);
  }
  return row;
}

void AppendTwoToARow(std::vector<OutputRow> &rows, const std::vector<std::string> &lines) {
  const std::size_t n = lines.size();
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

std::vector<OutputRow> BuildTables(const TokenizedCif &cif, const std::string &fileName,
                                   const PressletOptions &options, SymmetryCodeTable &codes) {
  std::vector<OutputRow> rows(kTable1RowCount);
  rows[1].text = "\tTable 1.  Crystal and Experimental Data for " + Quoted(fileName);
  rows[2].text = "\t" + std::string(80, '_');
  const auto values = crystaldata::ExtractCrystalData(cif.lines);
  const auto &items = crystaldata::CrystalDataItems();
  for (int k = 0; k < kItemCount; ++k) {
    OutputRow &row = rows[static_cast<std::size_t>(k + kTable1FirstRow)];
    row.text = std::string("\t") + items[static_cast<std::size_t>(k)].label + "\t" +
               values[static_cast<std::size_t>(k)];
    row.use = kUse;
  }

  const LoopStartRows s = FindLoopStarts(cif);
  auto read = [&](int start, LoopKind kind) {
    return ReadLoop(cif, s, start, kind, options, codes);
  };
  auto append = [&](const std::vector<std::string> &lines) {
    for (const std::string &l : lines)
      rows.push_back(TextRow(l));
  };
  const std::string line60 = "\t" + std::string(60, '_');
  const std::string line70 = "\t" + std::string(70, '_');

  if (s.atoms >= 0) {
    auto lines = read(s.atoms, LoopKind::Atoms);
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(
        TextRow("\tTable 2.  Atomic Coordinates and Equivalent Isotropic Thermal Parameters"));
    rows.push_back(TextRow("\tfor " + Quoted(fileName)));
    rows.push_back(TextRow(line60));
    std::string heading = "\tatom\tX\tY\tZ\tUeq";
    if (options.occupancyColumn && s.labelHeader >= 0 && s.occupancyHeader >= 0)
      heading += "\tsof";
    rows.push_back(TextRow(heading));
    rows.push_back(TextRow(line60));
    append(lines);
  }
  if (s.aniso >= 0) {
    auto lines = read(s.aniso, LoopKind::Aniso);
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(TextRow("\tTable 3.  Anisotropic Thermal Parameters for " + Quoted(fileName)));
    rows.push_back(TextRow(line60));
    rows.push_back(TextRow(options.TexsanCif() ? "\tatom\tU11\tU22\tU33\tU12\tU13\tU23"
                                               : "\tatom\tU11\tU22\tU33\tU23\tU13\tU12"));
    rows.push_back(TextRow(line60));
    append(lines);
  }
  if (s.bonds >= 0) {
    auto lines = read(s.bonds, LoopKind::Bonds);
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(
        TextRow("\tTable 4.  Interatomic Distances (A) and Angles (deg) for " + Quoted(fileName)));
    rows.push_back(TextRow(line70));
    AppendTwoToARow(rows, lines);
  }
  if (s.angles >= 0) {
    auto lines = read(s.angles, LoopKind::Angles);
    rows.push_back(Blank());
    AppendTwoToARow(rows, lines);
  }
  if (s.contacts >= 0) {
    auto lines = read(s.contacts, LoopKind::Contacts);
    rows.push_back(Blank());
    rows.push_back(TextRow("\tPossible Hydrogen or Aromatic-Aromatic Interactions"));
    AppendTwoToARow(rows, lines);
  }
  if (s.torsions >= 0) {
    auto lines = read(s.torsions, LoopKind::Torsions);
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(TextRow("\tTable 5.  Torsion Angles (deg) for " + Quoted(fileName)));
    rows.push_back(TextRow(line70));
    AppendTwoToARow(rows, lines);
  }
  if (!codes.Empty()) {
    rows.push_back(Blank());
    const auto &list = codes.Codes();
    for (std::size_t n = 0; n < list.size(); ++n)
      rows.push_back(
          TextRow("\t(" + SymmetryLetter(static_cast<int>(n + 1)) + ") " + list[n] + ";  "));
  }
  if (s.symmetry >= 0) {
    auto ops = ReadSymmetryOperations(cif, s.symmetry);
    rows.push_back(Blank());
    rows.push_back(Blank());
    rows.push_back(TextRow("\tSymmetry Operations:"));
    append(ops);
  }
  for (std::size_t r = kTable1RowCount; r < rows.size(); ++r)
    rows[r].use = kUse;
  return rows;
}

} // namespace presslet
