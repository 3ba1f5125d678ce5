// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/characteristics.h"
#include "window/cached_text_label.h"

#include <vector>

namespace quorvane {

/// A CachedTextLabel that can show a bold heading over tables of coloured cells instead of its
/// text, laid out and drawn exactly as QLabel shows the same tables in rich text: columns
/// 12 pixels of padding and 2 of spacing apart, rows 2 pixels apart. It draws each cell from a
/// kept layout and image, so a redraw that changes one column of values lays out and
/// rasterises those cells alone; as rich text, every change parsed and laid out all tables.
/// While it shows tables its text() is their plain form, aligned in columns, which screen
/// readers read.
class CellTableLabel : public CachedTextLabel {
public:
    explicit CellTableLabel(QWidget* parent = nullptr) : CachedTextLabel(parent) {}

    /// The pixels between one column's widest text and the next column.
    static constexpr double cell_gap = 14.0;

    /// Shows `heading` over `tables`, replacing its text. Where a table has more than one
    /// column, its first is at least `caption_width` characters ('0') wide and the others
    /// `column_width`, so that such tables' columns line up and keep their width.
    void show_tables(const QString& heading, std::vector<TableRows> tables, qsizetype caption_width = 0,
                     qsizetype column_width = 0);
    /// Shows a text again, as setText() does.
    void show_text(const QString& text);
    [[nodiscard]] const std::vector<TableRows>& shown_tables() const { return tables; }
    /// Where each table's columns start, in pixels from the label's contents.
    [[nodiscard]] const std::vector<std::vector<double>>& column_lefts() const { return layout().column_lefts; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        QFont font;
        QSizeF size;
        double row_height = 0.0;
        double heading_height = 0.0;
        std::vector<std::vector<double>> column_lefts;  // per table, per column
    };
    [[nodiscard]] QFont heading_font() const;
    [[nodiscard]] const Layout& layout() const;

    QString heading;
    std::vector<TableRows> tables;
    qsizetype caption_chars = 0;
    qsizetype column_chars = 0;
    mutable Layout laid_out;
    mutable bool laid_out_valid = false;
    mutable TextLayouts cell_layouts;
    LineImages cell_images;
};

}  // namespace quorvane
