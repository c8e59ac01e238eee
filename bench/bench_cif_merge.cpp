// The publication CIF of a generated SHELXL CIF with its .res and .hkl embedded: read, merged
// into the shipped template and saved, as the CIF editor does. With ORVA_BENCH_CIF_DIR set, the
// CIF of 40,000 reflections and its .res are also written there, to be opened in the program.
#include "common/text_file.h"
#include "orva/cif/cif_merge.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The number of atoms sets the length of the atom lines in the .res text and of the atom site,
// aniso and geometry loops of the CIF.
constexpr int kAtoms = 24;

// Cycles through the element list by i mod 4 and numbers from 1: index 0 gives C1, 2 gives N3, 3
// gives O4 and 5 gives C6.
std::string Label(int i) {
  static const char *elements[] = {"C", "C", "N", "O"};
  return std::string(elements[i % 4]) + std::to_string(i + 1);
}

// Builds the instruction text: a fixed header, one atom line per atom, then the HKLF line and the
// closing lines. The same lines are embedded in the CIF and, when requested, written as the
// separate .res file.
std::vector<std::string> ResLines() {
  std::vector<std::string> l = {
      "TITL big in P2(1)/c",
      "CELL 0.71073  10.1234  11.2345  12.3456  90.000  101.234  90.000",
      "ZERR    4.00   0.0005   0.0006   0.0007   0.000    0.003   0.000",
      "LATT 1",
      "SYMM -X, 0.5+Y, 0.5-Z",
      "SFAC C H N O",
      "UNIT 48 48 24 24",
      "L.S. 10",
      "BOND $H",
      "CONF",
      "HTAB",
      "FMAP 2",
      "PLAN 20",
      "WGHT    0.042100    0.321400",
      "FVAR       0.54321",
  };
  // The SFAC position of each element in Label's cycle, following the order of the SFAC line C H N
  // O: C is 1, N is 3 and O is 4.
  static const int sfac[] = {1, 1, 3, 4};
  // Each atom line holds the label padded to six characters, its SFAC number, three coordinates
  // that step with i, a fixed occupancy field and a U value. For i = 0 the U field reads 0.02000,
  // and for i = 23 it reads 0.02851.
  for (int i = 0; i < kAtoms; ++i)
    l.push_back(fmt::format("{:<6}{}  {:10.6f} {:10.6f} {:10.6f}  11.00000  0.0{:04d}", Label(i),
                            sfac[i % 4], 0.1 + 0.031 * i, 0.2 + 0.027 * i, 0.3 + 0.019 * i,
                            2000 + 37 * i));
  // The HKLF line comes first, then REM lines and END close the text.
  l.insert(l.end(),
           {"HKLF 4", "", "REM  big in P2(1)/c", "REM wR2 = 0.0987, GooF = S = 1.034", "", "END"});
  return l;
}

// Builds the CIF as a list of lines: fixed data items, loops whose rows come from the atom labels,
// the embedded instruction text, and a reflection block of the requested size. Only the reflection
// count changes the size of the input.
std::vector<std::string> ShelxlCif(int reflections) {
  std::vector<std::string> l = {
      "data_big",
      "_audit_creation_method            'SHELXL-2018/3'",
      "_shelx_SHELXL_version_number      2018/3",
      "_chemical_name_systematic",
      ";",
      " ?",
      ";",
      "_chemical_name_common             ?",
      "_chemical_melting_point           ?",
      "_chemical_formula_moiety          'C12 H12 N6 O6'",
      "_chemical_formula_sum",
      " 'C12 H12 N6 O6'",
      "_chemical_formula_weight          336.28",
      "",
      "loop_",
      " _atom_type_symbol",
      " _atom_type_description",
      " _atom_type_scat_dispersion_real",
      " _atom_type_scat_dispersion_imag",
      " _atom_type_scat_source",
  };
  // Each atom type row is one formatted string with a newline inside; the splitting at the end
  // turns it into two lines.
  for (const char *e : {"C", "H", "N", "O"})
    l.push_back(fmt::format(" '{0}'  '{0}'   0.0033   0.0016\n 'International Tables Vol C "
                            "Tables 4.2.6.8 and 6.1.1.4'",
                            e));
  // Fixed items cover the space group through refinement; the reflection count also appears here,
  // in _diffrn_reflns_number.
  l.insert(l.end(), {"",
                     "_space_group_crystal_system       monoclinic",
                     "_space_group_IT_number            14",
                     "_space_group_name_H-M_alt         'P 21/c'",
                     "_space_group_name_Hall            '-P 2ybc'",
                     "",
                     "loop_",
                     " _space_group_symop_operation_xyz",
                     " 'x, y, z'",
                     " '-x, y+1/2, -z+1/2'",
                     " '-x, -y, -z'",
                     " 'x, -y-1/2, z-1/2'",
                     "",
                     "_cell_length_a                    10.1234(5)",
                     "_cell_length_b                    11.2345(6)",
                     "_cell_length_c                    12.3456(7)",
                     "_cell_angle_alpha                 90",
                     "_cell_angle_beta                  101.234(3)",
                     "_cell_angle_gamma                 90",
                     "_cell_volume                      1377.12(13)",
                     "_cell_formula_units_Z             4",
                     "_cell_measurement_temperature     100(2)",
                     "_cell_measurement_reflns_used     9876",
                     "_cell_measurement_theta_min       2.31",
                     "_cell_measurement_theta_max       28.12",
                     "",
                     "_exptl_crystal_description        block",
                     "_exptl_crystal_colour             colourless",
                     "_exptl_crystal_density_meas       ?",
                     "_exptl_crystal_density_method     ?",
                     "_exptl_crystal_density_diffrn     1.622",
                     "_exptl_crystal_F_000              696",
                     "_exptl_crystal_size_max           0.30",
                     "_exptl_crystal_size_mid           0.20",
                     "_exptl_crystal_size_min           0.10",
                     "_exptl_absorpt_coefficient_mu     0.131",
                     "_exptl_absorpt_correction_type    multi-scan",
                     "_exptl_absorpt_correction_T_min   0.89",
                     "_exptl_absorpt_correction_T_max   0.99",
                     "",
                     "_diffrn_ambient_temperature       100(2)",
                     "_diffrn_radiation_wavelength      0.71073",
                     "_diffrn_radiation_type            MoK\\a",
                     "_diffrn_source                    'sealed tube'",
                     "_diffrn_measurement_device_type   ?",
                     fmt::format("_diffrn_reflns_number             {}", reflections),
                     "_diffrn_reflns_av_unetI/netI      0.0312",
                     "_diffrn_reflns_av_R_equivalents   0.0401",
                     "_diffrn_reflns_limit_h_min        -13",
                     "_diffrn_reflns_limit_h_max        13",
                     "_diffrn_reflns_limit_k_min        -14",
                     "_diffrn_reflns_limit_k_max        14",
                     "_diffrn_reflns_limit_l_min        -16",
                     "_diffrn_reflns_limit_l_max        16",
                     "_diffrn_reflns_theta_min          2.05",
                     "_diffrn_reflns_theta_max          28.30",
                     "_diffrn_reflns_theta_full         25.242",
                     "_diffrn_measured_fraction_theta_max   0.998",
                     "_diffrn_measured_fraction_theta_full  0.999",
                     "_reflns_number_total              3412",
                     "_reflns_number_gt                 2987",
                     "_reflns_threshold_expression      'I > 2\\s(I)'",
                     "",
                     "_refine_ls_structure_factor_coef  Fsqd",
                     "_refine_ls_matrix_type            full",
                     "_refine_ls_weighting_scheme       calc",
                     "_refine_ls_weighting_details",
                     " 'w=1/[\\s^2^(Fo^2^)+(0.0421P)^2^+0.3214P] where P=(Fo^2^+2Fc^2^)/3'",
                     "_atom_sites_solution_hydrogens    geom",
                     "_refine_ls_hydrogen_treatment     constr",
                     "_refine_ls_extinction_method      none",
                     "_refine_ls_extinction_coef        .",
                     "_refine_ls_number_reflns          3412",
                     "_refine_ls_number_parameters      218",
                     "_refine_ls_number_restraints      0",
                     "_refine_ls_R_factor_all           0.0456",
                     "_refine_ls_R_factor_gt            0.0389",
                     "_refine_ls_wR_factor_ref          0.0987",
                     "_refine_ls_wR_factor_gt           0.0934",
                     "_refine_ls_goodness_of_fit_ref    1.034",
                     "_refine_ls_restrained_S_all       1.034",
                     "_refine_ls_shift/su_max           0.001",
                     "_refine_ls_shift/su_mean          0.000",
                     "",
                     "loop_",
                     " _atom_site_label",
                     " _atom_site_type_symbol",
                     " _atom_site_fract_x",
                     " _atom_site_fract_y",
                     " _atom_site_fract_z",
                     " _atom_site_U_iso_or_equiv",
                     " _atom_site_adp_type",
                     " _atom_site_occupancy",
                     " _atom_site_calc_flag",
                     " _atom_site_refinement_flags_posn",
                     " _atom_site_disorder_assembly",
                     " _atom_site_disorder_group"});
  // The atom site rows reuse the .res coordinates at five decimals, and the type symbol is the
  // first letter of the label.
  for (int i = 0; i < kAtoms; ++i)
    l.push_back(fmt::format("{} {} {:.5f}(12) {:.5f}(11) {:.5f}(10) 0.0{:04d}(3) Uani 1 1 d . . .",
                            Label(i), Label(i).substr(0, 1), 0.1 + 0.031 * i, 0.2 + 0.027 * i,
                            0.3 + 0.019 * i, 2000 + 37 * i));
  l.insert(l.end(), {"", "loop_", " _atom_site_aniso_label", " _atom_site_aniso_U_11",
                     " _atom_site_aniso_U_22", " _atom_site_aniso_U_33", " _atom_site_aniso_U_23",
                     " _atom_site_aniso_U_13", " _atom_site_aniso_U_12"});
  // Every atom gets the same anisotropic values.
  for (int i = 0; i < kAtoms; ++i)
    l.push_back(Label(i) + " 0.0211(5) 0.0245(5) 0.0233(5) 0.0012(4) 0.0034(4) -0.0021(4)");
  l.insert(l.end(),
           {"", "_geom_special_details", ";",
            " All esds (except the esd in the dihedral angle between two l.s. planes)",
            " are estimated using the full covariance matrix.", ";", "", "loop_",
            " _geom_bond_atom_site_label_1", " _geom_bond_atom_site_label_2",
            " _geom_bond_distance", " _geom_bond_site_symmetry_2", " _geom_bond_publ_flag"});
  // A bond between each consecutive pair of labels gives 23 rows for 24 atoms, with distances from
  // 1.380 to 1.402.
  for (int i = 0; i + 1 < kAtoms; ++i)
    l.push_back(fmt::format("{} {} 1.{:03d}(2) . ?", Label(i), Label(i + 1), 380 + i));
  l.insert(l.end(),
           {"", "loop_", " _geom_angle_atom_site_label_1", " _geom_angle_atom_site_label_2",
            " _geom_angle_atom_site_label_3", " _geom_angle", " _geom_angle_site_symmetry_1",
            " _geom_angle_site_symmetry_3", " _geom_angle_publ_flag"});
  // Angles over each run of three labels give 22 rows, from 110.1 for i = 0 to 131.1 for i = 21.
  for (int i = 0; i + 2 < kAtoms; ++i)
    l.push_back(
        fmt::format("{} {} {} 1{:02d}.1(2) . . ?", Label(i), Label(i + 1), Label(i + 2), 10 + i));
  l.insert(l.end(),
           {"", "loop_", " _geom_torsion_atom_site_label_1", " _geom_torsion_atom_site_label_2",
            " _geom_torsion_atom_site_label_3", " _geom_torsion_atom_site_label_4",
            " _geom_torsion", " _geom_torsion_site_symmetry_1", " _geom_torsion_site_symmetry_2",
            " _geom_torsion_site_symmetry_3", " _geom_torsion_site_symmetry_4",
            " _geom_torsion_publ_flag"});
  // Torsions over each run of four labels give 21 rows, from -100.5 for i = 0 to -120.5 for i =
  // 20.
  for (int i = 0; i + 3 < kAtoms; ++i)
    l.push_back(fmt::format("{} {} {} {} -1{:02d}.5(2) . . . . ?", Label(i), Label(i + 1),
                            Label(i + 2), Label(i + 3), i));
  // One hydrogen bond row and the residual density items come next, then the opening of the
  // semicolon text field that holds the embedded .res text.
  l.insert(l.end(),
           {"", "loop_", " _geom_hbond_atom_site_label_D", " _geom_hbond_atom_site_label_H",
            " _geom_hbond_atom_site_label_A", " _geom_hbond_distance_DH",
            " _geom_hbond_distance_HA", " _geom_hbond_distance_DA", " _geom_hbond_angle_DHA",
            " _geom_hbond_site_symmetry_A", "N3 H3 O4  0.88 2.01 2.871(2) 166.2 2_656", "",
            "_refine_diff_density_max    0.321", "_refine_diff_density_min   -0.234",
            "_refine_diff_density_rms    0.045", "", "_shelx_res_file", ";"});
  // These are the same lines that are written separately as big.res, so the embedded and separate
  // copies agree.
  for (auto &line : ResLines())
    l.push_back(line);
  // Closes the .res field with its checksum item and opens the reflection field.
  l.insert(l.end(), {";", "_shelx_res_checksum   12345", "", "_shelx_hkl_file", ";"});
  // Reflection lines use widths 4, 4, 4, 8 and 8. h runs from -13 to 13 fastest, k from -14 to 14
  // once every 27 lines, and l from -16 to 16 once every 783 lines, so the indices repeat after 27
  // * 29 * 33 = 25,839 lines. For example, i = 28 gives h = -12, k = -13, l = -16, Fo-squared 10 +
  // 1036 / 7 = 158.00 and sigma 3.80.
  for (int i = 0; i < reflections; ++i)
    l.push_back(fmt::format("{:4d}{:4d}{:4d}{:8.2f}{:8.2f}", i % 27 - 13, i / 27 % 29 - 14,
                            i / 783 % 33 - 16, 10.0 + (i * 37 % 9000) / 7.0,
                            1.0 + (i % 50) / 10.0));
  // The zero line ends the reflection list, and the field then closes.
  l.insert(l.end(), {"   0   0   0    0.00    0.00", ";", "_shelx_hkl_checksum   67890", ""});
  // A single line may hold two lines of the generator.
  std::vector<std::string> out;
  // Splits each entry at every newline and keeps the piece after the last newline as well, so an
  // entry without a newline passes through unchanged.
  for (const auto &line : l) {
    size_t from = 0;
    for (size_t nl; (nl = line.find('\n', from)) != std::string::npos; from = nl + 1)
      out.push_back(line.substr(from, nl - from));
    out.push_back(line.substr(from));
  }
  return out;
}

// Generating and writing the CIF happens once, outside the timing. Each iteration copies the
// loaded template, reads the CIF from disk, merges it and saves the result, so the file input and
// output are measured too.
void BM_CifMerge(benchmark::State &state) {
  const int reflections = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = ShelxlCif(reflections);
  // The files for manual opening are written only in the 40,000 run, and only when the variable is
  // set.
  if (const char *out = std::getenv("ORVA_BENCH_CIF_DIR"); out && reflections == 40000) {
    common::WriteLines(fs::path(out) / "big.cif", lines, common::LineEnd::Lf);
    common::WriteLines(fs::path(out) / "big.res", ResLines(), common::LineEnd::Lf);
  }
  // The process id in the folder name keeps concurrent runs from sharing the folder.
  const fs::path folder = fs::temp_directory_path() / fmt::format("bench-cif-merge-{}", getpid());
  fs::create_directories(folder);
  common::WriteLines(folder / "big.cif", lines, common::LineEnd::Lf);
  // The template path comes from the build-time SUITE_DATA_DIR macro. The template is loaded once
  // and copied in each iteration, so every merge starts from the same sheet.
  const orva::CifSheet tpl = orva::LoadTemplate(fs::path(SUITE_DATA_DIR) / "template.cif");
  for (auto _ : state) {
    orva::CifSheet sheet = tpl;
    orva::CifSheet shelxl = orva::LoadPlain(folder / "big.cif");
    // The name and date are fixed strings, so the output does not depend on the clock.
    orva::MergeShelxl(sheet, shelxl, "big", "2026-01-01");
    orva::SaveSheet(sheet, folder / "out.cif", common::LineEnd::Lf);
    benchmark::DoNotOptimize(sheet.data());
  }
  // Throughput is reported per reflection line, the part of the input that grows with the
  // argument.
  state.SetItemsProcessed(state.iterations() * reflections);
  fs::remove_all(folder);
}
// Two sizes show how the merge time grows with the reflection count.
BENCHMARK(BM_CifMerge)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
