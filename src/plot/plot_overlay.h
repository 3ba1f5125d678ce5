// SPDX-License-Identifier: GPL-3.0-or-later
// What the canvas draws besides a scene: traces kept for comparison beneath the scene's
// traces, and marks with their labels above them. Not part of the scene, so that a scene
// stays what the views drew.
#pragma once

#include "plot/plot_scene.h"

#include <memory>
#include <vector>

namespace quorvane {

struct PlotOverlay {
    /// Drawn beneath every scene element, above the grid, and listed in the legend after the
    /// scene's entries. Shared: while the same vector is passed again the canvas redraws them
    /// from a kept picture, so a new vector must be made whenever they change.
    std::shared_ptr<const std::vector<Trace>> traces_beneath;
    /// Drawn above the scene's markers and texts; never in the legend.
    std::vector<PointMarker> markers;
    std::vector<Text> texts;
    /// The legend may leave the lower right for the corner where it hides the least, as it
    /// does whenever there are traces beneath or texts: for a view that adds marks, some of
    /// the time none.
    bool legend_may_move = false;
};

}  // namespace quorvane
