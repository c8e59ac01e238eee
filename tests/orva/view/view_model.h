// Small structures built by hand for the view tests: a cell, atoms, H atoms and peaks.
#pragma once
#include "orva/model/workspace.h"
#include "orva/view/unit_cell.h"

#include <cmath>
#include <string>

namespace viewtest {

// Colours of the test palette (platform integers).
inline constexpr int Background = 0xFFFFFF, BondColor = 0x000000, HStick = 0x808080,
                     PeakBond = 0x00A0A0, NonHLabel = 0x008000, HLabel = 0x800080,
                     PeakLabelColor = 0xC00000, Sel1 = 0x0000C0, Sel2 = 0x00C000,
                     CellBox = 0x404040, DistanceColor = 0x00C0C0, Carbon = 0x303030,
                     Nitrogen = 0xFF4040;

// SFAC 1 = C (0.77), 2 = H (0.32), 3 = N (0.75); entry 0 is the peak radius.
inline orva::Workspace HandWorkspace(double a = 10, double b = 10, double c = 10, double alpha = 90,
                                     double beta = 90, double gamma = 90) {
  orva::Workspace ws;
  ws.Limits = orva::ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  // Converts degrees to radians.
  const double d = M_PI / 180;
  // Rows 1 to 3 are the a, b and c edges in angstrom, with a along x and b in the xy plane. The
  // defaults give 10 on the diagonal and, up to the rounding of cos 90, zero elsewhere.
  auto &m = ws.Cell.OrthoMatrix;
  m[1][1] = a;
  m[2][1] = b * std::cos(gamma * d);
  m[2][2] = b * std::sin(gamma * d);
  m[3][1] = c * std::cos(beta * d);
  m[3][2] =
      c * (std::cos(alpha * d) - std::cos(beta * d) * std::cos(gamma * d)) / std::sin(gamma * d);
  // The z part is what remains of c's length after its x and y parts, so each row's length equals
  // its cell edge.
  m[3][3] = std::sqrt(c * c - m[3][1] * m[3][1] - m[3][2] * m[3][2]);
  ws.ElemRadii[0] = 0.77;
  // Indices 1 to 3 follow the SFAC numbers; entry 0 is given the carbon value.
  ws.ElemRadii[1] = 0.77;
  ws.ElemRadii[2] = 0.32;
  ws.ElemRadii[3] = 0.75;
  ws.ElemColors[1] = Carbon;
  ws.ElemColors[2] = HStick;
  ws.ElemColors[3] = Nitrogen;
  ws.SfacCount = 3;
  // Index 0 is unused; entries 1 to 11 go into Graphics.Colors, so the palette constants match the
  // colours a drawing uses.
  const int colors[12] = {0,      Background,     BondColor, HStick, PeakBond, NonHLabel,
                          HLabel, PeakLabelColor, Sel1,      Sel2,   CellBox,  DistanceColor};
  for (int n = 1; n <= 11; ++n)
    ws.Graphics.Colors[static_cast<size_t>(n)] = colors[n];
  // Index 0 is unused; only entries 1 to 10 are copied into Graphics.Sizes.
  const int sizes[11] = {0, 2, 20, 1, 1, 1, 1, 1, 280, 5, 24};
  for (int n = 1; n <= 10; ++n)
    ws.Graphics.Sizes[static_cast<size_t>(n)] = sizes[n];
  return ws;
}

inline int AddAtom(orva::Workspace &ws, const std::string &label, int sfac, double x, double y,
                   double z, int aniso = 1) {
  // Atoms are numbered from 1. The displayed count is set equal to the asymmetric count, so no
  // symmetry copies exist.
  int i = ++ws.AsymAtomCount;
  ws.AtomLabels[i] = label;
  ws.AtomElem[i] = sfac;
  ws.FracX[orva::NonH][i] = x;
  ws.FracY[orva::NonH][i] = y;
  ws.FracZ[orva::NonH][i] = z;
  ws.AtomAniso[i] = aniso;
  ws.AtomCount = ws.AsymAtomCount;
  return i;
}

inline int AddH(orva::Workspace &ws, const std::string &label, double x, double y, double z) {
  int i = ++ws.AsymHCount;
  ws.HLabels[i] = label;
  // H atoms always get SFAC 2, the H entry set up in HandWorkspace.
  ws.HElem[i] = 2;
  ws.FracX[orva::Hydrogen][i] = x;
  ws.FracY[orva::Hydrogen][i] = y;
  ws.FracZ[orva::Hydrogen][i] = z;
  ws.HCount = ws.AsymHCount;
  return i;
}

inline int AddPeak(orva::Workspace &ws, double height, double x, double y, double z) {
  int i = ++ws.AsymPeakCount;
  ws.PeakHeights[i] = height;
  ws.FracX[orva::Peak][i] = x;
  ws.FracY[orva::Peak][i] = y;
  ws.FracZ[orva::Peak][i] = z;
  // As with atoms, the displayed peak count follows the asymmetric count.
  ws.PeakCount = ws.AsymPeakCount;
  return i;
}

// The frame of reference as an open sets it up: cell, centring, scale.
inline void Frame(orva::Workspace &ws) {
  // Cell and centroid come first; DetectMaxMin then centres and scales around them.
  orva::UnitCellClick(ws);
  orva::DetectMaxMin(ws);
}

// Places a displayed atom directly at view coordinates (angstrom).
inline void SetCart(orva::Workspace &ws, int kind, int i, double x, double y, double z) {
  // Only the view coordinates are written; the fractional ones are left as they were.
  ws.CartX[kind][i] = x;
  ws.CartY[kind][i] = y;
  ws.CartZ[kind][i] = z;
}

} // namespace viewtest
