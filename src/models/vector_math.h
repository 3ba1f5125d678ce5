// SPDX-License-Identifier: GPL-3.0-or-later
// Element-wise exponential and sine over whole sample vectors.
#pragma once

#include <Eigen/Core>

namespace quorvane {

/// e^x for every element of `x`, in place; within 3 ulp of std::exp.
void exp_in_place(Eigen::ArrayXd& x);

/// sin(x) for every element of `x`, in place; within 3 ulp of std::sin.
void sin_in_place(Eigen::ArrayXd& x);

}  // namespace quorvane
