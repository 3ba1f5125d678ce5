// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane {

/// Lets screen readers read and set a DoubleSlider's real value (by default they would
/// get its thumb position, 0 to 10,000). Safe to call more than once.
void install_slider_accessibility();

}  // namespace quorvane
