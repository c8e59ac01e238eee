/*
 * Draws the SADI restraint-pick picture in two shown and paused stages, with hydrogen labels in
 * place of spots. The labels come first, then the bonds, pair lines, peaks and atoms.
 */
#include "orva/view/restraint_pick_picture.h"

#include "common/pacing.h"
#include "orva/view/picture_steps.h"

namespace orva {

void DrawRestraintPickPicture(Workspace &ws, common::Canvas &canvas, const RenderOptions &o,
                              const std::function<void()> &show) {
  StepVariant labelsOnly;
  labelsOnly.hydrogenLabelsInsteadOfSpots = true;
  PictureSteps p(ws, canvas, o, labelsOnly);
  p.Clear();
  // Before the first structure, both stages still show and pause over the cleared background.
  const bool loaded = p.Loaded();
  if (loaded) {
    p.SelectionCount();
    p.Sizes();
    p.Labels();
  }
  if (show)
    show();
  common::Pause(RestraintStagePause);
  if (loaded) {
    p.PeakBonds();
    p.HydrogenBonds();
    p.AtomBonds();
    p.PairLines();
    p.Peaks();
    p.Atoms();
  }
  if (show)
    show();
  common::Pause(RestraintStagePause);
}

} // namespace orva
