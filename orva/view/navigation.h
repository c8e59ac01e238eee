// View navigation: turns, shifts and zoom rewrite the view coordinates in place.
#pragma once
#include "orva/model/workspace.h"

namespace orva {

// ViewScale for the zoom control: BaseViewScale times 1.06 per step below 100, divided by
// 1.06 per step above 100.
double ZoomedScale(double baseViewScale, int zoom);

// The highest zoom (100 to 300) at which the atom nearest the view's centre is still drawn
// at the reset depth slab, whatever the orientation: beyond it the picture would be empty.
// Reads the view coordinates as the last re-centring left them.
int ZoomLimit(const Workspace &ws);

// Rotations about the view axes by an angle in radians, applied to row 2 of the reference
// points (1..9), every displayed atom and every peak. In the Adjust mode selected atoms
// (SelFlags 1) stay where they are; peaks always move.
void RotateAboutX(Workspace &ws, double angle);
void RotateAboutY(Workspace &ws, double angle);
void RotateAboutZ(Workspace &ws, double angle);
// Rotation by `angle` about the in-plane axis (sin dir, cos dir, 0).
void RotateAboutInPlaneAxis(Workspace &ws, double dir, double angle);
// Shift along view axis 1..3 by a step in angstrom, with the same Adjust rule.
void ShiftAlong(Workspace &ws, int axis, double step);

// Number of displayed atoms that sets the pause: AtomCount + HCount + PeakCount.
int DisplayedCount(const Workspace &ws);

// One step of a rotation control: the angle from the last position to the new one (which
// becomes the last), the delay factors and the pause. Returns the angle (radians), also
// left in RotAngle.
double RotationStep(ViewState &v, int &lastPosition, int newPosition, double k1, double k2, int n);
// A shift control: step (new - last) * ViewScale / 100 for track bars, or
// * ViewScale * speed / 40000 for spinners; the new position becomes the last.
double ShiftStepFromTrackBar(ViewState &v, int &lastPosition, int newPosition);
double ShiftStepFromSpinner(ViewState &v, int &lastPosition, int newPosition, int speed);
// The pause after a shift: factors 0.8 and 1.0 on the step in hundredths of the view.
int ShiftPause(ViewState &v, int n);

// The drawing-width buttons: up and down on bond width and ball size, then the other widths
// follow as half the bond width (ties to even, at least 1).
void DrawingWidthsUp(GraphicsSettings &g);
void DrawingWidthsDown(GraphicsSettings &g);

// The state part of the navigation reset: last positions, delay factor, picks of the
// distance overlay, the selection (kept in the group-move mode) and the mouse centre.
void ResetNavigationState(Workspace &ws, int paintWidth, int paintHeight);

} // namespace orva
