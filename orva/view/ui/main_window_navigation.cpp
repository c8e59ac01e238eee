// The main window's navigation: zoom, turns, shifts and the depth slab, each step redrawn and
// followed by its pause.
#include "common/pacing.h"
#include "orva/view/navigation.h"
#include "orva/view/ui/main_window.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace orva {

// Mirrors the zoom onto the slider, works out the view scale from the base scale and the zoom
// percentage, and redraws.
void TForm1::SpinEdit1Change() {
  {
    // The mirror's range ends at 200: it must not write a clamped value back.
    QSignalBlocker block(TrackBar7);
    // With the signals blocked, a zoom of 250 leaves the slider at its end of 200 while the
    // spinner keeps 250.
    TrackBar7->setValue(SpinEdit1->value());
  }
  ws.View.ViewScale = ZoomedScale(ws.View.BaseViewScale, SpinEdit1->value());
  DrawMolecule();
}

void TForm1::TrackBar7Change() {
  // Setting the spinner runs SpinEdit1Change, which sets the slider back under a blocker, so the
  // two controls do not call each other in a loop.
  SpinEdit1->setValue(TrackBar7->value());
}

namespace {
// The pair of factors passed to RotationStep for the X and Y controls and for the Z slider; the Z
// spinner passes 0.8 and 1.6 instead.
constexpr double RotK1 = 1.0, RotK2 = 1.2;
}

// Each rotate handler first turns the control's value, the stored position and the displayed atom
// count into a step, then turns the model by ws.View.RotAngle through its RX, RY or RZ click.
void TForm1::RotateX() {
  RotationStep(ws.View, ws.View.RotPosX, TrackBar1->value(), RotK1, RotK2, DisplayedCount(ws));
  RXClick();
}
void TForm1::RotateY() {
  RotationStep(ws.View, ws.View.RotPosY, TrackBar2->value(), RotK1, RotK2, DisplayedCount(ws));
  RYClick();
}
void TForm1::RotateZ() {
  RotationStep(ws.View, ws.View.RotPosZ, TrackBar3->value(), RotK1, RotK2, DisplayedCount(ws));
  RZClick();
}
void TForm1::SpinX() {
  RotationStep(ws.View, ws.View.RotPosX, SpinEdit2->value(), RotK1, RotK2, DisplayedCount(ws));
  RXClick();
}
void TForm1::SpinY() {
  RotationStep(ws.View, ws.View.RotPosY, SpinEdit3->value(), RotK1, RotK2, DisplayedCount(ws));
  RYClick();
}
void TForm1::SpinZ() {
  RotationStep(ws.View, ws.View.RotPosZ, SpinEdit4->value(), 0.8, 1.6, DisplayedCount(ws));
  RZClick();
}

// Turns, redraws, then waits RedrawPause, which spaces out the steps of a repeated rotation.
void TForm1::RXClick() {
  RotateAboutX(ws, ws.View.RotAngle);
  DrawMolecule();
  common::Pause(ws.View.RedrawPause);
}
void TForm1::RYClick() {
  RotateAboutY(ws, ws.View.RotAngle);
  DrawMolecule();
  common::Pause(ws.View.RedrawPause);
}
void TForm1::RZClick() {
  RotateAboutZ(ws, ws.View.RotAngle);
  DrawMolecule();
  common::Pause(ws.View.RedrawPause);
}
// Turns back by the current angle without redrawing.
void TForm1::RotYStereo1Click() {
  RotateAboutY(ws, -ws.View.RotAngle);
}
void TForm1::RotateMClick() {
  RotateAboutInPlaneAxis(ws, ws.View.RotAngle, ws.View.RotAngleM);
  DrawMolecule();
  common::Pause(ws.View.RedrawPause);
}

// The shift handlers work out the step from the slider, or from the spinner scaled by the shift
// speed in SpinEdit32, and then shift along their axis.
void TForm1::TrackBar4Change() {
  ShiftStepFromTrackBar(ws.View, ws.View.ShiftPosX, TrackBar4->value());
  SXClick();
}
void TForm1::TrackBar5Change() {
  ShiftStepFromTrackBar(ws.View, ws.View.ShiftPosY, TrackBar5->value());
  SYClick();
}
void TForm1::TrackBar6Change() {
  ShiftStepFromTrackBar(ws.View, ws.View.ShiftPosZ, TrackBar6->value());
  SZClick();
}
void TForm1::SpinEdit8Change() {
  ShiftStepFromSpinner(ws.View, ws.View.ShiftPosX, SpinEdit8->value(), SpinEdit32->value());
  SXClick();
}
void TForm1::SpinEdit9Change() {
  ShiftStepFromSpinner(ws.View, ws.View.ShiftPosY, SpinEdit9->value(), SpinEdit32->value());
  SYClick();
}
void TForm1::SpinEdit10Change() {
  ShiftStepFromSpinner(ws.View, ws.View.ShiftPosZ, SpinEdit10->value(), SpinEdit32->value());
  SZClick();
}

// While MouseRotAxis is 1 the model shifts without a redraw; the pause runs only when it is 0.
void TForm1::SXClick() {
  ShiftAlong(ws, 1, ws.View.ShiftStep);
  if (ws.View.MouseRotAxis != 1)
    DrawMolecule();
  if (ws.View.MouseRotAxis != 0)
    return; // a shift drag paces itself
  common::Pause(ShiftPause(ws.View, DisplayedCount(ws)));
}
void TForm1::SYClick() {
  ShiftAlong(ws, 2, ws.View.ShiftStep);
  if (ws.View.MouseRotAxis != 1)
    DrawMolecule();
  // The value ShiftPause returns is not used here; the pause taken is RedrawPause, quartered and
  // stored back while MouseRotAxis is 1.
  ShiftPause(ws.View, DisplayedCount(ws));
  if (ws.View.MouseRotAxis == 1)
    ws.View.RedrawPause /= 4;
  common::Pause(ws.View.RedrawPause);
}
void TForm1::SZClick() {
  ShiftAlong(ws, 3, ws.View.ShiftStep);
  if (ws.View.MouseRotAxis != 1)
    DrawMolecule();
  ShiftPause(ws.View, DisplayedCount(ws));
  if (ws.View.MouseRotAxis == 1)
    ws.View.RedrawPause /= 4;
  common::Pause(ws.View.RedrawPause);
}

void TForm1::SpinEdit11Change() {
  // The slider's range of 1 to 100 matches the spinner's. Setting a slider to the value it already
  // has emits nothing, so TrackBar8Change does not start a second round.
  TrackBar8->setValue(SpinEdit11->value());
  DrawMolecule();
}
void TForm1::TrackBar8Change() {
  SpinEdit11->setValue(TrackBar8->value());
}

} // namespace orva
