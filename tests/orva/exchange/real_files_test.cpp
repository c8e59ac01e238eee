// Imports of real files: every CIF against gemmi's reading of its atom-site loop, before and
// after a save and reopen; every coordinate file against its own atom count.
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/coordinate_exports.h"
#include "orva/exchange/import_readers.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/formula.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/space_groups.h"
#include "orva/view/expansion.h"
#include "orva/view/packing.h"
#include "orva/view/unit_cell.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gemmi/cif.hpp>
#include <gemmi/elem.hpp>
#include <gemmi/numb.hpp>
#include <gemmi/symmetry.hpp>
#include <gemmi/unitcell.hpp>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

using namespace orva;
namespace fs = std::filesystem;
namespace cif = gemmi::cif;

namespace {

// Copies the program data into prog and returns a model before any file is opened, with StartupDir
// set and arrays sized by the default limits.
Workspace Start(const fs::path &prog) {
  testsupport::CopyProgramData(prog);
  Workspace ws;
  ws.Paths.StartupDir = prog;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  return ws;
}

// Collects the regular files in dir whose lower-cased extension, dot included, is one of exts. The
// list is sorted so files are visited and reported in a fixed order.
std::vector<fs::path> Files(const fs::path &dir, std::initializer_list<const char *> exts) {
  std::vector<fs::path> files;
  for (const auto &e : fs::directory_iterator(dir)) {
    std::string ext = common::LowerAscii(e.path().extension().string());
    if (e.is_regular_file() && std::find(exts.begin(), exts.end(), ext) != exts.end())
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace

namespace {

// The leading letters of a type symbol ("O2-" gives "O"), upper-cased.
std::string TypeElement(const std::string &type) {
  std::string e;
  for (char c : type) {
    // Stops at the first non-letter or after two letters: "Fe3+" gives "FE", "Cl" gives "CL",
    // "O2-" gives "O".
    if (!std::isalpha(static_cast<unsigned char>(c)) || e.size() == 2)
      break;
    e += c;
  }
  return common::UpperAscii(e);
}

// CIF null values, "?" and ".", give the fallback; any other value is read by gemmi's CIF number
// rules.
double Number(const std::string &v, double otherwise) {
  if (cif::is_null(v))
    return otherwise;
  return cif::as_number(v);
}

} // namespace

// Each .pdb, .xyz or .abc file is copied to a temporary folder and imported into a fresh model.
// The expected atom count comes from the file itself, by one of three rules chosen by extension
// and first line.
TEST(ExchangeRealFiles, EveryCoordinateFileImportsItsAtoms) {
  const fs::path dir = testsupport::RealFilesDir("ORVA_COORD_FIXTURES",
                                                 fs::path(SUITE_SHARED_DIR) / "fixtures/coords");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real coordinate files (set ORVA_COORD_FIXTURES)";
  auto files = Files(dir, {".pdb", ".xyz", ".abc"});
  if (files.empty())
    GTEST_SKIP() << "no .pdb, .xyz or .abc files in " << dir;
  for (const fs::path &original : files) {
    SCOPED_TRACE(original.filename().string());
    testsupport::TempDir prog, work;
    fs::path file = work / original.filename().string();
    fs::copy_file(original, file);
    Workspace start = Start(prog.path());
    auto lines = common::ReadLines(file);
    ImportReport report;
    std::string ext = common::LowerAscii(file.extension().string());
    size_t expected = 0;
    Workspace ws;
    if (ext == ".pdb") {
      for (const auto &l : lines) {
        // Counting stops at the first TER record.
        if (l.substr(0, 3) == "TER")
          break;
        // Record names fill columns 1 to 6, so "ATOM" is matched with its two trailing blanks.
        expected += l.substr(0, 6) == "ATOM  " || l.substr(0, 6) == "HETATM";
      }
      ws = ImportStructure(start, ImportFormat::Pdb, file, report);
      // Imported atoms plus dropped rows must add up to the counted records.
      EXPECT_EQ(static_cast<size_t>(ws.AsymAtomCount + ws.AsymHCount) + report.DroppedLabels.size(),
                expected);
    } else if (!lines.empty() && ImportFieldStarts(common::TrimControl(lines[0])).size() >= 6) {
      ws = ImportStructure(start, ImportFormat::Xyz, file, report);
      expected = lines.size() - 1;
      EXPECT_EQ(static_cast<size_t>(ws.AsymAtomCount + ws.AsymHCount) + report.DroppedLabels.size(),
                expected);
    } else {
      // The common layout: an atom count, a comment, then element and X Y Z in angstrom.
      ws = ImportStructure(start, ImportFormat::Cartesian, file, report);
      int count = 0;
      // The count is checked only when the first line is a whole number; the pseudo-cell mode is
      // expected regardless.
      if (!lines.empty() && common::TryParseInt(common::TrimControl(lines[0]), count)) {
        EXPECT_EQ(ws.AsymAtomCount + ws.AsymHCount, count);
      }
      EXPECT_TRUE(ws.CartesianMode);
    }
    // Every file must give at least one atom.
    EXPECT_GT(ws.AsymAtomCount + ws.AsymHCount, 0);
  }
}

namespace {

// A symmetry operation as fractions: rotation rows and a translation reduced to [0, 1).
struct Op {
  // Rotation stored row by row: the entry for row i and column j is r[i*3 + j].
  std::array<int, 9> r{};
  // Translation per row, reduced wherever an Op is built.
  std::array<double, 3> t{};
};

// Brings a value into [0, 1) by subtracting its floor: −0.25 gives 0.75 and 1.5 gives 0.5.
// Anything within 1e-6 below 1 becomes 0, so 0.9999999 and 0 read as the same translation.
double Reduced(double v) {
  v -= std::floor(v);
  return v > 1 - 1e-6 ? 0 : v;
}

bool SameOp(const Op &a, const Op &b) {
  if (a.r != b.r)
    return false;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(Reduced(a.t[k] - b.t[k])) > 1e-4 &&
        std::fabs(Reduced(a.t[k] - b.t[k]) - 1) > 1e-4)
      return false;
  return true;
}

// One SYMM line: "-X, 0.5+Y, 0.5-Z", "+Y-X,-X,+Z", "X+1/2,...".
std::optional<Op> ParseSymm(const std::string &text) {
  // The text is split at commas into upper-cased parts without blanks, and exactly three are
  // required. Each part is read as terms: a run of signs, an optional number with optional
  // denominator and "*", then X, Y or Z adding to the rotation, or the number alone adding to the
  // translation. So "0.5+Y" gives translation 0.5 and rotation entry 1 in the Y column.
  Op op;
  std::vector<std::string> parts(1);
  for (char ch : text)
    if (ch == ',')
      parts.emplace_back();
    else if (ch != ' ')
      parts.back() += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (parts.size() != 3)
    return std::nullopt;
  for (int row = 0; row < 3; ++row) {
    const std::string &p = parts[static_cast<size_t>(row)];
    size_t i = 0;
    while (i < p.size()) {
      double sign = 1;
      // Several signs multiply, so "+-X" counts as −X.
      while (i < p.size() && (p[i] == '+' || p[i] == '-'))
        sign *= p[i++] == '-' ? -1 : 1;
      double number = 1;
      bool hasNumber = false;
      size_t start = i;
      while (i < p.size() && (std::isdigit(static_cast<unsigned char>(p[i])) || p[i] == '.'))
        ++i;
      if (i > start) {
        hasNumber = true;
        number = common::ParseDouble(p.substr(start, i - start));
        if (i < p.size() && p[i] == '/') {
          size_t d = ++i;
          while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])))
            ++i;
          number /= common::ParseDouble(p.substr(d, i - d));
        }
        if (i < p.size() && p[i] == '*')
          ++i;
      }
      if (i < p.size() && (p[i] == 'X' || p[i] == 'Y' || p[i] == 'Z')) {
        // The letter's distance from 'X' selects the column: Y is column 1, Z column 2.
        op.r[static_cast<size_t>(row * 3 + (p[i] - 'X'))] += static_cast<int>(sign * number);
        ++i;
      } else if (hasNumber) {
        op.t[static_cast<size_t>(row)] += sign * number;
      } else {
        // A term with neither a number nor an axis letter makes the line unreadable.
        return std::nullopt;
      }
    }
  }
  return op;
}

// Every operation the file's LATT and SYMM lines give.
std::vector<Op> FileOperations(const Workspace &ws) {
  // Starts from the identity and adds each readable SYMM line. LATT, starting at 1, sets the
  // centring vectors by its absolute value, and a positive LATT also adds inversion. Every
  // combination of inversion, base operator and centring vector is returned. With LATT 1 and one
  // SYMM line there are 2 × 2 × 1 = 4 operations.
  std::vector<Op> base{Op{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {}}};
  int latt = 1;
  for (int m = 0; m < ws.Doc.HeaderCount; ++m) {
    const std::string &h = ws.Doc.HeaderLines[static_cast<size_t>(m)];
    const std::string key = common::UpperAscii(h.substr(0, 4));
    if (key == "SYMM") {
      if (auto op = ParseSymm(h.substr(4)))
        base.push_back(*op);
    } else if (key == "LATT") {
      common::TryParseInt(common::TrimControl(h.substr(4)), latt);
    }
  }
  std::vector<std::array<double, 3>> centring{{0, 0, 0}};
  // Centring vectors by |LATT|: 2 adds (½,½,½), 3 two vectors in thirds, 4 the three face centres,
  // and 5, 6 and 7 one face centre each; any other value adds none.
  switch (std::abs(latt)) {
  case 2:
    centring.push_back({0.5, 0.5, 0.5});
    break;
  case 3:
    centring.push_back({2. / 3, 1. / 3, 1. / 3}), centring.push_back({1. / 3, 2. / 3, 2. / 3});
    break;
  case 4:
    centring.push_back({0, 0.5, 0.5}), centring.push_back({0.5, 0, 0.5}),
        centring.push_back({0.5, 0.5, 0});
    break;
  case 5:
    centring.push_back({0, 0.5, 0.5});
    break;
  case 6:
    centring.push_back({0.5, 0, 0.5});
    break;
  case 7:
    centring.push_back({0.5, 0.5, 0});
    break;
  default:
    break;
  }
  std::vector<Op> all;
  // Inversion negates rotation and translation before the centring vector is added and the sum
  // reduced.
  for (int inv : latt > 0 ? std::vector<int>{1, -1} : std::vector<int>{1})
    for (const Op &b : base)
      for (const auto &c : centring) {
        Op o = b;
        for (auto &v : o.r)
          v *= inv;
        for (int k = 0; k < 3; ++k)
          o.t[static_cast<size_t>(k)] =
              Reduced(inv * b.t[static_cast<size_t>(k)] + c[static_cast<size_t>(k)]);
        all.push_back(o);
      }
  return all;
}

// Turns a panel entry's operators into Op, scaling each translation by the entry's TranslationUnit
// before reducing it.
std::vector<Op> EntryOperations(const SpaceGroupEntry &e) {
  std::vector<Op> out;
  for (const auto &s : e.Operators) {
    Op o;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j)
        o.r[static_cast<size_t>(i * 3 + j)] = s.R[i][j];
      o.t[static_cast<size_t>(i)] = Reduced(s.T[i] * e.TranslationUnit);
    }
    out.push_back(o);
  }
  return out;
}

// Each operation of a must be found in b, and each of b in a. Duplicates do not count, so equal
// sets may differ in size.
bool SameSet(const std::vector<Op> &a, const std::vector<Op> &b) {
  auto within = [](const std::vector<Op> &x, const std::vector<Op> &y) {
    for (const Op &o : x)
      if (std::none_of(y.begin(), y.end(), [&](const Op &p) { return SameOp(o, p); }))
        return false;
    return true;
  };
  return within(a, b) && within(b, a);
}

// The group and setting of the space-group panel whose operators are the file's.
std::optional<std::pair<int, int>> MatchingEntry(const Workspace &ws) {
  // Groups 1 to 65 are searched in the built-in tables by setting. Groups 66 to 230 are looked up
  // in spcg.inf under StartupDir, setting after setting, until a lookup is not Found. The first
  // entry with the file's operators wins. For the looked-up groups the operator count must also
  // match.
  const std::vector<Op> file = FileOperations(ws);
  for (int g = 1; g <= 65; ++g)
    for (int s = 1; s <= BuiltInSettingCount(g); ++s)
      if (auto e = BuiltInEntry(g, s); e && SameSet(EntryOperations(*e), file))
        return std::pair{g, s};
  for (int g = 66; g <= 230; ++g)
    for (int s = 1;; ++s) {
      SpcgLookup l = LookUpSpcgFile(ws.Paths.StartupDir / "spcg.inf", g, s);
      if (l.Status != SpcgStatus::Found)
        break;
      if (l.Entry.Operators.size() == file.size() && SameSet(EntryOperations(l.Entry), file))
        return std::pair{g, s};
    }
  return std::nullopt;
}

// The free variables an instruction line refers to (SUMP, DFIX/DANG/CHIV targets, PART, AFIX,
// HFIX), read on their own terms.
std::vector<int> ReferredFreeVariables(const std::string &line) {
  // Comments after "!" are cut before the line is split into words.
  std::vector<std::string> items;
  {
    std::string s = line.substr(0, line.find('!'));
    std::istringstream in(s);
    for (std::string w; in >> w;)
      items.push_back(w);
  }
  std::vector<int> out;
  // A line that starts with a blank yields nothing.
  if (items.empty() || line[0] == ' ')
    return out;
  const std::string key = common::UpperAscii(items[0].substr(0, 4));
  // A coded value names free variable |v|/10 truncated when |v| is 15 or more: 21 gives 2, −31.5
  // gives 3, 11 gives none.
  auto coded = [&](size_t k) {
    double v = 0;
    if (k < items.size() && common::TryParseDouble(items[k], v) && std::fabs(v) >= 15)
      out.push_back(static_cast<int>(std::fabs(v) / 10));
  };
  if (key == "SUMP") {
    // SUMP names a free variable at every second item from index 4, after its two leading numbers
    // and first factor.
    for (size_t k = 4; k < items.size(); k += 2) {
      int m = 0;
      if (common::TryParseInt(items[k], m))
        out.push_back(m);
    }
  } else if (key == "DFIX" || key == "DANG" || key == "CHIV") {
    coded(1);
  } else if (key == "PART" || key == "HFIX") {
    coded(2);
  } else if (key == "AFIX") {
    // The third and fourth AFIX arguments are both checked.
    coded(3), coded(4);
  }
  return out;
}

// Writes array_max.inf with one line per limit in the order ExpMax, AtmMax, ElemMax, SymMax,
// ConMax, CmdMax, FrgMax. Each line is "limit" and 70 blanks before the number.
void WriteLimits(const fs::path &prog, const ArrayLimits &l) {
  const int values[7] = {l.ExpMax, l.AtmMax, l.ElemMax, l.SymMax, l.ConMax, l.CmdMax, l.FrgMax};
  std::vector<std::string> lines;
  for (int v : values)
    lines.push_back("limit" + std::string(70, ' ') + std::to_string(v));
  common::WriteLines(prog / "array_max.inf", lines);
}

} // namespace

namespace {

// One row of a CIF's atom-site loop as gemmi reads it.
struct SiteRow {
  std::string label, type;
  // Occupancy and site order default to 1 when the CIF gives none.
  double x = 0, y = 0, z = 0, occ = 1, order = 1;
  bool orderGiven = false; // the CIF's site symmetry order; else gemmi's count from the operators
  int line = 0;
};

// What gemmi reads of the first block with an atom site: cell, rows, operators.
struct CifReference {
  std::string unread; // why gemmi could not read it; empty when it could
  // True once the block has label and fractional-coordinate columns.
  bool atomSite = false;
  // a, b, c, alpha, beta, gamma in order; NaN where the tag is missing.
  double cell[6] = {};
  // The loop's rows in file order.
  std::vector<SiteRow> rows;
  // The CIF's symmetry operations, identity alone when none are given.
  std::vector<Op> ops;
};

// gemmi keeps rotation and translation as integers scaled by Op::DEN; dividing restores the
// fractions, and the translation is reduced like the others.
Op FromGemmi(const gemmi::Op &g) {
  Op o;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      o.r[static_cast<size_t>(i * 3 + j)] =
          g.rot[static_cast<size_t>(i)][static_cast<size_t>(j)] / gemmi::Op::DEN;
    o.t[static_cast<size_t>(i)] =
        Reduced(static_cast<double>(g.tran[static_cast<size_t>(i)]) / gemmi::Op::DEN);
  }
  return o;
}

// An H-M symbol in the old notation "P2(1)/c" as gemmi reads it, "P21/c".
std::string NoParentheses(const std::string &value) {
  std::string out;
  // as_string removes CIF quoting before the parentheses are dropped.
  for (char c : cif::as_string(value))
    if (c != '(' && c != ')')
      out += c;
  return out;
}

CifReference ReadReference(const fs::path &file) {
  // Reads the first block with a non-empty _atom_site_label. Tags with a "?" prefix are optional
  // in gemmi's find, so a block lacking label or a fractional coordinate yields atomSite false and
  // no rows. Any exception from gemmi resets the reference and keeps its message in unread.
  CifReference ref;
  try {
    cif::Document doc = cif::read_file(file.string());
    cif::Block *block = nullptr;
    for (cif::Block &b : doc.blocks)
      if (!block && b.find_values("_atom_site_label").length() > 0)
        block = &b;
    if (!block)
      return ref;
    cif::Table table =
        block->find("_atom_site_", {"label", "fract_x", "fract_y", "fract_z", "?occupancy",
                                    "?site_symmetry_order", "?type_symbol"});
    if (!table.ok())
      return ref;
    ref.atomSite = true;
    const char *cellTags[6] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                               "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    for (int i = 0; i < 6; ++i) {
      const std::string *v = block->find_value(cellTags[i]);
      ref.cell[i] = v ? cif::as_number(*v) : NAN;
    }
    // Occupancy falls back to 1 when absent or null. The site order counts as given only when
    // present and not null. The type symbol is empty when absent.
    for (auto row : table) {
      SiteRow r;
      r.label = cif::as_string(row[0]);
      r.x = cif::as_number(row[1]), r.y = cif::as_number(row[2]), r.z = cif::as_number(row[3]);
      r.occ = row.has(4) ? Number(row[4], 1) : 1;
      r.orderGiven = row.has(5) && !cif::is_null(row[5]);
      r.order = r.orderGiven ? cif::as_number(row[5]) : 1;
      r.type = row.has(6) && !cif::is_null(row[6]) ? cif::as_string(row[6]) : "";
      ref.rows.push_back(r);
    }
    // The operators: the operator list, else the Hall symbol, else the Hermann-Mauguin one.
    for (const char *tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"}) {
      // The first tag that gives operators wins.
      if (!ref.ops.empty())
        break;
      for (const std::string &t : block->find_values(tag))
        ref.ops.push_back(FromGemmi(gemmi::parse_triplet(cif::as_string(t))));
    }
    for (const char *tag : {"_space_group_name_Hall", "_symmetry_space_group_name_Hall"})
      if (const std::string *v = block->find_value(tag); v && ref.ops.empty() && !cif::is_null(*v))
        try {
          for (const gemmi::Op &g : gemmi::symops_from_hall(cif::as_string(*v).c_str()))
            ref.ops.push_back(FromGemmi(g));
        } catch (const std::exception &) {
          ref.ops.clear(); // not a Hall symbol: the next item tells
        }
    for (const char *tag : {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"})
      if (const std::string *v = block->find_value(tag); v && ref.ops.empty() && !cif::is_null(*v))
        if (const gemmi::SpaceGroup *sg = gemmi::find_spacegroup_by_name(NoParentheses(*v)))
          for (const gemmi::Op &g : sg->operations())
            ref.ops.push_back(FromGemmi(g));
    if (ref.ops.empty()) // none given: the atoms as they stand, P1
      ref.ops.push_back(Op{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {}});
    // Without the CIF's order, the operators that map the site onto itself within 0.01 A.
    gemmi::UnitCell cell(ref.cell[0], ref.cell[1], ref.cell[2], ref.cell[3], ref.cell[4],
                         ref.cell[5]);
    // Every operation except the identity becomes an image of the cell. is_special_position counts
    // the images that map a site within 0.01 Å of itself, so a site on an inversion centre of P-1
    // gets order 1 + 1 = 2.
    for (const Op &o : ref.ops) {
      const Op identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {}};
      if (SameOp(o, identity))
        continue;
      gemmi::Transform image;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
          image.mat.a[i][j] = o.r[static_cast<size_t>(i * 3 + j)];
        image.vec.at(i) = o.t[static_cast<size_t>(i)];
      }
      cell.images.emplace_back(image);
    }
    for (SiteRow &r : ref.rows)
      if (!r.orderGiven)
        r.order = 1 + cell.is_special_position(gemmi::Fractional(r.x, r.y, r.z), 0.01);
  } catch (const std::exception &e) {
    // Whatever gemmi read before the error is discarded; only the reason stays.
    ref = CifReference{};
    ref.unread = e.what();
  }
  return ref;
}

// The element of a row as gemmi knows it: the type symbol, else the label's key.
gemmi::El RowElement(const SiteRow &r) {
  // The type symbol decides when given, otherwise the label's element key; gemmi returns El::X for
  // no known element.
  const std::string key = r.type.empty() ? LabelElementKey(r.label) : TypeElement(r.type);
  return gemmi::find_element(key.c_str());
}

// Why the rules refuse this CIF, or "" when they accept it.
std::string ExpectedRefusal(const CifReference &ref, const ArrayLimits &limits) {
  // Applies the rules row by row in loop order, and the first rule that fails names the reason.
  // Rows of no known element are skipped before any row rule, since they are dropped rather than
  // refused. Labels clash when their first four characters agree after upper-casing: "C12A" and
  // "c12a" clash, "C12A" and "C12B" do not.
  if (!ref.atomSite)
    return "no atom-site loop with label and fractional coordinates";
  for (double v : ref.cell)
    if (std::isnan(v))
      return "a cell item is missing";
  int nonH = 0, h = 0;
  std::map<std::string, std::string> written;
  for (const SiteRow &r : ref.rows) {
    const gemmi::El el = RowElement(r);
    if (el == gemmi::El::X)
      continue; // dropped and listed
    ++(el == gemmi::El::H ? h : nonH);
    if (r.occ < 0 || r.occ > 1)
      return r.label + ": occupancy outside [0, 1]";
    if (std::fabs(r.x) >= 5 || std::fabs(r.y) >= 5 || std::fabs(r.z) >= 5)
      return r.label + ": a fractional coordinate of 5 or more";
    if (r.label.find_first_of(" \t") != std::string::npos)
      return r.label + ": a blank in the label";
    if (r.label.find_first_of("!=") != std::string::npos)
      return r.label + ": a comment or continuation mark in the label";
    if (IsInstructionKeyword(r.label))
      return r.label + ": an instruction's keyword as the label";
    // Orders must be whole numbers from 1 to 192, so 2.5 or 0 is refused.
    if (r.order != std::floor(r.order) || r.order < 1 || r.order > 192)
      return r.label + ": a site symmetry order that is no whole number from 1 to 192";
    auto [it, added] = written.insert({common::UpperAscii(r.label.substr(0, 4)), r.label});
    if (!added)
      return r.label + " and " + it->second + " agree in four characters";
  }
  // The capacity is the smaller of AtmMax and ExpMax, applied to non-H and H counts separately.
  const int capacity = std::min(limits.AtmMax, limits.ExpMax);
  if (nonH > capacity || h > capacity)
    return "more atoms than the limit";
  return "";
}

} // namespace

// Every CIF: imported after another structure was open, it gives gemmi's cell, labels,
// elements, coordinates and occupancies, and after a save and reopen the same again with the
// CIF's operators in LATT and SYMM; or it is refused for a reason the import's rules name,
// with the open model kept.
TEST(RealFiles, CifImportRoundTrip) {
  const fs::path dir =
      testsupport::RealFilesDir("ORVA_CIF_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures/cif");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real CIFs (set ORVA_CIF_FIXTURES)";
  auto files = Files(dir, {".cif"});
  if (files.empty())
    GTEST_SKIP() << "no .cif files in " << dir;
  // judged counts the files imported and compared; files refused or failing are not counted.
  int judged = 0;
  for (const fs::path &original : files) {
    SCOPED_TRACE(original.filename().string());
    testsupport::TempDir prog, work;
    fs::path file = work / original.filename().string();
    fs::copy_file(original, file);
    // A different structure is open first: its header must not leak into the saved file.
    fs::path before = work / "before.res";
    fs::copy_file(testsupport::FixturePath("orva/exchange/before.res"), before);
    ReaderEvents opened;
    // The model opened from before.res serves as the base both for the import and for the reopen.
    const Workspace start = ReadInstructionFile(Start(prog.path()), before, opened);
    const CifReference ref = ReadReference(file);
    if (!ref.unread.empty())
      std::cout << original.filename().string()
                << ": gemmi cannot read it, compared with nothing: " << ref.unread << "\n";
    // The rules are applied only to files gemmi could read; for the others any refusal is
    // accepted.
    const std::string refusal = ref.unread.empty() ? ExpectedRefusal(ref, start.Limits) : "";

    ImportReport report;
    Workspace ws;
    try {
      ws = ImportStructure(start, ImportFormat::Cif, file, report);
    } catch (const common::AppError &e) {
      // A refusal fails the test only when gemmi read the file and the rules accept it.
      if (refusal.empty() && ref.unread.empty()) {
        ADD_FAILURE() << "refused: " << e.what();
      } else {
        std::cout << original.filename().string() << ": refused as the rules ask ("
                  << (refusal.empty() ? "not CIF as gemmi reads it" : refusal) << "): " << e.what()
                  << "\n";
        EXPECT_NE(std::string(e.what()).find(original.filename().string()), std::string::npos)
            << e.what();
        EXPECT_EQ(start.Paths.CurrentFileName, before);
      }
      continue;
    }
    // An import that succeeds where the rules expect a refusal fails.
    if (!refusal.empty()) {
      ADD_FAILURE() << "accepted, though the rules refuse it: " << refusal;
      continue;
    }
    ++judged;

    // The rows that stayed out are those of no known element.
    for (size_t d = 0; d < report.DroppedLabels.size(); ++d)
      for (const SiteRow &r : ref.rows)
        if (r.label == report.DroppedLabels[d] && !r.type.empty() && RowElement(r) != gemmi::El::X)
          ADD_FAILURE() << r.label << " was dropped, but its type symbol " << r.type
                        << " is an element";

    // Compares a model with gemmi's reading: cell, every row's atom in order with its label
    // (cut to `cut` characters), element, coordinates and occupancy (sof times site order).
    auto compare = [&](const Workspace &m, double tolerance, size_t cut, const char *stage) {
      SCOPED_TRACE(stage);
      // A file gemmi could not read has nothing to compare with.
      if (!ref.unread.empty())
        return;
      const double got[6] = {m.Cell.CellA,     m.Cell.CellB,    m.Cell.CellC,
                             m.Cell.CellAlpha, m.Cell.CellBeta, m.Cell.CellGamma};
      for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], ref.cell[i], 1e-9) << "cell value " << i + 1;
      // Imported atoms plus dropped rows must equal the loop's rows.
      EXPECT_EQ(static_cast<size_t>(m.AsymAtomCount + m.AsymHCount) + report.DroppedLabels.size(),
                ref.rows.size());
      size_t nonH = 0, h = 0;
      // Two cursors, one for non-H and one for H, walk the model in step with the loop. Each kept
      // row must match the next unused label of either kind, so the order within each kind must
      // follow the loop.
      for (const SiteRow &r : ref.rows) {
        if (std::find(report.DroppedLabels.begin(), report.DroppedLabels.end(), r.label) !=
            report.DroppedLabels.end())
          continue;
        const std::string label = r.label.substr(0, cut);
        bool isH = false;
        if (nonH < static_cast<size_t>(m.AsymAtomCount) && m.AtomLabels[nonH + 1] == label) {
          isH = false;
        } else if (h < static_cast<size_t>(m.AsymHCount) && m.HLabels[h + 1] == label) {
          isH = true;
        } else {
          ADD_FAILURE() << "label " << label << " not found in order";
          continue;
        }
        const size_t i = isH ? ++h : ++nonH;
        const int kind = isH ? Hydrogen : NonH;
        const std::string symbol =
            m.SfacSymbols[static_cast<size_t>(isH ? m.HElem[i] : m.AtomElem[i])];
        EXPECT_NEAR(m.FracX[kind][i], r.x, tolerance) << label;
        EXPECT_NEAR(m.FracY[kind][i], r.y, tolerance) << label;
        EXPECT_NEAR(m.FracZ[kind][i], r.z, tolerance) << label;
        const double sof = isH ? m.HOcc[i] : m.AtomOcc[i];
        // The model's sof times the site order must give the CIF occupancy: a CIF occupancy of 0.5
        // on a site of order 2 needs sof 0.25. The tolerance grows with the order.
        EXPECT_NEAR(sof * r.order, r.occ, tolerance * r.order) << label;
        if (!r.type.empty()) {
          // The SFAC symbol must match the type symbol's leading letters, upper-cased.
          EXPECT_EQ(common::UpperAscii(symbol), TypeElement(r.type)) << label;
        }
      }
    };
    // Right after the import, labels compare on eight characters and values within 1e-9.
    compare(ws, 1e-9, 8, "imported");
    if (ref.unread.empty()) {
      // The LATT and SYMM lines the import wrote must generate exactly gemmi's operators.
      EXPECT_TRUE(SameSet(FileOperations(ws), ref.ops))
          << "the LATT and SYMM lines are not the CIF's operators";
    }

    // The saved file, at saved.Written, is reopened with the before.res model as base.
    SaveResult saved = SaveInstructionFile(ws, "2026/01/01 00:00:00");
    ReaderEvents events;
    Workspace back;
    try {
      back = ReadInstructionFile(start, saved.Written, events);
    } catch (const common::AppError &e) {
      ADD_FAILURE() << "the saved file does not open: " << e.what();
      continue;
    }
    // After the save, labels compare on five characters and values within 1e-6.
    compare(back, 1e-6, 5, "saved and reopened");
    {
      // SHELXL reads four characters of a name: no two saved atoms share them.
      std::map<std::string, std::string> names;
      for (int kind : {NonH, Hydrogen})
        for (int i = 1; i <= (kind == NonH ? back.AsymAtomCount : back.AsymHCount); ++i) {
          const std::string &l =
              (kind == NonH ? back.AtomLabels : back.HLabels)[static_cast<size_t>(i)];
          auto [it, added] = names.insert({common::UpperAscii(l.substr(0, 4)), l});
          EXPECT_TRUE(added) << l << " and " << it->second << " are one atom to SHELXL";
        }
    }
    if (ref.unread.empty()) {
      EXPECT_TRUE(SameSet(FileOperations(back), ref.ops))
          << "the saved LATT and SYMM lines are not the CIF's operators";
    }
    // SFAC symbols, UNIT counts within 5e-4, Z and the H count must survive the save.
    ASSERT_EQ(back.SfacCount, ws.SfacCount);
    for (int k = 1; k <= ws.SfacCount; ++k) {
      EXPECT_EQ(back.SfacSymbols[static_cast<size_t>(k)], ws.SfacSymbols[static_cast<size_t>(k)]);
      EXPECT_NEAR(back.UnitCounts[static_cast<size_t>(k)], ws.UnitCounts[static_cast<size_t>(k)],
                  5e-4);
    }
    EXPECT_DOUBLE_EQ(back.Cell.CellZ, ws.Cell.CellZ);
    EXPECT_EQ(back.AsymHCount, ws.AsymHCount);
    // Whether "Update" would count what UNIT holds (it need not: a formula may count atoms the
    // model lacks), for the record.
    Workspace counted = back;
    // CountCellContents works on a copy, and its result is only printed, never checked.
    CountCellContents(counted);
    bool agrees = true;
    for (int k = 1; k <= back.SfacCount; ++k)
      agrees = agrees && std::fabs(counted.UnitCounts[static_cast<size_t>(k)] -
                                   back.UnitCounts[static_cast<size_t>(k)]) < 0.01;
    std::cout << original.filename().string() << ": imported, " << ref.ops.size()
              << " operators; Update " << (agrees ? "agrees" : "differs") << " with UNIT\n";
  }
  std::cout << judged << " of " << files.size() << " CIFs imported and compared\n";
}

namespace {

// An atom of an instruction file as SHELXL reads it, in file order.
struct ShelxlAtom {
  std::string label; // upper-cased
  // Set for an H or D element once the file has given at least one FVAR value.
  bool hydrogen = false;
  // From the latest RESI line, 0 before any.
  int residue = 0;
  // The sof as decoded through the free variables.
  double occupancy = 1;
};

// The atom list read on its own terms: FVAR values; per atom line its SFAC element and sof
// field, where a PART line's sof (PART n sof) or an AFIX line's (AFIX mn d sof), the later of
// the two, stands in for the field; RESI numbers; FRAG blocks and Q peaks are no atoms.
// Nothing when a line it takes for an atom has no number where the sof goes.
std::optional<std::vector<ShelxlAtom>> ShelxlAtoms(const std::vector<std::string> &file) {
  std::vector<std::vector<std::string>> lines; // items of each instruction, continuations joined
  bool carry = false;
  // A line whose last item ends in "=" continues onto the next, except REM and TITL lines. The "="
  // is removed, or a lone "=" item dropped, and the next line's items are appended.
  for (const auto &raw : file) {
    std::string text = raw.substr(0, raw.find('!'));
    std::istringstream in(text);
    std::vector<std::string> items;
    for (std::string w; in >> w;)
      items.push_back(w);
    const bool remark = !items.empty() && common::UpperAscii(items[0].substr(0, 3)) == "REM";
    const bool continued = !remark && !items.empty() && items.back().back() == '=' &&
                           common::UpperAscii(items[0].substr(0, 4)) != "TITL";
    if (continued)
      items.back().pop_back();
    if (continued && items.back().empty())
      items.pop_back();
    if (carry && !lines.empty())
      lines.back().insert(lines.back().end(), items.begin(), items.end());
    else if (!items.empty())
      lines.push_back(items);
    carry = continued;
  }
  auto num = [](const std::string &t, double &v) { return common::TryParseDouble(t, v); };
  // Index 0 is a placeholder so FVAR values and SFAC symbols keep their one-based numbers.
  std::vector<double> fvar{0};
  std::vector<std::string> sfac{""};
  for (const auto &l : lines) {
    const std::string key = common::UpperAscii(l[0].substr(0, 4));
    double v = 0;
    if (key == "FVAR")
      for (size_t k = 1; k < l.size(); ++k)
        fvar.push_back(num(l[k], v) ? v : 0);
    if (key == "SFAC") {
      if (l.size() > 2 && num(l[2], v)) // one element with its scattering factors
        sfac.push_back(common::UpperAscii(l[1]));
      else
        for (size_t k = 1; k < l.size(); ++k)
          sfac.push_back(common::UpperAscii(l[k]));
    }
  }
  // m = ceil(|c|/10 − 0.5) picks the free variable: 0 leaves c, 1 removes the 10. From 2 on, the
  // remainder p = |c| − 10m is multiplied by f, or by 1 − f for negative c. With FVAR 1 0.6, 21
  // gives 0.6, −21 gives 0.4 and 11 gives 1.
  auto decode = [&](double c) {
    const double a = std::fabs(c);
    const double m = std::ceil(a / 10 - 0.5); // at a half, the smaller free variable
    if (m == 0)
      return c;
    if (m == 1)
      return c > 0 ? c - 10 : c + 10;
    const double p = a - 10 * m, f = m < fvar.size() ? fvar[static_cast<size_t>(m)] : 0;
    return c > 0 ? p * f : p * (1 - f);
  };
  std::vector<ShelxlAtom> atoms;
  std::optional<double> partSof, afixSof;
  bool afixLater = false, inFrag = false;
  int residue = 0;
  // Atoms are read up to HKLF; FRAG to FEND blocks are skipped.
  for (const auto &l : lines) {
    const std::string key = common::UpperAscii(l[0].substr(0, 4));
    double v = 0;
    if (key == "HKLF")
      break;
    if (key == "FRAG")
      inFrag = true;
    if (key == "FEND")
      inFrag = false;
    if (inFrag || key == "FRAG")
      continue;
    // PART with a non-zero sof sets partSof and makes it the later one; a PART without one only
    // clears partSof.
    if (key == "PART") {
      partSof.reset();
      if (l.size() > 2 && num(l[2], v) && v != 0)
        partSof = v, afixLater = false;
      continue;
    }
    // AFIX works the same way with its fourth item.
    if (key == "AFIX") {
      afixSof.reset();
      if (l.size() > 3 && num(l[3], v) && v != 0)
        afixSof = v, afixLater = true;
      continue;
    }
    // RESI takes the first of its next two items that reads as a whole number after any "class:"
    // prefix; residue is 0 when neither does.
    if (key == "RESI") {
      residue = 0;
      for (size_t k = 1; k < l.size() && k <= 2; ++k) {
        std::string n = l[k].substr(l[k].find(':') == std::string::npos ? 0 : l[k].find(':') + 1);
        int r = 0;
        if (common::TryParseInt(n, r)) {
          residue = r;
          break;
        }
      }
      continue;
    }
    int elem = 0;
    // An atom line has at least five items, starts with no instruction keyword, and gives a valid
    // SFAC index as its second item.
    if (l.size() < 5 || IsInstructionKeyword(l[0]) || !common::TryParseInt(l[1], elem) ||
        elem < 1 || static_cast<size_t>(elem) >= sfac.size())
      continue;
    // A Q label with exactly eight items is a peak.
    if (common::UpperAscii(l[0].substr(0, 1)) == "Q" && l.size() == 8)
      continue; // a peak
    ShelxlAtom a;
    a.label = common::UpperAscii(l[0]);
    a.hydrogen = fvar.size() > 1 &&
                 (sfac[static_cast<size_t>(elem)] == "H" || sfac[static_cast<size_t>(elem)] == "D");
    a.residue = residue;
    // With only five items the sof field is 11, which decodes to 1.
    double field = 11;
    if (l.size() > 5 && !num(l[5], field))
      return std::nullopt;
    // The AFIX sof wins when it is set and came after the PART sof or no PART sof is set;
    // otherwise the PART sof applies, and without either the atom's own field.
    const std::optional<double> &rule = afixSof && (afixLater || !partSof) ? afixSof : partSof;
    a.occupancy = decode(rule ? *rule : field);
    atoms.push_back(a);
  }
  return atoms;
}

// Labels that stand twice in one residue, as "label_residue".
std::vector<std::string> RepeatedInResidue(const std::vector<ShelxlAtom> &atoms) {
  // Each (residue, label) pair is reported once, at its second occurrence.
  std::map<std::pair<int, std::string>, int> seen;
  std::vector<std::string> repeated;
  for (const auto &a : atoms)
    if (++seen[{a.residue, a.label}] == 2)
      repeated.push_back(a.label + "_" + std::to_string(a.residue));
  return repeated;
}

} // namespace

// Every instruction and result file, in the space group of its LATT and SYMM lines, with the
// connected units shown and then packed: the new instruction file opens again, defines every
// free variable its instructions use, holds only displayed positions, and no atom twice.
TEST(RealFiles, NewInsOfDisplayedAtoms) {
  // Only .ins and .res files are opened; each is copied into a temporary folder with its own
  // program data.
  const fs::path dir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real SHELX files (set ORVA_FIXTURES)";
  int written = 0;
  for (const auto &entry : fs::directory_iterator(dir)) {
    const std::string ext = common::LowerAscii(entry.path().extension().string());
    if (ext != ".ins" && ext != ".res")
      continue;
    SCOPED_TRACE(entry.path().filename().string());
    testsupport::TempDir prog, work;
    fs::path file = work / entry.path().filename().string();
    fs::copy_file(entry.path(), file);
    testsupport::CopyProgramData(prog.path());
    Workspace start;
    start.Paths.StartupDir = prog.path();
    // Settings are read from the copied program data; their messages are ignored.
    LoadSettingsAndSize(start, [](const std::string &) {});
    auto lines = common::ReadLines(file);
    // Leading blank lines are removed before the lines reach the reader and ShelxlAtoms.
    while (!lines.empty() && common::TrimControl(lines.front()).empty())
      lines.erase(lines.begin());
    ReaderEvents events;
    Workspace opened;
    try {
      opened = ReadInstructionLines(start, file, lines, events);
    } catch (const common::AppError &e) {
      // A refusal by the reader's rules (no HKLF line, more elements than the limit, ...).
      std::cout << entry.path().filename().string()
                << ": refused by the reader, skipped: " << e.what() << "\n";
      continue;
    }
    // The file's operators must match a panel entry, whose group and setting are applied for both
    // displays.
    auto group = MatchingEntry(opened);
    if (!group) {
      ADD_FAILURE() << "no entry of the space-group panel has the file's operators";
      continue;
    }
    // The source's atoms as SHELXL reads them, to judge the written occupancies by.
    std::optional<std::vector<ShelxlAtom>> sourceAtoms = ShelxlAtoms(lines);
    std::vector<ShelxlAtom> sourceNonH, sourceH;
    if (sourceAtoms)
      for (const auto &a : *sourceAtoms)
        (a.hydrogen ? sourceH : sourceNonH).push_back(a);
    // When this reader's atom counts differ from the program's, occupancy and residue comparisons
    // are left out for the file.
    if (sourceAtoms && (sourceNonH.size() != static_cast<size_t>(opened.AsymAtomCount) ||
                        sourceH.size() != static_cast<size_t>(opened.AsymHCount)))
      sourceAtoms.reset();
    if (!sourceAtoms)
      std::cout << entry.path().filename().string()
                << ": this test's reader takes other atoms than the program; occupancies and "
                   "residues not compared\n";

    // Each file is tried with the connected-unit expansion and then with packing, each from a
    // fresh copy of the opened model.
    for (bool packing : {false, true}) {
      SCOPED_TRACE(packing ? "packing" : "connected units");
      Workspace ws = opened;
      ws.SpaceGroup.Group = group->first;
      ws.SpaceGroup.Setting = group->second;
      // Any message while applying the group fails the test.
      SpinEdit12Change(ws, [](const std::string &m) { ADD_FAILURE() << m; });
      ws.View.PaintWidth = ws.View.PaintHeight = ws.View.PaintScale = 400;
      UnitCellClick(ws);
      DetectMaxMin(ws);
      std::vector<std::string> full;
      if (packing) {
        PackingResult packed =
            PackingSearch(ws, ParsePackingRange(ws.PackingRange), ws.Limits.SymMax);
        // A packing that fills its limit is skipped.
        if (packed.full)
          continue;
        StoreUnits(ws, packed.units);
      } else {
        StoreUnits(ws, ExpansionSearch(ws, 11, std::min(MaxConnectedUnits, ws.Limits.SymMax)));
      }
      ResetDisplayCounts(ws);
      ws.AppliedUnitCount = ws.ExpansionCount;
      // AppendEnabledCopies reports through the callback when the atoms do not fit; such a case is
      // skipped.
      AppendEnabledCopies(ws, [&](const std::string &m) { full.push_back(m); });
      if (!full.empty())
        continue; // the atoms do not stay within the limits
      if (packing)
        PackFraming(ws);
      // Both the written lines and the atom list, made.Atoms, are checked below.
      NewInsFile made = NewInstructionFile(ws);
      const fs::path newIns = work / "NewOne.ins";
      common::WriteLines(newIns, made.Lines);
      ++written;

      // The file is reopened in a fresh program folder with raised limits. The atom limits become
      // at least the atom count plus 10 and CmdMax at least the header count plus 10, so a large
      // display is not refused for size alone.
      testsupport::TempDir prog2;
      testsupport::CopyProgramData(prog2.path());
      ArrayLimits raised = ArrayLimits::Defaults();
      raised.AtmMax = std::max(raised.AtmMax, ws.AtomCount + ws.HCount + 10);
      raised.ExpMax = std::max(raised.ExpMax, ws.AtomCount + ws.HCount + 10);
      raised.CmdMax = std::max(raised.CmdMax, ws.Doc.HeaderCount + 10);
      WriteLimits(prog2.path(), raised);
      Workspace again;
      again.Paths.StartupDir = prog2.path();
      LoadSettingsAndSize(again, [](const std::string &) {});
      ReaderEvents events2;
      Workspace back;
      try {
        back = ReadInstructionLines(again, newIns, common::ReadLines(newIns), events2);
      } catch (const std::exception &e) {
        ADD_FAILURE() << "NewOne.ins does not open: " << e.what();
        continue;
      }
      // Every free variable a header instruction refers to must be defined by FVAR.
      for (int m = 0; m < back.Doc.HeaderCount; ++m)
        for (int fv : ReferredFreeVariables(back.Doc.HeaderLines[static_cast<size_t>(m)]))
          EXPECT_LE(fv, back.FvarCount) << back.Doc.HeaderLines[static_cast<size_t>(m)];

      // Positions in angstrom from fractions, through the cell.
      auto cart = [&](double x, double y, double z) {
        const auto &m = ws.Cell.OrthoMatrix;
        return std::array<double, 3>{x * m[1][1] + y * m[2][1] + z * m[3][1],
                                     x * m[1][2] + y * m[2][2] + z * m[3][2],
                                     x * m[1][3] + y * m[2][3] + z * m[3][3]};
      };
      auto dist = [](const std::array<double, 3> &a, const std::array<double, 3> &b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
      };
      // Displayed positions are grouped by label cut to five characters and upper-cased, as the
      // written file names them.
      std::map<std::string, std::vector<std::array<double, 3>>> shown; // by written label
      for (const auto &a : WorkingCoordinates(ws))
        shown[common::UpperAscii(a.Label.substr(0, 5))].push_back(cart(a.X, a.Y, a.Z));
      // Each reopened atom must lie within 1e-5 Å of a displayed position carrying its label.
      auto check = [&](const std::string &label, int kind, int i) {
        auto p = cart(back.FracX[kind][i], back.FracY[kind][i], back.FracZ[kind][i]);
        double best = 1e9;
        for (const auto &q : shown[common::UpperAscii(label)])
          best = std::min(best, dist(p, q));
        EXPECT_LT(best, 1e-5) << label;
      };
      // The reopened file holds exactly the atoms NewInstructionFile listed.
      ASSERT_EQ(static_cast<size_t>(back.AsymAtomCount + back.AsymHCount), made.Atoms.size());
      // Every written atom has its source atom's occupancy as SHELXL reads both files, the sofs
      // of PART and AFIX lines included.
      auto writtenAtoms = ShelxlAtoms(made.Lines);
      // The written lines must read back through ShelxlAtoms with one entry per listed atom, in
      // the same order.
      ASSERT_TRUE(writtenAtoms && writtenAtoms->size() == made.Atoms.size())
          << "the written atom lines do not read back";
      if (sourceAtoms) {
        for (size_t n = 0; n < made.Atoms.size(); ++n) {
          const WorkingAtom &a = made.Atoms[n];
          const auto &from = a.Kind == NonH ? sourceNonH : sourceH;
          // Source is the one-based index of the atom in the source list of its kind.
          ASSERT_LE(static_cast<size_t>(a.Source), from.size()) << a.Label;
          EXPECT_NEAR((*writtenAtoms)[n].occupancy,
                      from[static_cast<size_t>(a.Source) - 1].occupancy, 1e-9)
              << a.Label << " occupancy";
        }
      }
      // The atoms of the asymmetric unit keep their labels apart residue by residue, as the
      // source file does (copies are cut to five characters, of which the export warns).
      if (sourceAtoms && RepeatedInResidue(*sourceAtoms).empty()) {
        std::vector<ShelxlAtom> asym;
        for (size_t n = 0; n < made.Atoms.size(); ++n)
          if (made.Atoms[n].Index <=
              (made.Atoms[n].Kind == NonH ? ws.AsymAtomCount : ws.AsymHCount))
            asym.push_back((*writtenAtoms)[n]);
        EXPECT_EQ(RepeatedInResidue(asym), std::vector<std::string>{});
      }
      for (int i = 1; i <= back.AsymAtomCount; ++i)
        check(back.AtomLabels[static_cast<size_t>(i)], NonH, i);
      for (int j = 1; j <= back.AsymHCount; ++j)
        check(back.HLabels[static_cast<size_t>(j)], Hydrogen, j);
      // No two written copies of one source atom on one site.
      std::map<std::pair<int, int>, std::vector<std::array<double, 3>>> bySource;
      for (const auto &a : made.Atoms) {
        auto p = cart(a.X, a.Y, a.Z);
        auto &sites = bySource[{a.Kind, a.Source}];
        for (const auto &q : sites)
          EXPECT_GE(dist(p, q), 0.01) << a.Label << " shares a site with another copy";
        sites.push_back(p);
      }
    }
  }
  // At least one file must have produced a new instruction file.
  EXPECT_GT(written, 0);
}
