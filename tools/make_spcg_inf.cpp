// Writes data/spcg.inf: the operator lists of space groups 66 to 230, every setting of the
// International Tables that gemmi's space-group table lists. Origin choice 2 comes first
// where a group has two, hexagonal axes first for the rhombohedral groups; the operators
// keep gemmi's order (symmetry operators, then each centring vector), and that order is
// frozen once shipped, because operator numbers appear in files users keep.
//
// Build and run by hand from the source root (gemmi's symmetry tables are header-only):
//   g++ -std=c++20 -O1 tools/make_spcg_inf.cpp -o /tmp/make_spcg_inf
//   /tmp/make_spcg_inf data/spcg.inf
#include <gemmi/symmetry.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Unit {
  int step; // in gemmi's 1/24 units
  const char *decimal;
  const char *text;
};
constexpr Unit Units[] = {{12, "0.5", "1/2"},
                          {8, "0.333333333333333", "1/3"},
                          {6, "0.25", "1/4"},
                          {4, "0.166666666666667", "1/6"}};

bool SecondChoiceFirst(const gemmi::SpaceGroup *sg) {
  return sg->ext == '1' || sg->ext == 'R';
}

std::string Name(const gemmi::SpaceGroup &sg) {
  std::string n = sg.xhm();
  n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
  return n;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_spcg_inf OUTPUT\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "Space groups 66 to 230 by setting, generated from gemmi's space-group table\r\n";
  for (int number = 66; number <= 230; ++number) {
    std::vector<const gemmi::SpaceGroup *> settings;
    // The first 530 entries are the settings of the International Tables.
    for (int i = 0; i < 530; ++i)
      if (gemmi::spacegroup_tables::main[i].number == number)
        settings.push_back(&gemmi::spacegroup_tables::main[i]);
    std::stable_sort(settings.begin(), settings.end(), [](auto *a, auto *b) {
      return !SecondChoiceFirst(a) && SecondChoiceFirst(b);
    });
    out << "#" << number << "\r\n" << settings.size() << "\r\n";
    for (size_t s = 0; s < settings.size(); ++s) {
      gemmi::GroupOps ops = settings[s]->operations();
      std::vector<gemmi::Op> all;
      for (gemmi::Op op : ops)
        all.push_back(op);
      const Unit *unit = nullptr;
      for (const Unit &u : Units) {
        bool fits = std::all_of(all.begin(), all.end(), [&](const gemmi::Op &op) {
          return op.tran[0] % u.step == 0 && op.tran[1] % u.step == 0 && op.tran[2] % u.step == 0;
        });
        if (fits) {
          unit = &u;
          break;
        }
      }
      if (!unit) {
        std::fprintf(stderr, "no translation unit for %s\n", settings[s]->xhm().c_str());
        return 1;
      }
      out << "$" << s + 1 << "\r\n";
      out << Name(*settings[s]) << " " << all.size() << " " << unit->decimal << " " << unit->text
          << "\r\n";
      for (const gemmi::Op &op : all) {
        std::string line;
        for (int r = 0; r < 3; ++r) {
          for (int c = 0; c < 3; ++c)
            line += std::to_string(op.rot[r][c] / gemmi::Op::DEN) + " ";
          line += std::to_string(op.tran[r] / unit->step) + (r < 2 ? " " : "");
        }
        out << line << "\r\n";
      }
      out << "SEND\r\n";
    }
    out << "END\r\n";
  }
  return 0;
}
