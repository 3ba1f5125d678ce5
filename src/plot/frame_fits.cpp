// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/frame_fits.h"

#include <algorithm>

namespace quorvane {

// Keeps recent frame fits and looks them up by equal inputs, newest first; a returned pointer may
// not outlast the next keep().
const FrameFit* FrameFits::find(const FrameFit::Inputs& inputs) const
{
    const auto found = std::find_if(fits.rbegin(), fits.rend(), [&](const FrameFit& f) { return f.inputs == inputs; });
    return found == fits.rend() ? nullptr : &*found;
}

void FrameFits::keep(FrameFit fit)
{
    // Dropping the oldest first holds the size at kept_fits.
    if (fits.size() == kept_fits) {
        fits.erase(fits.begin());
    }
    fits.push_back(std::move(fit));
}

}  // namespace quorvane
