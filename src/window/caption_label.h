// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <cstddef>
#include <utility>

namespace quorvane {

/// A word-wrapped label of plain text, as the panel's captions and headings are. It sizes
/// exactly as QLabel does, but remembers the sizes of every text it has measured, for any
/// label of this kind: a panel rebuilt with the same captions lays out without breaking their
/// lines into rows again (QLabel measures a wrapped text anew on every height-for-width
/// question, and a layout pass asks dozens of them).
///
/// A size is taken from memory only when everything QLabel measures with is the same: text,
/// font, resolution, margins, indent, alignment, frame, size limits and direction. Rich text,
/// selectable text, pictures and mnemonics are measured by QLabel every time.
class CaptionLabel : public QLabel {
public:
    explicit CaptionLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    /// Sizes remembered, over all caption labels.
    [[nodiscard]] static std::size_t remembered_sizes();

    /// Where the text must wrap, breaks it outside parentheses first: «Amplitude Axis⏎(Y Max)»,
    /// «Damping⏎Ratio (ζ)», not «Amplitude Axis (Y⏎Max)» or «Damping Ratio⏎(ζ)». Off by default;
    /// a text that fits on one line, or whose kept groups do not, is laid out as QLabel does.
    void keep_groups_together(bool keep);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The text as laid out `width` px wide (the contents' width): the text itself, or with the
    /// spaces that must not break made non-breaking.
    [[nodiscard]] QString laid_out_text(int width) const;
    /// The text's height laid out `width` px wide (the label's width), as QLabel measures it.
    [[nodiscard]] int measured_height(int width) const;

    /// QLabel's own size hints, which it keeps over some changes (of the size limits, say):
    /// remembered only when this label never asked for them before, so never a kept one.
    [[nodiscard]] std::pair<QSize, QSize> qlabel_hints(bool& fresh) const;
    /// The size hint and the minimum size hint.
    [[nodiscard]] std::pair<QSize, QSize> hints() const;

    mutable bool hints_asked = false;
    bool groups_kept = false;
};

}  // namespace quorvane
