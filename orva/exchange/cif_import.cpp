// The CIF reader of the import: cell items and the atom-site loop of the first data block
// that has one, read by the CIF token rules (values on any line, quotes, text fields).
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/import_readers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orva {
namespace {

// One CIF token with the 1-based line it starts on; a text field's token keeps its inner lines
// joined by newlines.
struct Token {
  std::string Text;
  int Line = 0;        // from 1
  bool Quoted = false; // quoted or a text field: never a tag or a reserved word
};

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits the lines into CIF tokens: a line starting with ';' opens a text field, otherwise
// blank-separated words, quoted strings and '#' comments.
std::vector<Token> Tokenize(const std::vector<std::string> &lines) {
  std::vector<Token> out;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::string &row = lines[l];
    const int line = static_cast<int>(l) + 1;
    if (!row.empty() && row[0] == ';') {
      // A text field runs to the next line that begins with ";".
      std::string text = row.substr(1);
      size_t e = l + 1;
      while (e < lines.size() && !(!lines[e].empty() && lines[e][0] == ';'))
        text += "\n" + lines[e++];
      out.push_back({text, line, true});
      // A text field with no closing ';' line takes every remaining line and ends tokenizing.
      if (e >= lines.size())
        break;
      l = e; // the closing ";" line; what follows it on that line is ignored
      continue;
    }
    size_t p = 0, n = row.size();
    while (p < n) {
      while (p < n && Blank(row[p]))
        ++p;
      // '#' starts a comment only where a token would begin; inside a bare word it is kept.
      if (p >= n || row[p] == '#')
        break;
      char q = row[p];
      if (q == '\'' || q == '"') {
        size_t e = p + 1;
        // A quote closes only when a blank or the line end follows, so 'a'b c' gives the token a'b
        // c; an unclosed quote runs to the line end.
        while (e < n && !(row[e] == q && (e + 1 == n || Blank(row[e + 1]))))
          ++e;
        out.push_back({row.substr(p + 1, e - p - 1), line, true});
        p = e + 1;
      } else {
        size_t e = p;
        while (e < n && !Blank(row[e]))
          ++e;
        out.push_back({row.substr(p, e - p), line, false});
        p = e;
      }
    }
  }
  return out;
}

bool IsTag(const Token &t) {
  return !t.Quoted && !t.Text.empty() && t.Text[0] == '_';
}

// Reserved words match case-insensitively, with data_ and save_ as prefixes, so Data_x is one;
// quoted text never is.
bool IsReserved(const Token &t) {
  if (t.Quoted)
    return false;
  std::string low = common::LowerAscii(t.Text);
  return low == "loop_" || low.rfind("data_", 0) == 0 || low.rfind("save_", 0) == 0 ||
         low == "global_" || low == "stop_";
}

// One loop_ construct: its values in row order, so row r, column c is Values[r * Tags.size() + c];
// Line is that of loop_ itself.
struct Loop {
  std::vector<std::string> Tags; // lower case
  std::vector<Token> Values;
  int Line = 0;
  int Column(const std::string &tag) const {
    for (size_t i = 0; i < Tags.size(); ++i)
      if (Tags[i] == tag)
        return static_cast<int>(i);
    return -1;
  }
};

// One data block. Item and LoopWith return the first match, so a repeated tag reads its first
// value; the pointers live as long as the block.
struct Block {
  std::vector<std::pair<std::string, Token>> Items; // lower-case tag, value
  std::vector<Loop> Loops;
  const Token *Item(const std::string &tag) const {
    for (const auto &i : Items)
      if (i.first == tag)
        return &i.second;
    return nullptr;
  }
  const Loop *LoopWith(const std::string &tag) const {
    for (const auto &l : Loops)
      if (l.Column(tag) >= 0)
        return &l;
    return nullptr;
  }
};

// Groups tokens into blocks in one pass: data_ opens a block, loop_ gathers its tags then its
// values until the next tag or reserved word, and a tag outside a loop takes the next token as its
// value.
std::vector<Block> Parse(const std::vector<Token> &tokens) {
  std::vector<Block> blocks(1); // block 0: anything before the first data_ line
  size_t i = 0;
  while (i < tokens.size()) {
    const Token &t = tokens[i];
    std::string low = common::LowerAscii(t.Text);
    if (!t.Quoted && low.rfind("data_", 0) == 0) {
      blocks.emplace_back();
      ++i;
    } else if (!t.Quoted && low == "loop_") {
      Loop loop;
      loop.Line = t.Line;
      ++i;
      while (i < tokens.size() && IsTag(tokens[i]))
        loop.Tags.push_back(common::LowerAscii(tokens[i++].Text));
      // The values stop at a tag or reserved word, so their count need not fill whole rows;
      // ReadCifImport checks that.
      while (i < tokens.size() && !IsTag(tokens[i]) && !IsReserved(tokens[i]))
        loop.Values.push_back(tokens[i++]);
      blocks.back().Loops.push_back(std::move(loop));
    } else if (IsTag(t)) {
      ++i;
      // A tag followed by another tag or a reserved word gets an empty quoted value, which Null
      // does not treat as missing.
      if (i < tokens.size() && !IsTag(tokens[i]) && !IsReserved(tokens[i]))
        blocks.back().Items.push_back({low, tokens[i++]});
      else
        blocks.back().Items.push_back({low, Token{"", t.Line, true}});
    } else {
      ++i; // a stray value or a save frame's name
    }
  }
  return blocks;
}

// Drops a parenthesized uncertainty and what follows it: '5.4321(7)' gives '5.4321'.
std::string CutEsd(std::string v) {
  auto p = v.find('(');
  if (p != std::string::npos)
    v.resize(p);
  return common::TrimControl(v);
}

bool Null(const std::string &v) {
  return v == "?" || v == ".";
}

// The operators of the first operator list that reads whole: the symmetry-operator loop (or
// a lone item), new tag first. Empty when neither reads.
std::vector<CardOperator> CifOperators(const Block &block) {
  // The new tag is tried first; if any one of its operators fails to parse, the old tag gets its
  // own try.
  for (const char *tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"}) {
    std::vector<const Token *> texts;
    if (const Loop *l = block.LoopWith(tag)) {
      const size_t columns = l->Tags.size(), column = static_cast<size_t>(l->Column(tag));
      // Steps down the column: with 3 tags and the tag in column 1, the values read are 1, 4, 7
      // and so on.
      for (size_t v = column; v < l->Values.size(); v += columns)
        texts.push_back(&l->Values[v]);
    } else if (const Token *t = block.Item(tag)) {
      texts.push_back(t);
    }
    std::vector<CardOperator> ops;
    bool whole = !texts.empty();
    for (const Token *t : texts) {
      CardOperator op;
      if (!ParseOperatorText(t->Text, op)) {
        whole = false;
        break;
      }
      // An operator repeated in the list is kept once.
      if (std::find(ops.begin(), ops.end(), op) == ops.end())
        ops.push_back(op);
    }
    if (whole)
      return ops;
  }
  return {};
}

// The wavelength of the data set: the item, or the first row of a loop of radiations.
double CifWavelength(const Block &block) {
  const char *tag = "_diffrn_radiation_wavelength";
  // A lone item wins over a loop; from a loop only row 0 is read, whose value in a column sits at
  // that column's index.
  const Token *t = block.Item(tag);
  if (!t)
    if (const Loop *l = block.LoopWith(tag))
      if (!l->Values.empty())
        t = &l->Values[static_cast<size_t>(l->Column(tag))];
  double v = 0;
  // A value that does not parse, is not finite, or lies outside (0, 100] gives 0.
  if (!t || !common::TryParseDouble(CutEsd(t->Text), v) || !std::isfinite(v) || v <= 0 || v > 100)
    return 0;
  return v;
}

// The element of a type symbol: its leading letters, at most two ("O2-" gives O), capitals.
std::string TypeElement(const std::string &type) {
  std::string e;
  for (char c : type) {
    // Stops at the first non-letter or after two letters: 'Fe3+' gives FE, 'Cl1' gives CL.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) || e.size() == 2)
      break;
    e += c;
  }
  return common::UpperAscii(e);
}

std::string NoTag(const std::string &file, const std::string &tag) {
  return file + ": " + tag + " is not found in this CIF! Nothing was imported.";
}

} // namespace

// Picks a block, reads its cell, Z, formula, symmetry and wavelength, then its atom rows; the
// refusals here are thrown, so nothing partial is returned.
ImportSource ReadCifImport(const std::vector<std::string> &lines, const std::string &file) {
  ImportSource src;
  src.ShownName = file;
  src.HeaderFollows = true;
  std::vector<Block> blocks = Parse(Tokenize(lines));
  const Block *block = nullptr;
  // The first block with an atom-site loop wins over any earlier block that has the label only as
  // an item.
  for (const Block &b : blocks)
    if (!block && b.LoopWith("_atom_site_label"))
      block = &b;
  // No loop: a lone atom is an item of its own. Without any atom site the first data block
  // still gives its cell, so a cell item it lacks is named first.
  for (const Block &b : blocks)
    if (!block && b.Item("_atom_site_label"))
      block = &b;
  const bool noAtomSite = !block;
  if (!block)
    block = &blocks[blocks.size() > 1 ? 1 : 0];

  double *cell[6] = {&src.Cell.A,     &src.Cell.B,    &src.Cell.C,
                     &src.Cell.Alpha, &src.Cell.Beta, &src.Cell.Gamma};
  const char *cellTags[6] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                             "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
  // All six cell items are required and the first missing one is named; each keeps its tag, line
  // and esd for later messages.
  for (size_t i = 0; i < 6; ++i) {
    const Token *t = block->Item(cellTags[i]);
    if (!t)
      throw common::CommandStopped(NoTag(file, cellTags[i]));
    src.Cell.Items[i] = cellTags[i];
    src.Cell.Lines[i] = t->Line;
    *cell[i] = ImportNumber(file, t->Line, cellTags[i], CutEsd(t->Text));
    // CifEsd is given the raw text, parenthesis included.
    src.Cell.Esd[i] = CifEsd(t->Text);
  }
  src.Cell.Z = 1;
  if (const Token *t = block->Item("_cell_formula_units_z"); t && !Null(CutEsd(t->Text))) {
    // Z counts formula units: "4" and "4.0" are read, "4.5" is refused.
    double z = ImportNumber(file, t->Line, "_cell_formula_units_Z", CutEsd(t->Text));
    if (z != std::floor(z))
      throw common::ConversionError(file + ", line " + std::to_string(t->Line) +
                                    ", _cell_formula_units_Z: '" + CutEsd(t->Text) +
                                    "' is not a whole number");
    src.Cell.Z = z == 0 ? 2.0 : z;
    src.GivesZ = true;
  }
  if (const Token *t = block->Item("_chemical_formula_sum"); t && !Null(t->Text))
    src.FormulaSum = t->Text;
  // The row count of the first symmetry loop found, the new tag looked at first: 12 values under 2
  // tags give 6.
  for (const char *tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"})
    if (const Loop *l = block->LoopWith(tag); l && src.SymmetryCount == 0 && !l->Tags.empty())
      src.SymmetryCount = static_cast<int>(l->Values.size() / l->Tags.size());
  src.SymmetryFollows = true;
  src.Operators = CifOperators(*block);
  // A Hall symbol, then a Hermann-Mauguin name, is kept only when no operator list could be read.
  if (src.Operators.empty())
    for (const char *tag : {"_space_group_name_hall", "_symmetry_space_group_name_hall"})
      if (const Token *t = block->Item(tag); t && src.HallSymbol.empty() && !Null(t->Text))
        src.HallSymbol = common::TrimControl(t->Text);
  if (src.Operators.empty())
    for (const char *tag : {"_space_group_name_h-m_alt", "_symmetry_space_group_name_h-m"})
      if (const Token *t = block->Item(tag); t && src.OperatorSymbol.empty() && !Null(t->Text))
        src.OperatorSymbol = common::TrimControl(t->Text);
  src.Wavelength = CifWavelength(*block);

  // Everything above is read before this throw, so a Z that is not whole is reported before the
  // missing atom site.
  if (noAtomSite)
    throw common::CommandStopped(NoTag(file, "_atom_site_label"));
  // The atom-site loop, or the items of a one-atom CIF as a loop of one row.
  Loop single;
  const Loop *loop = block->LoopWith("_atom_site_label");
  if (!loop) {
    for (const auto &[tag, value] : block->Items)
      if (tag.rfind("_atom_site_", 0) == 0 && tag.rfind("_atom_site_aniso_", 0) != 0) {
        single.Tags.push_back(tag);
        single.Values.push_back(value);
      }
    loop = &single;
  }
  const size_t columns = loop->Tags.size();
  // Fractional x, y and z are required; the label column is present because the loop was found by
  // it.
  for (const char *tag : {"_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z"})
    if (loop->Column(tag) < 0)
      throw common::CommandStopped(file + ", line " + std::to_string(loop->Line) +
                                   ": the atom-site loop has no " + tag +
                                   " column! Nothing was imported.");
  // Every row must be complete: 3 tags with 8 values throw, naming the last value's line.
  if (loop->Values.size() % columns != 0) {
    int line = loop->Values.empty() ? loop->Line : loop->Values.back().Line;
    throw common::CommandStopped(
        file + ", line " + std::to_string(line) + ", _atom_site_label: the atom-site loop holds " +
        std::to_string(loop->Values.size()) + " values for its " + std::to_string(columns) +
        " tags, so a row is cut short or holds a value too many! Nothing was imported.");
  }
  const int label = loop->Column("_atom_site_label"), x = loop->Column("_atom_site_fract_x"),
            y = loop->Column("_atom_site_fract_y"), z = loop->Column("_atom_site_fract_z"),
            occ = loop->Column("_atom_site_occupancy"),
            order = loop->Column("_atom_site_site_symmetry_order"),
            type = loop->Column("_atom_site_type_symbol");
  // The item names, whose order x, y, z, occupancy, site order matches ValueLines[0..4] filled
  // below.
  src.Items = {"_atom_site_fract_x",
               "_atom_site_fract_y",
               "_atom_site_fract_z",
               "_atom_site_occupancy",
               "_atom_site_site_symmetry_order",
               "_atom_site_label"};
  for (size_t start = 0; start + columns <= loop->Values.size(); start += columns) {
    // Each cell's text with its uncertainty cut off.
    auto value = [&](int c) { return CutEsd(loop->Values[start + static_cast<size_t>(c)].Text); };
    ImportRow row;
    row.Label = common::TrimControl(loop->Values[start + static_cast<size_t>(label)].Text);
    row.Line = loop->Values[start + static_cast<size_t>(label)].Line;
    row.X = value(x), row.Y = value(y), row.Z = value(z);
    // "?" and "." stand for a value not given: a whole occupancy, a general position.
    row.Occupancy = occ >= 0 && !Null(value(occ)) ? value(occ) : "";
    row.SiteOrder = order >= 0 && !Null(value(order)) ? value(order) : "";
    if (type >= 0 && !Null(value(type)))
      row.Element = TypeElement(value(type));
    // ValueLines keeps the line of each value read; an absent column leaves its entry untouched.
    const int columnsOf[5] = {x, y, z, occ, order};
    for (size_t k = 0; k < 5; ++k)
      if (columnsOf[k] >= 0)
        row.ValueLines[k] = loop->Values[start + static_cast<size_t>(columnsOf[k])].Line;
    // The display row joins the texts by three blanks; here the occupancy is shown even when it is
    // '?' or '.'.
    src.Rows.push_back(common::TrimControl(row.Label + "   " + row.X + "   " + row.Y + "   " +
                                           row.Z + "   " + (occ >= 0 ? value(occ) : "")));
    src.Atoms.push_back(std::move(row));
  }
  return src;
}

} // namespace orva
