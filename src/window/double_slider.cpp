// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/double_slider.h"

#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace quorvane {

// Maps a real range onto the integer positions of a QSlider and keeps the exact value beside them.
// User moves arrive through valueChanged and are turned into a value; set_value goes the other way
// and moves the thumb with signals blocked. Both paths end in value_changed.
DoubleSlider::DoubleSlider(double minimum, double maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), lowest(minimum), highest(maximum), current(minimum)
{
    setRange(0, positions);
    setSingleStep(positions / 100);
    setPageStep(positions / 10);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::valueChanged, this, &DoubleSlider::on_position_changed);
}

double DoubleSlider::value_at(int position) const
{
    // Both ends map exactly, so a slider pushed to an end reads its limit.
    if (position <= 0) return lowest;
    if (position >= positions) return highest;
    return lowest + (highest - lowest) * (double(position) / positions);
}

// Rounds to the nearest position and needs highest above lowest, as it divides by their
// difference.
int DoubleSlider::position_of(double value) const
{
    return int(std::lround((value - lowest) / (highest - lowest) * positions));
}

void DoubleSlider::set_value(double value)
{
    if (std::isnan(value)) {
        return;  // not a position on the slider: keep the current value
    }
    current = std::clamp(value, lowest, highest);
    {
        // Unblocked, the move would call on_position_changed and round the exact value: on a range
        // of 0 to 2, 0.33333 sits at position 1667, which reads back as 0.3334. The block ends
        // before the emit below, which it would silence too.
        const QSignalBlocker blocker(this);
        setValue(position_of(current));
    }
    emit value_changed(current);
}

void DoubleSlider::on_position_changed(int position)
{
    current = value_at(position);
    emit value_changed(current);
}

void DoubleSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its line, so an inset of 1 keeps the whole stroke inside
    // the widget.
    painter.drawRect(QRectF(rect()).adjusted(1.0, 1.0, -1.0, -1.0));
}

}  // namespace quorvane
