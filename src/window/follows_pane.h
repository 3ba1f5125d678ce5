// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QObject>

class QWidget;

namespace quorvane {

/// What a label fitted to its pane shares: it watches the pane's resizes and the label's font,
/// remembers the font the zoom gives the label, and refits after either. A font the fit sets
/// itself (through set_fitted_font) is not taken for a zoom.
class FollowsPane : public QObject {
public:
    FollowsPane(QWidget* label, QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Fits the label to the pane's present width.
    virtual void refit() = 0;
    /// Gives the label `font`, where it has another, as a fit rather than a zoom.
    void set_fitted_font(const QFont& font);

    QWidget* pane;
    QFont zoomed;  // the label's font as the zoom sets it

private:
    QWidget* fitted;
    bool fitting_font = false;
};

}  // namespace quorvane
