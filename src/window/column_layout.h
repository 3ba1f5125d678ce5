// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace quorvane {

/// A new vertical layout on `widget` with no spacing between its items: the panel spaces its
/// rows with margins of its own.
inline QVBoxLayout* column(QWidget* widget, int horizontal_margin = 0, int vertical_margin = 0)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(horizontal_margin, vertical_margin, horizontal_margin, vertical_margin);
    layout->setSpacing(0);
    return layout;
}

}  // namespace quorvane
