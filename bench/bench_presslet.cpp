// Presslet's tables for a large generated CIF.
#include "presslet/publication_tables.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Elements cycle with the index, for example Label(5) is "N5" and Label(7) is "H7".
std::string Label(int i) {
  static const char *elements[] = {"C", "N", "O", "H"};
  return std::string(elements[i % 4]) + std::to_string(i);
}

// Two of every three indices give "."; multiples of three give a code, for example i = 3 gives
// "4_" + "553" + "6", that is "4_5536", and i = 6 gives "3_5565".
std::string Code(int i) {
  if (i % 3 != 0)
    return ".";
  return std::to_string(i % 4 + 1) + "_" + std::to_string(550 + i % 7) + std::to_string(5 + i % 2);
}

// Each loop is preceded by an empty line and "loop_", followed by its item names and then the
// rows.
std::vector<std::string> GeneratedCif(int atoms, int bonds, int angles, int torsions) {
  std::vector<std::string> l = {"data_big",
                                "_chemical_formula_sum",
                                "'C375 H375 N375 O375'",
                                "_symmetry_cell_setting            monoclinic",
                                "_symmetry_space_group_name_H-M    'P 21/c'",
                                "loop_",
                                "_symmetry_equiv_pos_as_xyz",
                                "'x, y, z'",
                                "'-x, y+1/2, -z+1/2'",
                                "'-x, -y, -z'",
                                "'x, -y-1/2, z-1/2'",
                                "",
                                "_cell_length_a                    20.1234(5)",
                                "_cell_length_b                    21.5000(4)",
                                "_cell_length_c                    22.3456(6)",
                                "_refine_ls_weighting_details",
                                "'calc w=1/[\\s^2^(Fo^2^)+(0.0400P)^2^+1.2000P]'",
                                "loop_",
                                "_atom_site_label",
                                "_atom_site_type_symbol",
                                "_atom_site_fract_x",
                                "_atom_site_fract_y",
                                "_atom_site_fract_z",
                                "_atom_site_U_iso_or_equiv",
                                "_atom_site_adp_type",
                                "_atom_site_occupancy",
                                "_atom_site_calc_flag",
                                "_atom_site_refinement_flags",
                                "_atom_site_disorder_assembly",
                                "_atom_site_disorder_group"};
  // Every atom row has type symbol C and the same coordinates whatever its label says.
  for (int i = 0; i < atoms; ++i)
    l.push_back(Label(i) + " C 0.1234(3) 0.2345(4) 0.3456(5) 0.0234(6) Uani 1 d . . .");
  l.insert(l.end(), {"", "loop_", "_atom_site_aniso_label", "_atom_site_aniso_U_11",
                     "_atom_site_aniso_U_22", "_atom_site_aniso_U_33", "_atom_site_aniso_U_23",
                     "_atom_site_aniso_U_13", "_atom_site_aniso_U_12"});
  // Indices with i % 4 == 3 are those Label names H, so every hydrogen is left out of the
  // anisotropic loop.
  for (int i = 0; i < atoms; i += 1)
    if (i % 4 != 3)
      l.push_back(Label(i) + " 0.0211(2) 0.0245(2) 0.0233(2) 0.0012(1) 0.0034(1) -0.0021(1)");
  l.insert(l.end(), {"", "loop_", "_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2",
                     "_geom_bond_distance", "_geom_bond_site_symmetry_2", "_geom_bond_publ_flag"});
  // Bonds join consecutive labels and wrap modulo atoms, so with 1500 atoms bond 1499 joins H1499
  // to C0.
  for (int i = 0; i < bonds; ++i)
    l.push_back(Label(i % atoms) + " " + Label((i + 1) % atoms) + " 1.512(3) " + Code(i) + " ?");
  l.insert(l.end(), {"", "loop_", "_geom_angle_atom_site_label_1", "_geom_angle_atom_site_label_2",
                     "_geom_angle_atom_site_label_3", "_geom_angle", "_geom_angle_site_symmetry_1",
                     "_geom_angle_site_symmetry_3", "_geom_angle_publ_flag"});
  // Angles take three consecutive labels, with the codes of i and i + 1 on the outer atoms.
  for (int i = 0; i < angles; ++i)
    l.push_back(Label(i % atoms) + " " + Label((i + 1) % atoms) + " " + Label((i + 2) % atoms) +
                " 109.5(2) " + Code(i) + " " + Code(i + 1) + " ?");
  l.insert(l.end(),
           {"", "loop_", "_geom_torsion_atom_site_label_1", "_geom_torsion_atom_site_label_2",
            "_geom_torsion_atom_site_label_3", "_geom_torsion_atom_site_label_4", "_geom_torsion",
            "_geom_torsion_site_symmetry_1", "_geom_torsion_site_symmetry_2",
            "_geom_torsion_site_symmetry_3", "_geom_torsion_site_symmetry_4",
            "_geom_torsion_publ_flag"});
  // Only the first and fourth torsion atoms carry codes (those of i and i + 2); the middle two are
  // ".".
  for (int i = 0; i < torsions; ++i)
    l.push_back(Label(i % atoms) + " " + Label((i + 1) % atoms) + " " + Label((i + 2) % atoms) +
                " " + Label((i + 3) % atoms) + " -178.5(3) " + Code(i) + " . . " + Code(i + 2) +
                " ?");
  l.insert(l.end(), {"", "_refine_diff_density_max          1.234",
                     "_refine_diff_density_min          -0.987"});
  return l;
}

void BM_PressletTables(benchmark::State &state) {
  // With 1500 atoms split evenly by Label's four-element cycle, each element gets 375, matching
  // the formula sum in the header.
  const std::vector<std::string> lines = GeneratedCif(1500, 1600, 3000, 3000);
  std::size_t rows = 0;
  for (auto _ : state) {
    // A new code table is made in each iteration so no codes carry over, and the timing covers
    // both tokenizing and table building.
    presslet::SymmetryCodeTable codes;
    const presslet::TokenizedCif cif = presslet::Tokenize(lines);
    auto tables = presslet::BuildTables(cif, "big.cif", presslet::PressletOptions(), codes);
    rows = tables.size();
    benchmark::DoNotOptimize(tables.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  // Items are counted as input lines processed per iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_PressletTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
