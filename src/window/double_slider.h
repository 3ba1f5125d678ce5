// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>

namespace quorvane {

/// A horizontal slider over a real range [minimum, maximum]. It keeps the exact value it
/// was set to; the thumb and the keyboard move over a fine grid of positions.
class DoubleSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int positions = 10000;

    DoubleSlider(double minimum, double maximum, QWidget* parent = nullptr);

    [[nodiscard]] double value() const { return current; }
    [[nodiscard]] double minimum_value() const { return lowest; }
    [[nodiscard]] double maximum_value() const { return highest; }

    /// Sets the value (clamped to the range) and reports it, even when it is unchanged.
    /// NaN is ignored.
    void set_value(double value);

signals:
    /// Every change, made by the user or by the program.
    void value_changed(double value);

protected:
    /// With the keyboard focus, a frame in the highlight colour around the slider: the style's
    /// own sign (a tinted groove) is too faint to find on a projector.
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] double value_at(int position) const;
    [[nodiscard]] int position_of(double value) const;
    void on_position_changed(int position);

    double lowest;
    double highest;
    double current;
};

}  // namespace quorvane
