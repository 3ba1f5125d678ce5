// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace quorvane {

class CachedTextLabel;

/// The width a pane's layout leaves its widgets, in pixels; 0 before it is laid out.
[[nodiscard]] int pane_room(const QWidget* pane);

/// Lets a label break its lines at spaces only while its longest line is wider than its pane,
/// so that a narrowed panel shows the whole text instead of cutting it; a label that fits
/// stays unwrapped, as it was. Follows the pane's resizes; call fit() after setText.
class WrapToPane : public QObject {
public:
    WrapToPane(CachedTextLabel* label, QWidget* pane);
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CachedTextLabel* label;
    QWidget* pane;
};

}  // namespace quorvane
