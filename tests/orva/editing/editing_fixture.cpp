/*
 * Builds workspaces for the editing tests, either in memory (SmallStructure: seven non-H atoms,
 * three H atoms and two peaks in a 10 x 8 x 12 orthogonal cell) or by reading a fixture file
 * copied into a temporary directory. The arrays are indexed from 1, and Set_Array_MaxClick must
 * run after the limits are chosen because it sizes them. PlaceInView, ScreenXOf and ScreenYOf
 * share the view settings that SmallStructure fixes, and IndexOf finds an atom by label.
 */
#include "editing_fixture.h"

#include "common/text_file.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/ins_reader.h"
#include "support/temp_dir.h"

namespace editingtest {

void SetHeader(orva::Workspace &ws, const std::vector<std::string> &lines) {
  ws.Doc.HeaderLines = lines;
  // Resizing after the copy keeps slots up to CmdMax valid, while HeaderCount still records only
  // the lines given. DeriveHeaderRows runs last because it reads both.
  ws.Doc.HeaderLines.resize(ws.Limits.CmdMax + 1);
  ws.Doc.HeaderCount = static_cast<int>(lines.size());
  orva::DeriveHeaderRows(ws.Doc);
}

orva::Workspace SmallStructure() {
  orva::Workspace ws;
  ws.Limits = orva::ArrayLimits::Defaults();
  // Smaller than the defaults; the limits must be set before Set_Array_MaxClick so that the arrays
  // take these sizes.
  ws.Limits.ExpMax = 200;
  ws.Limits.AtmMax = 100;
  ws.Set_Array_MaxClick();
  SetHeader(ws, {"TITL test in P2(1)/c", "CELL 0.71073 10 8 12 90 90 90", "ZERR 4 0 0 0 0 0 0",
                 "LATT 1", "SYMM -X, 0.5+Y, 0.5-Z", "SFAC C H N O", "UNIT 24 32 4 8", "L.S. 4",
                 "BOND $H", "FMAP 2", "PLAN 20", "WGHT 0.1"});
  ws.Cell.CellA = 10;
  ws.Cell.CellB = 8;
  ws.Cell.CellC = 12;
  ws.Cell.CellAlpha = ws.Cell.CellBeta = ws.Cell.CellGamma = 90;
  ws.Cell.CellZ = 4;
  // All cell angles are 90 degrees, so the orthogonalisation matrix is diagonal with the cell
  // lengths on it.
  ws.Cell.OrthoMatrix[1][1] = 10;
  ws.Cell.OrthoMatrix[2][2] = 8;
  ws.Cell.OrthoMatrix[3][3] = 12;
  ws.SfacCount = 4;
  const char *sym[] = {"", "C", "H", "N", "O"};
  const double w[] = {0, 12.0107, 1.00794, 14.0067, 15.9994};
  for (int e = 1; e <= 4; ++e) {
    ws.SfacSymbols[e] = sym[e];
    ws.ElemWeights[e] = w[e];
    ws.ElemRadii[e] = 0.7;
  }
  // Only C6 is given the fifth value, so its occupancy of 0.5 differs from that of the other
  // atoms.
  const Atom nonH[] = {{"C1", 1, 0.1, 0.1, 0.1}, {"C2", 1, 0.2, 0.1, 0.1},
                       {"C3", 1, 0.3, 0.1, 0.1}, {"C4", 1, 0.4, 0.1, 0.1},
                       {"C5", 1, 0.5, 0.1, 0.1}, {"C6", 1, 0.6, 0.1, 0.1, 0.5},
                       {"O1", 4, 0.7, 0.1, 0.1}};
  int i = 0;
  for (const auto &a : nonH) {
    ++i;
    ws.AtomLabels[i] = a.label;
    ws.AtomElem[i] = a.elem;
    ws.FracX[1][i] = a.x;
    ws.FracY[1][i] = a.y;
    ws.FracZ[1][i] = a.z;
    ws.AtomOcc[i] = a.occ;
  }
  ws.AsymAtomCount = ws.AtomCount = i;
  const Atom hs[] = {{"H1", 2, 0.1, 0.2, 0.1}, {"H2", 2, 0.2, 0.2, 0.1}, {"H3", 2, 0.3, 0.2, 0.1}};
  i = 0;
  // Only the label, element and occupancy are copied for the H atoms, so their fractional
  // coordinates keep their initial values.
  for (const auto &a : hs) {
    ++i;
    ws.HLabels[i] = a.label;
    ws.HElem[i] = a.elem;
    ws.HOcc[i] = a.occ;
  }
  ws.AsymHCount = ws.HCount = i;
  ws.AsymPeakCount = ws.PeakCount = 2;
  ws.PeakHeights[1] = 1.5;
  ws.PeakHeights[2] = 0.4;
  ws.View.PaintWidth = ws.View.PaintHeight = ws.View.PaintScale = 400;
  ws.View.ViewScale = 20;
  // Spread everything out on a grid so no two atoms are near each other.
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 7; ++j)
      PlaceInView(ws, k, j, -8 + 2.0 * j, -6 + 4.0 * k);
  return ws;
}

void PlaceInView(orva::Workspace &ws, int kind, int i, double x, double y) {
  ws.CartX[kind][i] = x;
  ws.CartY[kind][i] = y;
  ws.CartZ[kind][i] = 0;
}

// Uses the centre 200 (PaintWidth / 2) and 400 / 20 = PaintScale / ViewScale = 20 pixels per unit;
// x = -6 gives 80. Screen y grows downward, so y is subtracted.
double ScreenXOf(double x) {
  return 200 + x * 400 / 20;
}
double ScreenYOf(double y) {
  return 200 - y * 400 / 20;
}

orva::Workspace ReadFixture(const std::filesystem::path &tmp, const std::string &fixture) {
  // Copies the program data and the fixture into tmp, so the read works on copies.
  // ReAssignFV1Click then runs on the workspace that was read.
  testsupport::CopyProgramData(tmp / "program");
  const std::filesystem::path copy = tmp / std::filesystem::path(fixture).filename();
  std::filesystem::copy_file(testsupport::FixturePath(fixture), copy);
  orva::Workspace start;
  start.Paths.StartupDir = tmp / "program";
  start.Limits = orva::ArrayLimits::Defaults();
  start.Set_Array_MaxClick();
  orva::ReaderEvents ev;
  orva::Workspace ws = orva::ReadInstructionFile(start, copy, ev);
  orva::ReAssignFV1Click(ws);
  return ws;
}

int IndexOf(const orva::Workspace &ws, int kind, const std::string &label) {
  const auto &labels = kind == orva::NonH ? ws.AtomLabels : ws.HLabels;
  // Searches only the asymmetric atoms of the given kind and ignores residues, so with a repeated
  // label the first index wins. Returns 0 when nothing matches.
  for (int i = 1; i <= (kind == orva::NonH ? ws.AsymAtomCount : ws.AsymHCount); ++i)
    if (common::TrimControl(labels[static_cast<size_t>(i)]) == label)
      return i;
  return 0;
}

} // namespace editingtest
