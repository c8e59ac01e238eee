// Writes data/elems.inf: one line per element (carbon first, then H, D, He ... Lr), six TAB
// separated fields: upper-case, mixed-case and lower-case symbol, atomic weight, covalent
// bond radius (both from gemmi's element table) and the customary element colour as a
// platform integer (blue * 65536 + green * 256 + red).
//
// Build and run by hand from the source root (gemmi's element table is header-only):
//   g++ -std=c++20 -O1 tools/make_elems_inf.cpp -o /tmp/make_elems_inf
//   /tmp/make_elems_inf data/elems.inf
#include <gemmi/elem.hpp>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Customary element colours as 0xRRGGBB, by atomic number 1..103.
constexpr unsigned Rgb[] = {
    0,        0xFFFFFF, 0xD9FFFF, 0xCC80FF, 0xC2FF00, 0xFFB5B5, 0x909090, 0x3050F8, 0xFF0D0D,
    0x90E050, 0xB3E3F5, 0xAB5CF2, 0x8AFF00, 0xBFA6A6, 0xF0C8A0, 0xFF8000, 0xFFFF30, 0x1FF01F,
    0x80D1E3, 0x8F40D4, 0x3DFF00, 0xE6E6E6, 0xBFC2C7, 0xA6A6AB, 0x8A99C7, 0x9C7AC7, 0xE06633,
    0xF090A0, 0x50D050, 0xC88033, 0x7D80B0, 0xC28F8F, 0x668F8F, 0xBD80E3, 0xFFA100, 0xA62929,
    0x5CB8D1, 0x702EB0, 0x00FF00, 0x94FFFF, 0x94E0E0, 0x73C2C9, 0x54B5B5, 0x3B9E9E, 0x248F8F,
    0x0A7D8C, 0x006985, 0xC0C0C0, 0xFFD98F, 0xA67573, 0x668080, 0x9E63B5, 0xD47A00, 0x940094,
    0x429EB0, 0x57178F, 0x00C900, 0x70D4FF, 0xFFFFC7, 0xD9FFC7, 0xC7FFC7, 0xA3FFC7, 0x8FFFC7,
    0x61FFC7, 0x45FFC7, 0x30FFC7, 0x1FFFC7, 0x00FF9C, 0x00E675, 0x00D452, 0x00BF38, 0x00AB24,
    0x4DC2FF, 0x4DA6FF, 0x2194D6, 0x267DAB, 0x266696, 0x175487, 0xD0D0E0, 0xFFD123, 0xB8B8D0,
    0xA6544D, 0x575961, 0x9E4FB5, 0xAB5C00, 0x754F45, 0x428296, 0x420066, 0x007D00, 0x70ABFA,
    0x00BAFF, 0x00A1FF, 0x008FFF, 0x0080FF, 0x006BFF, 0x545CF2, 0x785CE3, 0x8A4FE3, 0xA136D4,
    0xB31FD4, 0xB31FBA, 0xB30DA6, 0xBD0D87, 0xC70066};
constexpr unsigned DeuteriumRgb = 0xFFFFC0;

int PlatformColour(unsigned rgb) {
  unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return static_cast<int>(b * 65536 + g * 256 + r);
}

// The shortest text that reads back as the value, with "." whatever the locale.
template <class T> std::string Shortest(T value) {
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

std::string Line(gemmi::Element e, unsigned rgb) {
  std::string mixed = e.name(), upper = e.uname(), lower = mixed;
  for (auto &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return upper + "\t" + mixed + "\t" + lower + "\t" + Shortest(e.weight()) + "\t" +
         Shortest(e.covalent_r()) + "\t" + std::to_string(PlatformColour(rgb));
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output elems.inf>\n", argv[0]);
    return 2;
  }
  std::vector<std::string> lines;
  // Carbon first: the radius of the first line is the bond radius of every peak.
  lines.push_back(Line(gemmi::Element(6), Rgb[6]));
  for (int z = 1; z <= 103; ++z) {
    if (z == 6)
      continue;
    lines.push_back(Line(gemmi::Element(z), Rgb[z]));
    if (z == 1)
      lines.push_back(Line(gemmi::El::D, DeuteriumRgb));
  }
  std::ofstream out(argv[1], std::ios::binary);
  for (const auto &l : lines)
    out << l << "\r\n";
  return out ? 0 : 1;
}
