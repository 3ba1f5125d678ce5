// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QObject>

class QLabel;
class QWidget;

namespace quorvane {

/// Draws a label of one word (a title) a little smaller while it is wider than its pane, as
/// small as it needs to fit and no smaller than half the size the zoom gives it; in a pane
/// wide enough it keeps that size. Follows the pane's resizes and the label's font (zoom).
class ShrinkToPane : public QObject {
public:
    ShrinkToPane(QLabel* label, QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QLabel* label;
    QWidget* pane;
    QFont zoomed;  // the label's font as the zoom sets it
    bool fitting_font = false;
};

}  // namespace quorvane
