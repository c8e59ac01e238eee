/*
 * Supplies the fixed texts of the information windows: the about labels, the web resource entries,
 * a memo built from those entries, and three help texts. The about record and the resource list
 * are function-local statics. They are built once, on first call, and returned by reference, so
 * callers may keep the reference for the program's life. The memo and help functions build a new
 * vector of lines on each call and hold no state. The about record takes its update line from
 * AboutUpdatedText. The memo reads the resource list in its stored order but writes its own
 * revision line.
 */
#include "orva/view/info_texts.h"

namespace orva {

const AboutText &AboutTexts() {
  // The braces fill the members in declaration order: Label1, Label2, Label7, Label11, Label12,
  // Label13, Label8, Label3, then Further. Reordering the struct's members would therefore move
  // these strings to other labels. The language initializes the static only once, even if several
  // threads reach it first together.
  static const AboutText t{
      "Orva2025d",
      "Multipurpose  Program for Molecular Science",
      "# Shelxl-2019/2 Structure Refinement",
      "# Viewing and/or Handling Structures ",
      "Studied for DFT Calculations ",
      "# Model Structures Development",
      "This program is offered as it is, without any warranty. Check every result before you "
      "use or publish it.",
      AboutUpdatedText(),
      {"A workbench for small-molecule structures refined with SHELXL:",
       "open *.ins/*.res files, view and turn the structure, pick atoms,",
       "write restraints and constraints, and save the next *.ins.",
       "Exchange: CIF, FDAT, XYZ, Cartesian and PDB coordinates."}};
  // Returns the static itself, so every caller sees the same object and no copy is made here.
  return t;
}

const std::string &AboutUpdatedText() {
  // AboutTexts copies this string into Label3, so this one literal sets the update line in both
  // places.
  static const std::string t = "2025-08-31 Updated";
  return t;
}

const std::vector<WebResource> &WebResources() {
  // The memo lists the entries in this order. The final entry carries a wording in place of an
  // address, and the memo prints it indented like the others.
  static const std::vector<WebResource> list{
      {"SHELXL (the SHELX programs, also for Windows)", "https://shelx.uni-goettingen.de/"},
      {"SHELXL-97 manual", "https://shelx.uni-goettingen.de/shelxl.php"},
      {"ORTEP-3 for Windows", "https://www.chem.gla.ac.uk/~louis/software/ortep3/"},
      {"PLATON for Windows", "https://www.chem.gla.ac.uk/~louis/software/platon/"},
      {"checkCIF report (IUCr)", "https://checkcif.iucr.org/"},
      {"CIF publication tools: checkCIF, printCIF, plotCIF, platonPlot, pubBio",
       "https://journals.iucr.org/services/cif/checking/"},
      {"CIF publication tools: publCIF", "https://publcif.iucr.org/"},
      {"CIF publication tools: catCIF", "https://www.iucr.org/resources/cif/software"},
      {"International Union of Crystallography", "https://www.iucr.org/"},
      {"Orva (this program)", "see the README shipped with this installation"},
  };
  // Returned by reference to the static, so iteration by callers never copies the list.
  return list;
}

std::vector<std::string> WebResourcesMemo() {
  // Starts with a heading and one blank line. Each resource then adds three lines: a bulleted
  // title, an indented address and a blank. The ten entries give 2 + 30 + 1 = 33 lines once the
  // revision line is added.
  std::vector<std::string> lines{"Relevant websites (addresses to copy into your browser)", ""};
  for (const auto &r : WebResources()) {
    lines.push_back("* " + r.title);
    lines.push_back("    " + r.address);
    lines.push_back("");
  }
  // This revision line is a literal of its own and is not read from AboutUpdatedText, so changing
  // one does not change the other.
  lines.push_back("Revised: 2025-08-31");
  return lines;
}

std::vector<std::string> QuickReferenceHelp() {
  // A new vector is returned on each call. The dotted leaders line the descriptions up in a column
  // only when the memo uses a fixed-width font, so edits keep the same widths.
  return {
      "Quick References; How to Use Orva",
      "",
      "Mouse on the drawing (while \"Mouse Rotation\" is shown):",
      "  Left button drag ............ free rotation",
      "  Right button drag ........... rotation about Z (the axis towards you)",
      "  Shift + left button drag .... shift in the plane of the screen",
      "  Shift + right button drag ... shift along Z",
      "  Alt + left button drag ...... magnification",
      "  Alt + right button drag ..... depth of view (the slab of atoms drawn)",
      "  Note: some desktops take Alt + drag for moving windows; switch that",
      "  off in the window manager's settings, or use the zoom and depth",
      "  spinners of the navigation row instead.",
      "",
      "Double click on an empty area of the drawing switches between the",
      "structure treatment (rotation) and the selection treatment (the mode",
      "chosen in the mode menu).",
      "",
      "Ctrl + left click on an atom opens the one-atom menu:",
      "  Center ..... make the atom the centre of the view",
      "  Adopt ...... take the atom into the current mode",
      "  Locate ..... locate a new position from this atom",
      "  Delete ..... delete the atom",
      "Ctrl + right click opens the menu of view switches (labels, H atoms, peaks).",
      "",
      "Mode menu (right click on the mode indicator):",
      "  Rotate ..................... mouse turns, shifts and zooms the drawing",
      "  Name, Renumber ............. give labels to picked atoms or peaks",
      "  Delete ..................... delete picked atoms",
      "  Distance, Distances and Angles  show geometry of picked atoms",
      "  HFIX, ANIS, BIND, DFIX, SADI, FLAT, SAME, DELU  write instructions",
      "  Move Group (define group / define destination)  move by symmetry",
      "  BeISO, PARAM, PART, Adjust, Adopt, Edit  change atom parameters",
      "  Remember Selected / Remember Unselected  keep a selection",
      "  Align Vector, Plane Calculation, Angle Vctr1 vs Vctr2  geometry tools",
      "Pick atoms with the left button, then press \"Apply\"; \"Clear\" drops",
      "the selection. Save the result with File > \"Save *.ins\".",
  };
}

std::vector<std::string> RefinementGuideHelp() {
  // Built fresh on each call. The numbered steps and the example instruction file are display text
  // only; the example lines are indented by two spaces to set them apart from the steps.
  return {
      "Minimum Instructions for Shelxl structure refinment in Orva",
      "",
      "1. Get the SHELX programs (SHELXT to solve, SHELXL to refine) from their",
      "   authors and put them on your search path.",
      "2. Keep the data of one structure in its own folder: name.hkl (the",
      "   reflections, HKLF 4) and name.ins (the instructions).",
      "3. Solve the structure, for example with SHELXT. Rename its result",
      "   name_a.res to name.res, or open it directly here.",
      "4. Open the *.res in Orva (File > \"Open *.res after LS\"). Name the",
      "   peaks that are atoms (mode \"Name\"), delete the others, and save",
      "   the next name.ins (File > \"Save *.ins\"; the old file is kept as a",
      "   numbered backup).",
      "5. Run SHELXL on name (it reads name.ins and name.hkl and writes",
      "   name.res, name.lst and name.cif). Open the new name.res and repeat.",
      "6. When the atoms are placed: make them anisotropic (mode \"ANIS\" or",
      "   the \"All Aniso\" line), add hydrogen atoms with HFIX (see Commands >",
      "   \"HFIX Selection (H atoms)\"), add ACTA, and refine to convergence.",
      "7. Check the result: Commands > \"Check Duplication of Labeling\", the",
      "   CIF with the checkCIF service, and the listing name.lst.",
      "8. Generate the CIF for publication (Options > \"Generate CIF (Auto)\").",
      "",
      "Example name.ins layout:",
      "  TITL name in P2(1)/n",
      "  CELL 0.71073 10.1234 11.2345 12.3456 90 101.23 90",
      "  ZERR 4 0.0012 0.0013 0.0014 0 0.01 0",
      "  LATT 1",
      "  SYMM 1/2-X, 1/2+Y, 1/2-Z",
      "  SFAC C H N O",
      "  UNIT 48 56 8 8",
      "  L.S. 10",
      "  PLAN 20",
      "  ACTA",
      "  FMAP 2",
      "  WGHT 0.1",
      "  FVAR 1.0",
      "  C1    1    0.12345    0.23456    0.34567    11.00000    0.05",
      "  HKLF 4",
      "  END",
      "",
      "Example folder:",
      "  name.hkl  name.ins  name.res  name.lst  name.cif  name_1.ins ...",
  };
}

std::vector<std::string> CifGenerationHelp() {
  // Built fresh on each call. It is a short list of three numbered notes after a title and a blank
  // line.
  return {
      "Some Instructions for the  CIF Generation",
      "",
      "1. The template: template.cif in the program folder holds the items of",
      "   the final CIF in their order. Edit it once with your own values",
      "   (diffractometer, software, your name and address); the items that",
      "   SHELXL or the diffractometer CIF provide are filled in from those.",
      "2. The CIF editor lists the merged lines. Mark a row \"OMIT\" to leave",
      "   it out of the written CIF; unmarked rows are written as shown.",
      "3. Check the result: open the written CIF in a text editor, look for",
      "   items still holding \"?\", and run it through the checkCIF service",
      "   before you submit it.",
  };
}

} // namespace orva
