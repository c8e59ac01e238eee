/*
 * Builds every Orva window once, the main window first, and finds the program folder. Every other
 * window is built from a reference to the main window, except Form21, which takes none, and
 * Form36, which is built from Form10 and then linked back to it. The unique_ptr members own the
 * windows and release them in reverse order of declaration, whatever order the constructor builds
 * them in.
 */
#include "orva/app/ui/windows.h"

#include "orva/cif/ui/cif_editor_window.h"
#include "orva/cif/ui/cif_line_edit_window.h"

#include "orva/editing/ui/locate_distance_window.h"
#include "orva/editing/ui/locate_window.h"
#include "orva/editing/ui/plane_window.h"
#include "orva/exchange/ui/gaussian_window.h"
#include "orva/editing/ui/atom_editor_window.h"
#include "orva/editing/ui/atom_table_window.h"
#include "orva/editing/ui/fixing_codes_window.h"
#include "orva/editing/ui/global_edition_window.h"
#include "orva/editing/ui/overall_shift_window.h"
#include "orva/editing/ui/parameter_setter_window.h"
#include "orva/editing/ui/working_coordinates_window.h"
#include "orva/shelx/ui/file_list_window.h"
#include "orva/shelx/ui/formula_window.h"
#include "orva/shelx/ui/job_command_window.h"
#include "orva/shelx/ui/listing_windows.h"
#include "orva/shelx/ui/peaks_window.h"
#include "orva/shelx/ui/hfix_rules_window.h"
#include "orva/shelx/ui/ins_editor_window.h"
#include "orva/shelx/ui/text_editor_window.h"
#include "orva/view/ui/about_window.h"
#include "orva/view/ui/distance_list_window.h"
#include "orva/view/ui/distances_angles_window.h"
#include "orva/view/ui/help_windows.h"
#include "orva/view/ui/element_definitions_window.h"
#include "orva/view/ui/ellipse_params_window.h"
#include "orva/view/ui/graphics_settings_window.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/websites_window.h"
#include "orva/view/ui/packing_range_window.h"
#include "orva/view/ui/wait_window.h"

namespace orva {

OrvaWindows::OrvaWindows(common::Dialogs& dialogs, const std::filesystem::path& startupDir) {
  Form1 = std::make_unique<TForm1>(dialogs, startupDir);
  // Form1 gets its pointer to this set before any other window exists; every later window but
  // Form21 is constructed from *Form1.
  Form1->windows = this;
  Form2 = std::make_unique<TForm2>(*Form1);
  Form3 = std::make_unique<TForm3>(*Form1);
  Form4 = std::make_unique<TForm4>(*Form1);
  Form5 = std::make_unique<TForm5>(*Form1);
  Form6 = std::make_unique<TForm6>(*Form1);
  Form7 = std::make_unique<TForm7>(*Form1);
  Form8 = std::make_unique<TForm8>(*Form1);
  Form9 = std::make_unique<TForm9>(*Form1);
  Form11 = std::make_unique<TForm11>(*Form1);
  Form10 = std::make_unique<TForm10>(*Form1);
  Form12 = std::make_unique<TForm12>(*Form1);
  Form13 = std::make_unique<TForm13>(*Form1);
  Form16 = std::make_unique<TForm16>(*Form1);
  Form19 = std::make_unique<TForm19>(*Form1);
  Form20 = std::make_unique<TForm20>(*Form1);
  Form23 = std::make_unique<TForm23>(*Form1);
  Form24 = std::make_unique<TForm24>(*Form1);
  Form26 = std::make_unique<TForm26>(*Form1);
  Form27 = std::make_unique<TForm27>(*Form1);
  Form29 = std::make_unique<TForm29>(*Form1);
  Form30 = std::make_unique<TForm30>(*Form1);
  Form32 = std::make_unique<TForm32>(*Form1);
  Form33 = std::make_unique<TForm33>(*Form1);
  Form35 = std::make_unique<TForm35>(*Form1);
  Form14 = std::make_unique<TForm14>(*Form1);
  Form15 = std::make_unique<TForm15>(*Form1);
  Form17 = std::make_unique<TForm17>(*Form1);
  Form18 = std::make_unique<TForm18>(*Form1);
  Form21 = std::make_unique<TForm21>();
  Form25 = std::make_unique<TForm25>(*Form1);
  Form28 = std::make_unique<TForm28>(*Form1);
  Form34 = std::make_unique<TForm34>(*Form1);
  // Form36 is declared after Form10, so it is destroyed first and the Form10 it was built from
  // stays valid for its whole life.
  Form36 = std::make_unique<TForm36>(*Form10);
  Form10->Form36 = Form36.get();
  Form37 = std::make_unique<TForm37>(*Form1);
}

// Defaulted here, where every TForm type is complete, because unique_ptr needs the complete type
// to delete its window.
OrvaWindows::~OrvaWindows() = default;

std::filesystem::path ProgramFolder(const std::filesystem::path& executableDir) {
  std::error_code ec;
  auto cur = std::filesystem::current_path(ec);
  // The error_code overloads keep a failure to read the current folder or test the file from
  // throwing; either failure falls back to the executable's folder, which is returned even if it
  // has no elems.inf.
  if (!ec && std::filesystem::exists(cur / "elems.inf", ec)) return cur;
  return executableDir;
}

} // namespace orva
