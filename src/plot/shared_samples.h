// SPDX-License-Identifier: GPL-3.0-or-later
// Samples read by one part and owned by another. The main curve has 10,000 samples: copied
// for the data cursor on every redraw, x and y were 160 kB of memory moved for no change.
#pragma once

#include <Eigen/Core>

#include <memory>

namespace quorvane {

/// Read-only samples kept alive by whoever shares them; empty without an owner.
class SharedSamples {
public:
    SharedSamples() = default;
    explicit SharedSamples(std::shared_ptr<const Eigen::ArrayXd> values) : values(std::move(values)) {}

    [[nodiscard]] Eigen::Index size() const { return values ? values->size() : 0; }
    [[nodiscard]] double operator[](Eigen::Index index) const { return (*values)[index]; }
    [[nodiscard]] const Eigen::ArrayXd& array() const
    {
        static const Eigen::ArrayXd none;
        return values ? *values : none;
    }
    // NOLINTNEXTLINE(google-explicit-constructor): read wherever an array is.
    operator const Eigen::ArrayXd&() const { return array(); }

private:
    std::shared_ptr<const Eigen::ArrayXd> values;
};

}  // namespace quorvane
