// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QStringList>

namespace quorvane {

/// A push button whose caption breaks at spaces onto more lines while the button is narrower
/// than the caption on one line (a zoomed panel, presentation mode), instead of being cut at
/// both ends. It asks for the height of the lines it then paints; its text() stays the caption.
class WrappingButton : public QPushButton {
public:
    WrappingButton(const QString& text, QWidget* parent);

    /// The caption as painted at the present width: its lines joined by newlines.
    [[nodiscard]] QString shown_text() const;

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The caption's lines in a button `width` px wide.
    [[nodiscard]] QStringList lines_in(int width) const;
    /// The button's size around `lines`, as the style frames a caption.
    [[nodiscard]] QSize size_around(const QStringList& lines) const;
};

}  // namespace quorvane
