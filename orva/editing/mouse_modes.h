// The mouse modes: the exclusive mode boxes, the mode menu's commands and marks, the Rotate
// overlay and the steps of a mouse drag.
#pragma once
#include "orva/model/workspace.h"

#include <string>

namespace orva {

// The small input controls a mode shows on the drawing area.
struct ModeInputs {
  bool SpinEdit20 = false, Edit5 = false;                     // element of Name and Renumber
  bool Edit6 = false, SpinEdit21 = false, CheckBox37 = false; // Renumber
  bool SpinEdit22 = false, SpinEdit23 = false;                // HFIX m and n
  bool Edit9 = false, Edit10 = false;                         // DFIX distance and esd
  bool SpinEdit24 = false;                                    // PART number
  bool operator==(const ModeInputs &) const = default;
};

struct ModeCommandInfo {
  ModeCommand command;
  const char *item;    // the item's name
  const char *caption; // its caption in the mode menu
  MouseMode box;       // the box it checks
  const char *panelText;
  bool opensPanel5;
};

// The mode menu's commands in menu order.
const std::vector<ModeCommandInfo> &ModeCommands();
const ModeCommandInfo &ModeCommandOf(ModeCommand command);
// The caption of a mode box ("Name", "Dist/Ang", ...).
const char *ModeBoxCaption(MouseMode mode);

// Keeps the mode boxes the renderer reads (ws.Modes) in step with ws.Mouse.
void SyncViewModes(Workspace &ws);

// A mode box becomes checked: the others and "Rotate" are unchecked, the selection and the
// SelectionMemory are emptied (kept for Adjust; for MoveGrp only while a file is open).
// Returns whether the drawing is to be redrawn.
bool CheckModeBox(Workspace &ws, MouseMode mode);
// Unchecks the box (MoveGrp also unchecks "Grp" and "Dst").
void UncheckModeBox(Workspace &ws, MouseMode mode);
// "Grp" and "Dst": while MoveGrp is checked one unchecks the other; otherwise they stay off.
void CheckGrp(Workspace &ws);
void CheckDst(Workspace &ws);

// What a mode command leaves the window to do.
struct ModeCommandEffects {
  ModeInputs inputs;
  bool uncheckAbc = false;    // Renumber unchecks "ABC"
  bool hideForm16 = true;     // "Distances and Angles" and "Edit Parameters" are hidden
  bool showForm4 = false;     // HFIX shows its coding rules
  bool fillPlaneGrid = false; // Plane Calculation fills the plane window's atom grid
  bool openPanel5 = false;    // the work panel is shown when it is hidden
  bool redrawTwice = false;
};
// A command of the mode menu (any item but "Rotate").
ModeCommandEffects RunModeCommand(Workspace &ws, ModeCommand command);

// Checks again the box of the checked mode command and brings back a held SelectionMemory.
void RestoreMode(Workspace &ws);

// "InitGrph", the mode part: every exclusive box and its mark off, no locate adjusting, the
// symmetry copies dropped, the indicator text empty. "Rotate" is not touched.
void ResetModes(Workspace &ws);

// The Rotate overlay: entering keeps the selection in the SelectionMemory, leaving restores
// the chosen mode and that selection.
void EnterRotate(Workspace &ws);
void LeaveRotate(Workspace &ws);

// One step of a drag in the Rotate mode.
struct DragInput {
  int buttonKind = 0; // MouseButtonKind
  int axis = 0;       // MouseRotAxis
  double dx = 0, dy = 0;
  int asymAtoms = 0;   // AsymAtomCount
  int displayed = 0;   // AtomCount + HCount + PeakCount
  int mouseSpeed = 24; // the graphics setting "Mouse Speed"
  int width = 1;       // the drawing's width in pixels
  int trackMax4 = 200, trackMax5 = 200, trackMax6 = 200, trackMax7 = 200, trackMax8 = 100;
};

struct DragStep {
  enum Op { None, RotateM, RX, RZ, ShiftXY, Zoom, ShiftZ, Slab } op = None;
  double rotAngle = 0, rotAngleM = 0;
  double delayFactor1 = 0, delayFactor2 = 0;
  int redrawPause = 0;
  bool setsPause = false; // the rotations set DelayFactor1/2 and RedrawPause
  int track4 = 0, track5 = 0, track6 = 0, track7 = 0, track8 = 0; // position changes
};

DragStep ComputeDragStep(const ViewState &view, const DragInput &in);

} // namespace orva
