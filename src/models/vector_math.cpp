// SPDX-License-Identifier: GPL-3.0-or-later
// Where the C library has vector variants of exp and sin (glibc's libmvec on x86-64),
// this file is built with -ffast-math so that these plain loops call them: two elements
// per call, about three times faster than one std::exp or std::sin at a time, and
// within 3 ulp. Elsewhere the loops call the scalar functions. Keep any other
// arithmetic out of this file: it would be compiled under the same relaxed rules.
#include "models/vector_math.h"

#include <cmath>

namespace quorvane {

void exp_in_place(Eigen::ArrayXd& x)
{
    double* values = x.data();
    for (Eigen::Index i = 0; i < x.size(); ++i) {
        values[i] = std::exp(values[i]);
    }
}

void sin_in_place(Eigen::ArrayXd& x)
{
    double* values = x.data();
    for (Eigen::Index i = 0; i < x.size(); ++i) {
        values[i] = std::sin(values[i]);
    }
}

}  // namespace quorvane
