// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/text_layouts.h"

#include <QLabel>

namespace quorvane {

/// A QLabel that paints its plain text from kept layouts of its lines, as QLabel paints it:
/// a redraw that changes one value of a multi-line text lays out that line alone. Read by
/// screen readers as any label (its text() is the text set). Rich text, word wrap, indents,
/// other alignments than left and a disabled label are painted by QLabel itself.
class CachedTextLabel : public QLabel {
public:
    explicit CachedTextLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    /// Whether it paints the text itself rather than leave it to QLabel.
    [[nodiscard]] bool paints_itself() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLayouts layouts;
};

}  // namespace quorvane
