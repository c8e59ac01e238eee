/*
 * Moves the view by rewriting the Cartesian view coordinates in place. Every turn and shift goes
 * through one visitor over the nine reference points of row 2 and each counted atom, hydrogen atom
 * and peak; in the Adjust mode it skips selected atoms. The step helpers turn a control's new
 * position into an angle or shift step, store it and the delay factors in ViewState, and overwrite
 * the caller's last position. Each control must therefore keep passing the same last-position
 * variable. Zoom maps a control value to ViewScale, and the width buttons keep the derived pen
 * widths tied to the bond width.
 */
#include "orva/view/navigation.h"

#include "common/number_text.h"
#include "orva/view/geometry.h"

#include <algorithm>
#include <cmath>

namespace orva {

// Each step away from 100 is one factor of 1.06, applied by a loop. Zoom 98 gives base * 1.06 *
// 1.06 = base * 1.1236, zoom 102 gives base / 1.1236, and zoom 100 returns base unchanged.
double ZoomedScale(double base, int zoom) {
  int a = 100 - zoom;
  double s = base;
  if (a > 0)
    for (int n = 0; n < a; ++n)
      s *= 1.06;
  else if (a < 0)
    for (int n = 0; n < -a; ++n)
      s /= 1.06;
  return s;
}

int ZoomLimit(const Workspace &ws) {
  // The nearest non-hydrogen atom, or hydrogen atom when there is none.
  double nearest = -1;
  // Hydrogen atoms are only measured when no non-hydrogen atom was counted, because the loop
  // breaks as soon as nearest has been set.
  for (int kind : {NonH, Hydrogen}) {
    const int n = kind == NonH ? ws.AtomCount : ws.HCount;
    // Index 0 is unused. The vector size also bounds i, so a count larger than the stored
    // coordinates cannot read past the end.
    for (int i = 1; i <= n && i < static_cast<int>(ws.CartX[kind].size()); ++i) {
      const double r =
          std::sqrt(ws.CartX[kind][i] * ws.CartX[kind][i] + ws.CartY[kind][i] * ws.CartY[kind][i] +
                    ws.CartZ[kind][i] * ws.CartZ[kind][i]);
      if (nearest < 0 || r < nearest)
        nearest = r;
    }
    if (nearest >= 0)
      break;
  }
  // The reset slab (10) holds |z| < ViewScale / 2, and the surface's shorter half-side shows
  // the same reach in the plane: the atom stays in both with the margin of the base scale.
  const double least = 2.2 * nearest;
  int zoom = 100;
  // Zoom climbs while the next step's scale still reaches 2.2 times the nearest distance. For
  // example, base 10 and nearest 2 give least 4.4; zoom 114 gives 10 / 2.2609 = 4.42, but zoom 115
  // would give 4.17, so the result is 114. With no atom at all, nearest stays -1, least is
  // negative, and the loop runs to 300.
  while (zoom < 300 && ZoomedScale(ws.View.BaseViewScale, zoom + 1) >= least)
    ++zoom;
  return zoom;
}

namespace {

// Applies a linear map to every moving point: reference points 1..9 of row 2, atoms and
// hydrogen atoms (unless held in the Adjust mode), and every peak.
template <class F> void ForEachMovingPoint(Workspace &ws, F &&f) {
  ReferencePoints &rp = ws.RefPoints;
  for (int p = 1; p <= 9; ++p)
    f(rp.X[2][p], rp.Y[2][p], rp.Z[2][p]);
  const bool adjust = ws.Modes.Adjust;
  const int counts[4] = {0, ws.AtomCount, ws.HCount, ws.PeakCount};
  for (int kind = NonH; kind <= Peak; ++kind) {
    auto &X = ws.CartX[kind];
    auto &Y = ws.CartY[kind];
    auto &Z = ws.CartZ[kind];
    const auto &flags = ws.SelFlags[kind];
    // counts is indexed by kind, so its slot 0 is a filler. Each count is clamped to the vector
    // size minus one, so a count larger than the stored coordinates stops at the last element.
    int n = std::min<int>(counts[kind], static_cast<int>(X.size()) - 1);
    for (int i = 1; i <= n; ++i) {
      // Peaks move even in the Adjust mode, and atoms with no flag entry are treated as
      // unselected.
      if (adjust && kind != Peak && i < static_cast<int>(flags.size()) && flags[i] == 1)
        continue;
      f(X[i], Y[i], Z[i]);
    }
  }
}

} // namespace

void RotateAboutX(Workspace &ws, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // The original y and z are held in y0 and z0 because both new values need both old ones.
  ForEachMovingPoint(ws, [&](double &, double &y, double &z) {
    double y0 = y, z0 = z;
    y = c * y0 - s * z0;
    z = s * y0 + c * z0;
  });
}

void RotateAboutY(Workspace &ws, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // This is the right-handed rotation about Y: z' = c z - s x and x' = s z + c x.
  ForEachMovingPoint(ws, [&](double &x, double &, double &z) {
    double x0 = x, z0 = z;
    z = c * z0 - s * x0;
    x = s * z0 + c * x0;
  });
}

void RotateAboutZ(Workspace &ws, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  ForEachMovingPoint(ws, [&](double &x, double &y, double &) {
    double x0 = x, y0 = y;
    x = c * x0 - s * y0;
    y = s * x0 + c * y0;
  });
}

void RotateAboutInPlaneAxis(Workspace &ws, double dir, double angle) {
  const double a = std::cos(dir), b = std::sin(dir), c = std::cos(angle), e = std::sin(angle);
  // This is the rotation matrix about the unit axis (sin dir, cos dir, 0). For example, dir = 0
  // gives the axis (0, 1, 0) and the matrix {{c,0,e},{0,1,0},{-e,0,c}}, which is the same turn as
  // RotateAboutY.
  const double m[3][3] = {{a * a * c + b * b, a * b * (1 - c), a * e},
                          {a * b * (1 - c), a * a + b * b * c, -b * e},
                          {-a * e, b * e, c}};
  ForEachMovingPoint(ws, [&](double &x, double &y, double &z) {
    double x0 = x, y0 = y, z0 = z;
    x = m[0][0] * x0 + m[0][1] * y0 + m[0][2] * z0;
    y = m[1][0] * x0 + m[1][1] * y0 + m[1][2] * z0;
    z = m[2][0] * x0 + m[2][1] * y0 + m[2][2] * z0;
  });
}

void ShiftAlong(Workspace &ws, int axis, double step) {
  // Axis 1 moves x and axis 2 moves y; any other value moves z.
  ForEachMovingPoint(ws, [&](double &x, double &y, double &z) {
    (axis == 1 ? x : axis == 2 ? y : z) += step;
  });
}

int DisplayedCount(const Workspace &ws) {
  return ws.AtomCount + ws.HCount + ws.PeakCount;
}

double RotationStep(ViewState &v, int &last, int now, double k1, double k2, int n) {
  // The position difference is divided by DegPerRad, so positions count in degrees. The pause is
  // based on the absolute angle, so both directions wait equally long.
  double angle = (now - last) / DegPerRad;
  v.RotAngle = angle;
  last = now;
  v.DelayFactor1 = k1;
  v.DelayFactor2 = k2;
  v.RedrawPause = RedrawDelay(v, n, std::fabs(angle));
  return angle;
}

double ShiftStepFromTrackBar(ViewState &v, int &last, int now) {
  // Example: moving from 40 to 50 with ViewScale 20 gives a step of 10 * 20 / 100 = 2.
  v.ShiftStep = (now - last) * v.ViewScale / 100;
  last = now;
  return v.ShiftStep;
}

double ShiftStepFromSpinner(ViewState &v, int &last, int now, int speed) {
  // Example: one spinner step with ViewScale 20 and speed 100 gives 20 * 100 / 40000 = 0.05.
  v.ShiftStep = (now - last) * v.ViewScale * speed / 40000;
  last = now;
  return v.ShiftStep;
}

int ShiftPause(ViewState &v, int n) {
  v.DelayFactor1 = 0.8;
  v.DelayFactor2 = 1.0;
  // The step is converted back to hundredths of ViewScale, the same units a track-bar move
  // produces. A zero ViewScale gives step 0 instead of a division by zero.
  double step = v.ViewScale != 0 ? std::fabs(v.ShiftStep * 100 / v.ViewScale) : 0;
  v.RedrawPause = RedrawDelay(v, n, step);
  return v.RedrawPause;
}

namespace {
void FollowBondWidth(GraphicsSettings &g) {
  // Half the bond width is rounded and then held at 1 or more and at 10 or less. Bond width 4
  // gives 2, and width 1 gives 0.5, which is lifted to 1.
  int half = std::max(1, common::RoundToInt(g.Sizes[1] / 2.0));
  for (int n : {3, 4, 5, 6, 7})
    g.Sizes[static_cast<size_t>(n)] = std::min(10, half);
}
} // namespace

void DrawingWidthsUp(GraphicsSettings &g) {
  // Bond width goes up by 1 to a cap of 10, and ball size goes up by 10 to a cap of 100.
  g.Sizes[1] = std::min(10, g.Sizes[1] + 1);
  g.Sizes[2] = std::min(100, g.Sizes[2] + 10);
  FollowBondWidth(g);
}

void DrawingWidthsDown(GraphicsSettings &g) {
  if (g.Sizes[1] > 1)
    g.Sizes[1] -= 1;
  if (g.Sizes[2] > 10)
    g.Sizes[2] -= 10;
  FollowBondWidth(g);
}

void ResetNavigationState(Workspace &ws, int w, int h) {
  ViewState &v = ws.View;
  v.RotPosX = v.RotPosY = v.RotPosZ = 0;
  v.ShiftPosX = v.ShiftPosY = v.ShiftPosZ = 0;
  v.PaintHeight = h;
  v.PaintWidth = w;
  // PaintScale takes the shorter side, so the picture fits both dimensions.
  v.PaintScale = std::min(w, h);
  // In the group-move mode the picks define the group, so they survive the reset.
  if (!ws.Modes.MoveGrp)
    ws.PickCount = 0;
  v.MouseStartX = w / 2;
  v.MouseStartY = h / 2;
  v.DelayFactor1 = 1.0;
  // Zeros mark the distance overlay's two atoms as unset, and BondDistanceOverlay then draws
  // nothing.
  ws.DistAtom1Set = ws.DistAtom1Index = ws.DistAtom2Set = ws.DistAtom2Index = 0;
}

} // namespace orva
