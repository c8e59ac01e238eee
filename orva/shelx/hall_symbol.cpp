/*
 * Builds every operator of a Hall symbol. An origin shift in parentheses is read and cut off
 * first; the first word gives the centring translations and, with a leading minus, the inversion;
 * each further word gives one rotation or screw generator, whose axis is either written out or
 * chosen from the word's position and the preceding order. The generators are closed under Times
 * into the group, and the origin shift is applied to every operator last. Translations are held in
 * 24ths of a cell edge and reduced into 0..23, so halves, thirds, quarters and sixths stay whole
 * numbers.
 */
#include "orva/shelx/hall_symbol.h"

#include <cctype>
#include <set>

namespace orva {
namespace {

using Matrix = std::array<std::array<int, 3>, 3>;

// Adding 24 before the second modulo keeps a negative translation in 0..23, since % alone keeps
// the sign: -8 gives 16, so -1/3 becomes 2/3.
int Reduced(int t) {
  return ((t % 24) + 24) % 24;
}

// The operator a after b: rotation a.r b.r, translation a.r b.t + a.t. The translation is reduced
// so that operators differing by a lattice translation compare equal in the group set.
CardOperator Times(const CardOperator &a, const CardOperator &b) {
  CardOperator o;
  for (size_t i = 0; i < 3; ++i) {
    int t = a.t[i];
    for (size_t j = 0; j < 3; ++j) {
      int v = 0;
      for (size_t k = 0; k < 3; ++k)
        v += a.r[i][k] * b.r[k][j];
      o.r[i][j] = v;
      t += a.r[i][j] * b.t[j];
    }
    o.t[i] = Reduced(t);
  }
  return o;
}

// The rotations of the principal axes x, y, z for orders 2, 3, 4 and 6.
Matrix Principal(int axis, int order) {
  static const Matrix x[4] = {{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
                              {{{1, 0, 0}, {0, 0, -1}, {0, 1, -1}}},
                              {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
                              {{{1, 0, 0}, {0, 1, -1}, {0, 1, 0}}}};
  static const Matrix y[4] = {{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
                              {{{-1, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
                              {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
                              {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 1}}}};
  static const Matrix z[4] = {{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
                              {{{0, -1, 0}, {1, -1, 0}, {0, 0, 1}}},
                              {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
                              {{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}}};
  const int k = order == 2 ? 0 : order == 3 ? 1 : order == 4 ? 2 : 3;
  return axis == 0 ? x[k] : axis == 1 ? y[k] : z[k];
}

// The two-fold rotations about the face diagonals (' and ") beside the preceding axis.
Matrix Diagonal(int preceding, bool second) {
  static const Matrix m[3][2] = {
      {{{{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}}, {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}},
      {{{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}}, {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}},
      {{{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}, {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}}};
  return m[preceding][second ? 1 : 0];
}

// Splits on blanks, tabs and underscores, so "P_2_2" reads like "P 2 2"; runs of separators give
// no empty words.
std::vector<std::string> Words(const std::string &s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '_') {
      if (!cur.empty())
        out.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty())
    out.push_back(cur);
  return out;
}

} // namespace

std::optional<std::vector<CardOperator>> HallSymbolOperators(const std::string &symbol) {
  std::string text = symbol;
  // The origin shift "(vx vy vz)" in twelfths.
  std::array<int, 3> shift{};
  // Text after the closing parenthesis is dropped. Each component must be a whole number of
  // twelfths in -24..24, and is doubled into 24ths.
  if (size_t open = text.find('('); open != std::string::npos) {
    size_t close = text.find(')', open);
    if (close == std::string::npos)
      return std::nullopt;
    std::vector<std::string> v = Words(text.substr(open + 1, close - open - 1));
    if (v.size() != 3)
      return std::nullopt;
    for (size_t i = 0; i < 3; ++i) {
      char *end = nullptr;
      long n = std::strtol(v[i].c_str(), &end, 10);
      if (!end || *end || n < -24 || n > 24)
        return std::nullopt;
      shift[i] = static_cast<int>(n) * 2;
    }
    text = text.substr(0, open);
  }
  std::vector<std::string> words = Words(text);
  if (words.empty())
    return std::nullopt;
  std::vector<CardOperator> generators;
  std::string lattice = words[0];
  bool centric = false;
  if (!lattice.empty() && lattice[0] == '-')
    centric = true, lattice.erase(0, 1);
  if (lattice.size() != 1)
    return std::nullopt;
  // Centring translations in 24ths: 12 is 1/2, 8 is 1/3 and 16 is 2/3. P adds none but still makes
  // the letter known.
  static const std::pair<char, std::vector<std::array<int, 3>>> lattices[] = {
      {'P', {}},
      {'A', {{0, 12, 12}}},
      {'B', {{12, 0, 12}}},
      {'C', {{12, 12, 0}}},
      {'I', {{12, 12, 12}}},
      {'R', {{16, 8, 8}, {8, 16, 16}}},
      {'S', {{8, 8, 16}, {16, 16, 8}}},
      {'T', {{8, 16, 8}, {16, 8, 16}}},
      {'F', {{0, 12, 12}, {12, 0, 12}, {12, 12, 0}}}};
  bool known = false;
  for (const auto &[letter, vectors] : lattices)
    if (std::toupper(static_cast<unsigned char>(lattice[0])) == letter) {
      known = true;
      for (const auto &v : vectors) {
        CardOperator c;
        c.t = v;
        generators.push_back(c);
      }
    }
  if (!known)
    return std::nullopt;
  if (centric) {
    CardOperator inv;
    inv.r = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
    generators.push_back(inv);
  }
  int previousOrder = 0, previousAxis = 2;
  for (size_t w = 1; w < words.size(); ++w) {
    const std::string &m = words[w];
    size_t p = 0;
    bool improper = false;
    // A leading minus negates the rotation matrix once it is built, leaving its translation: "-1"
    // gives the inversion, "-2" a mirror.
    if (p < m.size() && m[p] == '-')
      improper = true, ++p;
    if (p >= m.size() || !std::isdigit(static_cast<unsigned char>(m[p])))
      return std::nullopt;
    const int order = m[p++] - '0';
    if (order != 1 && order != 2 && order != 3 && order != 4 && order != 6)
      return std::nullopt;
    int screw = 0;
    // A second digit is the screw part. "31" adds 24 x 1 / 3 = 8, a third of a cell along the
    // axis; it must be below the order.
    if (p < m.size() && std::isdigit(static_cast<unsigned char>(m[p])))
      screw = m[p++] - '0';
    int axis = -1; // 0, 1, 2: x, y, z; 3, 4: ' and "; 5: *
    std::array<int, 3> t{};
    // Letters may repeat and their translations add up, so "ab" adds 12 to both x and y; of
    // several axis letters the last one read wins.
    for (; p < m.size(); ++p) {
      switch (std::tolower(static_cast<unsigned char>(m[p]))) {
      case 'x':
        axis = 0;
        break;
      case 'y':
        axis = 1;
        break;
      case 'z':
        axis = 2;
        break;
      case '\'':
        axis = 3;
        break;
      case '"':
        axis = 4;
        break;
      case '*':
        axis = 5;
        break;
      case 'a':
        t[0] += 12;
        break;
      case 'b':
        t[1] += 12;
        break;
      case 'c':
        t[2] += 12;
        break;
      case 'n':
        t[0] += 12, t[1] += 12, t[2] += 12;
        break;
      case 'u':
        t[0] += 6;
        break;
      case 'v':
        t[1] += 6;
        break;
      case 'w':
        t[2] += 6;
        break;
      case 'd':
        t[0] += 6, t[1] += 6, t[2] += 6;
        break;
      default:
        return std::nullopt;
      }
    }
    if (axis < 0) {
      // The first rotation is about z; a second two-fold about x after 2 or 4, about a-b
      // after 3 or 6; a third three-fold about the body diagonal.
      if (w == 1)
        axis = 2;
      else if (w == 2 && order == 2)
        axis = previousOrder == 2 || previousOrder == 4 ? 0 : 3;
      else if (w == 3 && order == 3)
        axis = 5;
      else if (order != 1)
        return std::nullopt;
    }
    CardOperator g;
    if (order == 1) {
      // the identity
    } else if (axis <= 2) {
      g.r = Principal(axis, order);
    } else if (axis <= 4) {
      if (order != 2 || previousAxis > 2)
        return std::nullopt;
      g.r = Diagonal(previousAxis, axis == 4);
    } else {
      if (order != 3)
        return std::nullopt;
      g.r = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    }
    if (screw) {
      if (axis > 2 || screw >= order)
        return std::nullopt;
      // The integer division is exact for every pair the check above lets through: 41 gives 6, 65
      // gives 20, 21 gives 12.
      t[static_cast<size_t>(axis)] += 24 * screw / order;
    }
    if (improper)
      for (auto &row : g.r)
        for (int &v : row)
          v = -v;
    for (size_t i = 0; i < 3; ++i)
      g.t[i] = Reduced(t[i]);
    generators.push_back(g);
    previousOrder = order;
    if (axis <= 2)
      previousAxis = axis;
  }
  // The group: every product of the generators.
  std::set<CardOperator> group{CardOperator{}};
  std::vector<CardOperator> list{CardOperator{}};
  // Breadth-first closure: each operator found is multiplied on the right by every generator, and
  // only products new to the set are queued, so the loop ends once no product is new.
  for (size_t i = 0; i < list.size(); ++i)
    for (const auto &g : generators) {
      CardOperator n = Times(list[i], g);
      if (group.insert(n).second) {
        list.push_back(n);
        // More than 192 operators, 48 point operations times the four F centrings, cannot come
        // from a valid symbol, so the search stops with nullopt.
        if (list.size() > 192)
          return std::nullopt;
      }
    }
  // The origin moved by V: x' = x + V, so an operator (R, t) becomes (R, t + V - R V).
  if (shift != std::array<int, 3>{})
    for (auto &op : list)
      for (size_t i = 0; i < 3; ++i) {
        int rv = 0;
        for (size_t j = 0; j < 3; ++j)
          rv += op.r[i][j] * shift[j];
        // Example: a shift of (0 0 1) twelfths is 2 in z; for a two-fold about x, R V has -2 in z,
        // so t gains 2 + 2 = 4, that is 1/6.
        op.t[i] = Reduced(op.t[i] + shift[i] - rv);
      }
  return list;
}

} // namespace orva
