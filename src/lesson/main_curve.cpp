// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/main_curve.h"

#include "models/response_models.h"
#include "lesson/mode_catalogue.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr Eigen::Index time_samples = 10000;
constexpr Eigen::Index ratio_samples = 2000;

}  // namespace

QList<QPointF> sample_points(const Eigen::ArrayXd& x, const Eigen::ArrayXd& y)
{
    // Filled in place: appending checks the capacity at each of thousands of points.
    QList<QPointF> points(qsizetype(std::min(x.size(), y.size())));
    // data() is called once because it may detach the list; the writes then go straight to its
    // buffer. The list has the shorter array's length, so neither array is read past its end.
    QPointF* out = points.data();
    for (qsizetype i = 0; i < points.size(); ++i) {
        out[i] = QPointF(x[i], y[i]);
    }
    return points;
}

Eigen::ArrayXd x_samples(const QString& mode_name, double x_limit)
{
    return evenly_spaced_samples(x_limit, is_frequency_response(mode_name) ? ratio_samples : time_samples);
}

Eigen::ArrayXd main_response(const QString& mode_name, const SliderValues& values, const Eigen::ArrayXd& x)
{
    // K is read before the mode is told apart, as all four modes have it.
    const double K = values.at("K");
    if (is_frequency_response(mode_name)) {
        return frequency_response_magnitude(x, K, values.at("zeta"));
    }
    if (mode_name == zero_order) {
        return step_response_0th(x, K);
    }
    if (mode_name == first_order) {
        return step_response_1st(x, K, values.at("tau"));
    }
    // Whatever matched none of the tests above is computed as second order. An unknown name
    // therefore gets no error of its own, only at() throwing if wn or zeta is absent.
    return step_response_2nd(x, K, values.at("wn"), values.at("zeta"));
}

}  // namespace quorvane
