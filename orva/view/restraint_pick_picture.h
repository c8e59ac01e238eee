// The restraint-pick picture of the SADI mode: the picks joined in pairs (1-2, 3-4, ...),
// drawn in two stages so that the labels show first and the structure a moment later.
#pragma once
#include "common/canvas.h"
#include "orva/model/workspace.h"
#include "orva/view/renderer.h"

#include <functional>

namespace orva {

// `show` puts what is drawn so far on the screen; after each stage it is called and the
// drawing pauses 50 milliseconds (common::Pause).
void DrawRestraintPickPicture(Workspace &ws, common::Canvas &canvas, const RenderOptions &o,
                              const std::function<void()> &show = {});

inline constexpr int RestraintStagePause = 50;

} // namespace orva
