/*
 * Keeps the mutually exclusive mouse modes, the mode-menu commands and the Rotate overlay
 * consistent in ws.Mouse, and mirrors them into ws.Modes for the renderer. RunModeCommand checks a
 * command's box through CheckModeBox and reports window work in ModeCommandEffects. EnterRotate
 * stores the selection, and LeaveRotate brings back the checked command and the stored selection
 * through RestoreMode. ComputeDragStep turns one drag delta into a rotation, shift, zoom or slab
 * step without touching the workspace.
 */
#include "orva/editing/mouse_modes.h"

#include "common/number_text.h"
#include "orva/editing/selection.h"
#include "orva/view/geometry.h"

#include <algorithm>
#include <cmath>

namespace orva {
namespace {

using C = ModeCommand;
using M = MouseMode;

} // namespace

const std::vector<ModeCommandInfo> &ModeCommands() {
  // Built once on first use and kept for the program's life, so the returned reference stays
  // valid.
  static const std::vector<ModeCommandInfo> table = {
      {C::Name1, "Name1", "Name", M::Name, "Name", true},
      {C::Renumber1, "Renumber1", "Renumber", M::Renumber, "Renumber", true},
      {C::Delete2, "Delete2", "Delete", M::Delete, "Delete", true},
      {C::Distance1, "Distance1", "Distance", M::Distance, "Dsitance", false},
      {C::DistancesandAngles1, "DistancesandAngles1", "Distances and Angles", M::DistAng,
       "Distance/Angles", false},
      {C::HFIX1, "HFIX1", "HFIX", M::HFIX, "HFIX", true},
      {C::ANIS1, "ANIS1", "ANIS", M::ANIS, "ANIS", true},
      {C::BIND1, "BIND1", "BIND", M::BIND, "BIND", true},
      {C::DFIX1, "DFIX1", "DFIX", M::DFIX, "DFIX", false},
      {C::SADI1, "SADI1", "SADI", M::SADI, "SADI", true},
      {C::FLAT1, "FLAT1", "FLAT", M::FLAT, "FLAT", true},
      {C::MoveGroupdefinegroup1, "MoveGroupdefinegroup1", "Move Group (define group)", M::MoveGrp,
       "Define Group", true},
      {C::MoveGroupdefinedestination1, "MoveGroupdefinedestination1",
       "Move Group (define destination)", M::MoveGrp, "Define Dstntn.", true},
      {C::SAME1, "SAME1", "SAME", M::SAME, "SAME", true},
      {C::DELU1, "DELU1", "DELU", M::DELU, "DELU", true},
      {C::BeISO1, "BeISO1", "BeISO", M::BeISO, "BeISO", true},
      {C::PARAM1, "PARAM1", "PARAM", M::PARAM, "PARAM", true},
      {C::Adjust1, "Adjust1", "Adjust", M::Adjust, "Adjust", true},
      {C::MemoSelection1, "MemoSelection1", "Remember Selected", M::MemSelect, "MemSelect", true},
      {C::PART1, "PART1", "PART", M::PART, "PART", true},
      {C::Adopt2, "Adopt2", "Adopt", M::Adopt, "Adopt", true},
      {C::Edit11, "Edit11", "Edit", M::Edit, "Edit", false},
      {C::MemoUnselect1, "MemoUnselect1", "Remember Unselected", M::MemUnselc, "MemUnSel", true},
      {C::AlignVector1, "AlignVector1", "Align Vector", M::AlignVec, "AlgnVctr", true},
      {C::PlaneCalculation1, "PlaneCalculation1", "Plane Calculation", M::CalcPlane, "Calc Plane",
       false},
      {C::AngleVec1vsVec2, "AngleVec1vsVec2", "Angle Vctr1 vs Vctr2", M::AngV1V2, "AngleV1-V2",
       false},
  };
  return table;
}

// Linear search. An unknown command falls back to the first entry, Name1, rather than failing.
const ModeCommandInfo &ModeCommandOf(ModeCommand command) {
  for (const auto &info : ModeCommands())
    if (info.command == command)
      return info;
  return ModeCommands().front();
}

// Each MouseMode has its own case. The trailing return covers values outside the enumeration.
const char *ModeBoxCaption(MouseMode mode) {
  switch (mode) {
  case M::None:
    return "";
  case M::Name:
    return "Name";
  case M::Renumber:
    return "Renumber";
  case M::Delete:
    return "Delete";
  case M::Distance:
    return "Distance";
  case M::DistAng:
    return "Dist/Ang";
  case M::HFIX:
    return "HFIX";
  case M::ANIS:
    return "ANIS";
  case M::BIND:
    return "BIND";
  case M::DFIX:
    return "DFIX";
  case M::SADI:
    return "SADI";
  case M::FLAT:
    return "FLAT";
  case M::MoveGrp:
    return "MoveGrp";
  case M::SAME:
    return "SAME";
  case M::DELU:
    return "DELU";
  case M::BeISO:
    return "BeISO";
  case M::PARAM:
    return "PARAM";
  case M::Center:
    return "Center";
  case M::Locate:
    return "Locate";
  case M::Adjust:
    return "Adjust";
  case M::MemSelect:
    return "MemSelect";
  case M::PART:
    return "PART";
  case M::Adopt:
    return "Adopt";
  case M::Edit:
    return "Edit";
  case M::MemUnselc:
    return "MemUnselc";
  case M::AlignVec:
    return "AlignVec";
  case M::CalcPlane:
    return "CalcPlane";
  case M::AngV1V2:
    return "AngV1V2";
  }
  return "";
}

// Only seven modes plus Rotate are mirrored. The renderer's flags for other modes are not touched
// here.
void SyncViewModes(Workspace &ws) {
  const M m = ws.Mouse.Mode;
  ws.Modes.Distance = m == M::Distance;
  ws.Modes.SADI = m == M::SADI;
  ws.Modes.PART = m == M::PART;
  ws.Modes.AlignVec = m == M::AlignVec;
  ws.Modes.AngV1V2 = m == M::AngV1V2;
  ws.Modes.Adjust = m == M::Adjust;
  ws.Modes.MoveGrp = m == M::MoveGrp;
  ws.Modes.Rotate = ws.Mouse.Rotate;
}

// Leaving MoveGrp for another box clears Grp and Dst. The selection is emptied except in Adjust
// and in MoveGrp with no current file. The return value is false only for MoveGrp with no file,
// where nothing was cleared. For example, checking MoveGrp with a file open clears and returns
// true.
bool CheckModeBox(Workspace &ws, MouseMode mode) {
  if (mode == M::None)
    return false;
  if (ws.Mouse.Mode == M::MoveGrp && mode != M::MoveGrp)
    ws.Mouse.Grp = ws.Mouse.Dst = false;
  ws.Mouse.Mode = mode;
  ws.Mouse.Rotate = false;
  const bool clears =
      mode != M::Adjust && (mode != M::MoveGrp || !ws.Paths.CurrentFileName.empty());
  if (clears) {
    EmptySelection(ws);
    ws.SelectionMemory.reset();
  }
  SyncViewModes(ws);
  return mode != M::MoveGrp || clears;
}

void UncheckModeBox(Workspace &ws, MouseMode mode) {
  // Unchecking a box that is not the current mode does nothing.
  if (ws.Mouse.Mode != mode)
    return;
  ws.Mouse.Mode = M::None;
  if (mode == M::MoveGrp)
    ws.Mouse.Grp = ws.Mouse.Dst = false;
  SyncViewModes(ws);
}

// Grp is on only in MoveGrp, and then Dst goes off. Outside MoveGrp both end up off because Grp is
// cleared and Dst is left as it was.
void CheckGrp(Workspace &ws) {
  ws.Mouse.Grp = ws.Mouse.Mode == M::MoveGrp;
  if (ws.Mouse.Grp)
    ws.Mouse.Dst = false;
}

void CheckDst(Workspace &ws) {
  ws.Mouse.Dst = ws.Mouse.Mode == M::MoveGrp;
  if (ws.Mouse.Dst)
    ws.Mouse.Grp = false;
}

// Rotate is switched off before the box is checked, and the command is stored in Checked so
// RestoreMode can return to it after Rotate.
ModeCommandEffects RunModeCommand(Workspace &ws, ModeCommand command) {
  const ModeCommandInfo &info = ModeCommandOf(command);
  ModeCommandEffects fx;
  ws.Mouse.Rotate1 = false;
  ws.Mouse.Rotate = false;
  ws.Mouse.Panel2Visible = false;
  ws.Mouse.Panel3Text = info.panelText;
  ws.Mouse.Panel3Visible = true;
  ws.Mouse.Checked = command;
  // Setting a box that is checked already runs no handler, so the selection then stays.
  if (ws.Mouse.Mode != info.box)
    CheckModeBox(ws, info.box);
  // Both Move Group commands share the MoveGrp box, so these calls choose group or destination
  // picking after the box is set.
  if (command == C::MoveGroupdefinegroup1)
    CheckGrp(ws);
  if (command == C::MoveGroupdefinedestination1)
    CheckDst(ws);
  fx.showForm4 = command == C::HFIX1;
  fx.fillPlaneGrid = command == C::PlaneCalculation1;
  if (command == C::Name1 || command == C::Renumber1)
    fx.inputs.SpinEdit20 = fx.inputs.Edit5 = true;
  if (command == C::Renumber1) {
    fx.inputs.Edit6 = fx.inputs.SpinEdit21 = fx.inputs.CheckBox37 = true;
    fx.uncheckAbc = true;
  }
  if (command == C::HFIX1)
    fx.inputs.SpinEdit22 = fx.inputs.SpinEdit23 = true;
  if (command == C::DFIX1)
    fx.inputs.Edit9 = fx.inputs.Edit10 = true;
  // Without its spinner the PART mode could only ever set PART 0.
  if (command == C::PART1)
    fx.inputs.SpinEdit24 = true;
  fx.openPanel5 = info.opensPanel5;
  // Redrawing is asked for only when there are asymmetric atoms to draw.
  fx.redrawTwice = ws.AsymAtomCount > 0;
  SyncViewModes(ws);
  return fx;
}

void RestoreMode(Workspace &ws) {
  const C c = ws.Mouse.Checked;
  // The memory and calculation commands are not checked again, since rechecking them would empty
  // the selection that RestoreSelectionMemory then restores.
  const bool restores = c != C::None && c != C::MemoSelection1 && c != C::MemoUnselect1 &&
                        c != C::PlaneCalculation1 && c != C::AngleVec1vsVec2;
  if (restores) {
    const MouseMode box = ModeCommandOf(c).box;
    if (ws.Mouse.Mode != box)
      CheckModeBox(ws, box);
    if (c == C::MoveGroupdefinegroup1)
      CheckGrp(ws);
    if (c == C::MoveGroupdefinedestination1)
      CheckDst(ws);
  }
  RestoreSelectionMemory(ws);
  SyncViewModes(ws);
}

void ResetModes(Workspace &ws) {
  ws.Mouse.Mode = M::None;
  ws.Mouse.Grp = ws.Mouse.Dst = false;
  ws.Mouse.Checked = C::None;
  ws.Switches.Expand = ws.Switches.ShowCell = ws.Switches.LabAxes = ws.Switches.Packing = false;
  ws.Switches.Ellipse = ws.Switches.Stereo = ws.Switches.HideHLb = false;
  ws.Switches.PkExpOn = ws.Switches.HExpOn = ws.Switches.ViewHs = false;
  ws.LocateAdjustMode = false;
  // Setting the displayed counts back to the asymmetric counts drops every symmetry copy from the
  // display.
  ws.AtomCount = ws.AsymAtomCount;
  ws.HCount = ws.AsymHCount;
  ws.PeakCount = ws.AsymPeakCount;
  ws.Mouse.Panel3Text.clear();
  SyncViewModes(ws);
}

void EnterRotate(Workspace &ws) {
  ws.Mouse.Rotate1 = true;
  ws.Mouse.Rotate = true;
  ws.Mouse.Panel3Visible = false;
  // With nothing picked, a stored selection is dropped so that leaving Rotate does not bring back
  // an older one.
  if (ws.PickCount > 0)
    KeepSelectionMemory(ws);
  else
    ws.SelectionMemory.reset(); // an older copy is forgotten
  ws.Mouse.Panel2Visible = true;
  SyncViewModes(ws);
}

void LeaveRotate(Workspace &ws) {
  ws.Mouse.Rotate1 = false;
  ws.Mouse.Rotate = false;
  ws.Mouse.Panel2Visible = false;
  ws.Mouse.Panel3Visible = true;
  RestoreMode(ws);
}

// Only left (1) and right (2) presses produce a step. Axis 3 marks a press that opened a popup and
// does nothing. The rotation speed scales with sqrt(max(atoms, 20)), so small structures turn no
// slower than 20 atoms would. A missing mouse speed falls back to 24, and a missing width to 1 to
// avoid dividing by zero.
DragStep ComputeDragStep(const ViewState &view, const DragInput &in) {
  DragStep st;
  if (in.buttonKind != 1 && in.buttonKind != 2)
    return st;
  if (in.axis == 3)
    return st; // the press opened a popup menu
  const double n = std::max(in.asymAtoms, 20);
  const double s = in.mouseSpeed > 0 ? in.mouseSpeed : 24;
  const double w = in.width > 0 ? in.width : 1;
  const double k = DegPerRad;
  const double dx = in.dx, dy = in.dy;
  // The larger delta drives one-axis steps. At equal size dy is used.
  const bool mostlyX = std::fabs(dy) < std::fabs(dx);
  auto pace = [&] {
    ViewState v = view;
    v.DelayFactor1 = st.delayFactor1 = 0.8;
    v.DelayFactor2 = st.delayFactor2 = 1.0;
    st.redrawPause = RedrawDelay(v, in.displayed, std::fabs(dx) + std::fabs(dy));
    st.setsPause = true;
  };
  auto round = [](double v) { return common::RoundToInt(v); };
  const bool left = in.buttonKind == 1;
  if (left && in.axis == 0) {
    pace();
    if (dx != 0) {
      st.op = DragStep::RotateM;
      // atan gives the drag direction but loses the sign of dx, so a negative dx flips rotAngleM.
      // For dx = 3, dy = 4, speed 24 and 20 atoms: 5/57.2958*10/24*4.472/7 is about 0.0232.
      st.rotAngle = std::atan(dy / dx);
      st.rotAngleM = (std::sqrt(dx * dx + dy * dy) / k) * 10 / s * std::sqrt(n) / 7;
      if (dx < 0)
        st.rotAngleM = -st.rotAngleM;
    } else if (dy != 0) {
      st.op = DragStep::RX;
      st.rotAngle = std::sqrt(n) * (dy / k * 10 / s) / 7;
    }
  } else if (left && in.axis == 1) {
    st.op = DragStep::ShiftXY;
    if (dx != 0)
      st.track4 = round(0.63 * dx * in.trackMax4 / w);
    if (dy != 0)
      st.track5 = round(-0.63 * dy * in.trackMax5 / w);
  } else if (left && in.axis == 2) {
    st.op = DragStep::Zoom;
    st.track7 = mostlyX ? round(1.5 * dx * in.trackMax7 / w) : round(-1.5 * dy * in.trackMax7 / w);
  } else if (in.axis == 0) {
    pace();
    st.op = DragStep::RZ;
    const double d = mostlyX ? dx : dy;
    st.rotAngle = std::sqrt(n) * (-d / k * 10 / s) / 7;
  } else if (in.axis == 1) {
    st.op = DragStep::ShiftZ;
    st.track6 =
        mostlyX ? round(0.63 * dx * in.trackMax6 / w) : round(-0.63 * dy * in.trackMax6 / w);
  } else if (in.axis == 2) {
    st.op = DragStep::Slab;
    st.track8 = mostlyX ? round(1.5 * dx * in.trackMax8 / w) : round(-1.5 * dy * in.trackMax8 / w);
  }
  return st;
}

} // namespace orva
