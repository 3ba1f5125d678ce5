// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

#include <vector>

namespace quorvane {

/// A legend entry for a line: the line across the icon and the text beside it, laid out as
/// QCustomPlot lays out a graph's entry, but drawn from a picture kept while its text, pen,
/// font and pixel ratio stay the same. Shaping the text is most of an entry's cost, and
/// entries for pinned curves stay the same while a slider moves.
class CachedLegendItem : public QCPAbstractLegendItem {
public:
    /// `brief`, when not empty, is a shorter name shown instead while show_brief(true).
    CachedLegendItem(QCPLegend* legend, const QString& text, const QPen& pen, const QString& brief = QString());

    [[nodiscard]] const QString& text() const { return label; }
    [[nodiscard]] const QString& brief_text() const { return brief_label; }
    /// What the entry draws now: its brief name while shown so, else its text.
    [[nodiscard]] const QString& shown_text() const { return brief_shown ? brief_label : label; }
    /// Shows the brief name instead of the text, where it has one that differs; whether it has.
    bool show_brief(bool brief);
    [[nodiscard]] const QPen& pen() const { return line_pen; }
    QSize minimumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    struct Look {
        QFont font;
        QColor text_colour;
        QSize icon_size;
        int icon_text_padding = 0;
        double pixel_ratio = 1.0;
        bool brief = false;
        bool operator==(const Look&) const = default;
    };

    [[nodiscard]] Look current_look(double pixel_ratio) const;
    [[nodiscard]] QSize content_size(const Look& look) const;
    void draw_content(QCPPainter* painter, const Look& look, QPoint origin) const;

    QString label;
    QPen line_pen;
    QString brief_label;
    bool brief_shown = false;
    // The sizes measured lately, by what decides them: fitting the legend tries a few sizes
    // of font on every replot.
    struct Measured {
        QFont font;
        QSize icon_size;
        int icon_text_padding = 0;
        bool brief = false;
        QSize size;
    };
    mutable std::vector<Measured> measured;
    Look cached;
    QImage picture;
};

}  // namespace quorvane
