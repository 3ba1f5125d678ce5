// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSplitter>

namespace quorvane {

/// A horizontal splitter of two panes that shares every change of its width 1 : 3 between
/// the first and the second pane, measured from its first layout or the split the user
/// dragged. (QSplitter alone keeps the panes' proportions.)
class PanelSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit PanelSplitter(QWidget* parent = nullptr);

    /// Sets the pane widths (first, second); as laid out, they are the reference for later resizes.
    void set_split(int first, int second);
    /// Caps the first pane at `share` of the panes' width (1: no cap); lifting the cap gives
    /// back the split the reference makes.
    void set_first_share_limit(double share);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void take_reference();

    // The first pane's width and the panes' total width of the reference split.
    int reference_first = -1;
    int reference_total = 0;
    bool reference_pending = false;  // set_split's widths are not laid out yet
    double first_share_limit = 1.0;
};

}  // namespace quorvane
