// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/text_layouts.h"
#include "window/line_images.h"

#include <QLabel>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

/// The rows `line` takes in `room` pixels: the line itself when it fits, else the line broken
/// at spaces, never inside a word, into rows as full as `room` allows (a word wider than the
/// room has a row to itself). The spaces at a break go; a row after a break keeps the line's
/// indent. `width` measures a row.
template <typename Width>
QStringList broken_at_spaces(const QString& line, double room, Width width);

/// A QLabel that paints its plain text as QLabel paints it, from kept layouts and images of
/// its lines: a redraw that changes one value of a multi-line text lays out and rasterises that
/// line alone and copies the others. Read by screen readers as any label (its text() is the
/// text set). Rich text, QLabel's own word wrap, indents, other alignments than left and a
/// disabled label are painted by QLabel itself.
///
/// With wrapping on, it breaks lines wider than itself at spaces between phrases, so that
/// «τ = 1.00 s» stays whole (QLabel's word wrap would break «dy/dt» after the slash): it asks for its unbroken width and, given less, for the
/// height of the rows it then paints. Its text() stays the text set.
class CachedTextLabel : public QLabel {
public:
    explicit CachedTextLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    /// Whether it paints the text itself rather than leave it to QLabel.
    [[nodiscard]] bool paints_itself() const;

    void set_wrapping(bool on);
    [[nodiscard]] bool wrapping() const { return wraps; }
    /// The rows it paints at its present width: the text's lines, broken where it wraps.
    [[nodiscard]] QStringList rows() const;
    /// The width of the text's widest line, unbroken, in pixels.
    [[nodiscard]] double text_width() const;
    /// Whether the last row painted was copied from a kept image.
    [[nodiscard]] bool painted_from_images() const { return images.last_from_image(); }

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Broken {
        QString line;
        int room = 0;
        QStringList rows;
        std::uint64_t used = 0;
    };

    [[nodiscard]] bool breaks_rows() const { return wraps && paints_itself(); }
    [[nodiscard]] int room_in(int width) const;
    [[nodiscard]] QStringList rows_in(int room) const;
    [[nodiscard]] const QStringList& rows_of(const QString& line, int room) const;
    [[nodiscard]] double row_width(const QString& row) const;
    [[nodiscard]] double block_height(const QStringList& rows) const;

    bool wraps = false;
    // Kept across paints and size queries; what a paint no longer uses goes at the next.
    mutable TextLayouts layouts;
    mutable std::vector<Broken> broken;
    mutable QFont broken_font;
    mutable std::uint64_t round = 1;
    LineImages images;
};

template <typename Width>
QStringList broken_at_spaces(const QString& line, double room, Width width)
{
    if (width(line) <= room) {
        return {line};
    }
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == u' ') {
        ++indent;
    }
    struct Word {
        qsizetype begin;
        qsizetype end;
    };
    std::vector<Word> words;
    for (qsizetype i = indent; i < line.size();) {
        if (line[i] == u' ') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && line[end] != u' ') {
            ++end;
        }
        words.push_back({i, end});
        i = end;
    }
    if (words.size() <= 1) {
        return {line};
    }
    const QString lead = line.left(indent);
    QStringList rows;
    for (std::size_t first = 0; first < words.size();) {
        // The first row starts with the line's indent, later ones with a copy of it.
        const qsizetype begin = first == 0 ? 0 : words[first].begin;
        const QString head = first == 0 ? QString() : lead;
        const auto row_to = [&](std::size_t last) { return head + line.mid(begin, words[last].end - begin); };
        std::size_t last = first;
        while (last + 1 < words.size() && width(row_to(last + 1)) <= room) {
            ++last;
        }
        rows.push_back(row_to(last));
        first = last + 1;
    }
    return rows;
}

}  // namespace quorvane
