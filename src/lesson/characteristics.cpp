// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/characteristics.h"

#include "models/step_characteristics.h"
#include "lesson/mode_catalogue.h"
#include "lesson/number_format.h"


#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Times to the millisecond: the time samples are 1 to 5 ms apart.
constexpr int time_decimals = 3;

std::optional<double> finite_or_absent(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

bool undamped(const QString& mode_name, const SliderValues& values)
{
    return mode_name == second_order && !(values.at("zeta") > 0.0);
}

StepCharacteristics step_figures(const QString& mode_name, const SliderValues& values, const CurveSamples& curve)
{
    std::optional<SecondOrderParameters> system;
    if (mode_name == second_order) {
        system = SecondOrderParameters{values.at("wn"), values.at("zeta")};
    }
    StepCharacteristics s = step_characteristics(curve.x, curve.y, values.at("K"), system);
    // An undamped second-order curve never settles; the view shows no settling marker for it
    // either, even when the last sample happens to fall inside the band.
    if (undamped(mode_name, values)) {
        s.settling_time.reset();
        s.settling_time_5.reset();
    }
    return s;
}

// Whether an overshoot reads as more than 0.00 % at the two decimals it is shown with.
bool overshoot_shows(const std::optional<double>& percent)
{
    return percent && *percent >= 0.005;
}

// Whether the step response has a peak above K at some time: only an underdamped second order.
bool overshoots(const QString& mode_name, const SliderValues& values)
{
    return mode_name == second_order && values.at("zeta") < 1.0;
}

void explain_absent(const QString& mode_name, const SliderValues& values, std::vector<CharacteristicRow>& rows)
{
    for (CharacteristicRow& row : rows) {
        if (row.value) {
            continue;
        }
        const bool peak_row = row.key == QLatin1String("peak_time") || row.key == QLatin1String("overshoot_percent");
        const bool settling_row = row.key == QLatin1String("settling_time") ||
                                  row.key == QLatin1String("settling_time_5") ||
                                  row.key == QLatin1String("steady_state");
        if (peak_row && !overshoots(mode_name, values)) {
            row.absent_reason = absent::no_overshoot;
        } else if (peak_row && !visible_overshoot(values.at("zeta"))) {
            // Just below critical damping the peak rises less than rounding: no sample shows it.
            row.absent_reason = absent::overshoot_too_small;
        } else if (settling_row && undamped(mode_name, values)) {
            row.absent_reason = absent::never_settles;
        }
    }
}

std::vector<CharacteristicRow> step_rows(const QString& mode_name, const SliderValues& values,
                                         const StepCharacteristics& s)
{
    const QString seconds = QStringLiteral("s");
    std::vector<CharacteristicRow> rows{
        {QStringLiteral("rise_time"), QStringLiteral("Rise time (10–90 %)"), s.rise_time, seconds, time_decimals},
        {QStringLiteral("peak_time"), QStringLiteral("Peak time"), s.peak_time, seconds, time_decimals},
        {QStringLiteral("overshoot_percent"), QStringLiteral("Overshoot"), s.overshoot_percent, QStringLiteral("%"), 2},
        {QStringLiteral("settling_time"), QStringLiteral("Settling time (2 %)"), s.settling_time, seconds,
         time_decimals},
        {QStringLiteral("settling_time_5"), QStringLiteral("Settling time (5 %)"), s.settling_time_5, seconds,
         time_decimals},
        {QStringLiteral("steady_state"), QStringLiteral("Steady state"),
         undamped(mode_name, values) ? std::nullopt : std::optional<double>(s.steady_state), QString(), 2},
    };
    if (mode_name == first_order) {
        rows.push_back({QStringLiteral("time_constant"), QStringLiteral("Time constant τ"), values.at("tau"), seconds,
                        time_decimals});
    }
    explain_absent(mode_name, values, rows);
    // An overshoot that reads 0.00 % shows no peak time beside it.
    if (s.peak_time && !overshoot_shows(s.overshoot_percent)) {
        for (CharacteristicRow& row : rows) {
            if (row.key == QLatin1String("peak_time")) {
                row.shown_instead = absent::overshoot_too_small;
            }
        }
    }
    return rows;
}

ResonanceCharacteristics resonance_figures(const SliderValues& values, const CurveSamples& curve)
{
    return resonance_characteristics(curve.x, curve.y, values.at("K"), values.at("zeta"));
}

// Below this damping the peak stands more than √2 above the static level, so the curve crosses
// the half-power level on both sides of it: 4ζ²(1 − ζ²) = 1/2.
const double lower_half_power_limit = std::sqrt((1.0 - std::sqrt(0.5)) / 2.0);

std::vector<CharacteristicRow> resonance_rows(const ResonanceCharacteristics& c, double zeta)
{
    std::vector<CharacteristicRow> rows{
        {QStringLiteral("peak_ratio"), QStringLiteral("Resonant ratio (ω/ωn)"), c.peak_ratio, QString(), 3},
        {QStringLiteral("peak_magnification"), QStringLiteral("Peak magnification"), c.peak_magnification,
         QStringLiteral("x"), 2},
        {QStringLiteral("quality_factor"), QStringLiteral("Quality factor Q"), finite_or_absent(c.quality_factor),
         QString(), 2},
        {QStringLiteral("bandwidth"), QStringLiteral("Bandwidth (half-power)"), c.bandwidth, QString(), 3},
    };
    // Without a peak there is no ratio, magnification or half-power band, at any x range.
    if (!c.peak_ratio) {
        for (CharacteristicRow& row : rows) {
            if (!row.value) {
                row.absent_reason = absent::no_resonance_peak;
            }
        }
    } else if (!c.bandwidth && !(zeta < lower_half_power_limit)) {
        rows.back().absent_reason = absent::no_lower_half_power;
    }
    return rows;
}

const QColor mark_colour{0x33, 0x33, 0x33};
constexpr double mark_size = 5.0;
constexpr double label_size = 8.0;

struct Marks {
    PlotOverlay& overlay;
    double x_limit;
    double y_limit;
    bool never_settles = false;  // no steady state to mark

    /// A marker at `at` with `label` beside it, shifted by fractions of the axis ranges.
    void add(QPointF at, const QString& label, HAlign h_align, VAlign v_align, double dx = 0.0, double dy = 0.0)
    {
        overlay.markers.push_back(PointMarker{at, mark_colour, mark_size, {}});
        label_at(QPointF(at.x() + dx * x_limit, at.y() + dy * y_limit), label, h_align, v_align);
    }

    void label_at(QPointF anchor, const QString& label, HAlign h_align, VAlign v_align)
    {
        Text text;
        text.anchor = anchor;
        text.text = label;
        text.colour = mark_colour;
        text.size = label_size;
        text.h_align = h_align;
        text.v_align = v_align;
        overlay.texts.push_back(text);
    }
};

QString seconds_text(double value)
{
    return fixed(value, 2) + QStringLiteral(" s");
}

// The sample value at time `at`, a time taken from the samples (the settling times are).
double value_at(const CurveSamples& curve, double at)
{
    const double* begin = curve.x.data();
    const double* end = begin + curve.x.size();
    const double* found = std::lower_bound(begin, end, at);
    return found == end ? curve.y[curve.y.size() - 1] : curve.y[found - begin];
}

void add_step_marks(const StepCharacteristics& s, const CurveSamples& curve, Marks& marks)
{
    const double K = s.steady_state;
    // A step already at its level at t = 0 (zero order) rises and settles there: marks on the
    // axis would only hide each other, so the block alone lists those zeros.
    if (s.rise_time && s.rise_start && *s.rise_time > 0.0) {
        const double end = *s.rise_start + *s.rise_time;
        marks.overlay.markers.push_back(PointMarker{{*s.rise_start, 0.1 * K}, mark_colour, mark_size, {}});
        // Left of the 90 % point, above the curve that rises towards it, when there is room
        // before the axis; else right of it, below the curve.
        const QString label = QStringLiteral("tr ") + seconds_text(*s.rise_time);
        if (end > 0.2 * marks.x_limit) {
            marks.add({end, 0.9 * K}, label, HAlign::right, VAlign::baseline, -0.015, -0.01);
        } else {
            marks.add({end, 0.9 * K}, label, HAlign::left, VAlign::top, 0.015, 0.0);
        }
    }
    if (s.peak_time && overshoot_shows(s.overshoot_percent)) {
        const double peak = K * (1.0 + *s.overshoot_percent / 100.0);
        // The overshoot at the panel's decimals: the two read alike.
        marks.add({*s.peak_time, peak},
                  QStringLiteral("tp ") + seconds_text(*s.peak_time) + QStringLiteral(", ") +
                      fixed(*s.overshoot_percent, 2) + QStringLiteral(" %"),
                  HAlign::center, VAlign::bottom, 0.0, 0.03);
    }
    if (s.settling_time_5 && *s.settling_time_5 > 0.0) {
        marks.add({*s.settling_time_5, value_at(curve, *s.settling_time_5)},
                  QStringLiteral("ts 5 % ") + seconds_text(*s.settling_time_5), HAlign::center, VAlign::top, 0.0,
                  -0.03);
    }
    if (s.settling_time && *s.settling_time > 0.0) {
        marks.add({*s.settling_time, value_at(curve, *s.settling_time)},
                  QStringLiteral("ts 2 % ") + seconds_text(*s.settling_time), HAlign::left, VAlign::bottom, 0.01,
                  0.03);
    }
    if (!marks.never_settles) {
        marks.add({0.97 * marks.x_limit, K}, QStringLiteral("y∞ ") + fixed(K, 2), HAlign::right, VAlign::top, -0.01,
                  -0.03);
    }
}

void add_resonance_marks(const ResonanceCharacteristics& c, Marks& marks)
{
    if (!c.peak_ratio || !c.peak_magnification) {
        return;
    }
    // The peak has its marker and magnification from the view already.
    marks.label_at({*c.peak_ratio + 0.04 * marks.x_limit, *c.peak_magnification - 0.03 * marks.y_limit},
                   QStringLiteral("r ") + fixed(*c.peak_ratio, 3) + QStringLiteral(", Q ") +
                       fixed(c.quality_factor, 2),
                   HAlign::left, VAlign::top);
    if (c.bandwidth && c.bandwidth_start) {
        const double level = *c.peak_magnification / std::sqrt(2.0);
        const double end = *c.bandwidth_start + *c.bandwidth;
        marks.overlay.markers.push_back(PointMarker{{*c.bandwidth_start, level}, mark_colour, mark_size, {}});
        marks.add({end, level}, QStringLiteral("Δr ") + fixed(*c.bandwidth, 3), HAlign::left, VAlign::top, 0.015,
                  0.0);
    }
}

}  // namespace

std::vector<CharacteristicRow> characteristics_with_marks(const QString& mode_name, const SliderValues& values,
                                                          const CurveSamples& curve, PlotOverlay* overlay)
{
    if (find_mode(mode_name) == nullptr || curve.x.size() == 0 || curve.x.size() != curve.y.size()) {
        return {};
    }
    if (is_frequency_response(mode_name)) {
        const ResonanceCharacteristics c = resonance_figures(values, curve);
        if (overlay != nullptr) {
            Marks marks{*overlay, values.at("t_max"), values.at("y_max")};
            add_resonance_marks(c, marks);
        }
        return resonance_rows(c, values.at("zeta"));
    }
    const StepCharacteristics s = step_figures(mode_name, values, curve);
    if (overlay != nullptr) {
        Marks marks{*overlay, values.at("t_max"), values.at("y_max"), undamped(mode_name, values)};
        add_step_marks(s, curve, marks);
    }
    return step_rows(mode_name, values, s);
}

std::vector<CharacteristicRow> mode_characteristics(const QString& mode_name, const SliderValues& values,
                                                    const CurveSamples& curve)
{
    return characteristics_with_marks(mode_name, values, curve, nullptr);
}

void add_characteristic_marks(const QString& mode_name, const SliderValues& values, const CurveSamples& curve,
                              PlotOverlay& overlay)
{
    (void)characteristics_with_marks(mode_name, values, curve, &overlay);
}

QString formatted_value(const CharacteristicRow& row)
{
    if (!row.shown_instead.isEmpty()) {
        return row.shown_instead;
    }
    if (!row.value) {
        return row.absent_reason.isEmpty() ? absent::not_in_x_range : row.absent_reason;
    }
    QString text = fixed(*row.value, row.decimals);
    if (row.unit == QLatin1String("x")) {
        return text + row.unit;  // as the plot's "Peak: 5.03x"
    }
    if (!row.unit.isEmpty()) {
        text += QLatin1Char(' ') + row.unit;
    }
    return text;
}

namespace {

// `text` in lines of at most `width` characters, broken at spaces (a longer word stays whole).
// The pieces of `text` between the spaces a line may break at: a unit or a figure in
// brackets stays with what it follows («(2 %)», «3.912 s», «5.03 x»).
QStringList unbreakable_words(const QString& text)
{
    // Word characters as \b sees them in a regular expression: ASCII letters, digits, '_'.
    const auto word_character = [](QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_'); };
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u' ') {
            continue;
        }
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        const bool unit = (next == u's' || next == u'x') && (i + 2 >= text.size() || !word_character(text[i + 2]));
        if (next == u'%' || next == u')' || unit) {
            continue;
        }
        words << text.mid(start, i - start);
        start = i + 1;
    }
    words << text.mid(start);
    return words;
}

QStringList broken_at_spaces(const QString& text, qsizetype width)
{
    // Nothing to break (a leading space would go in the loop below).
    if (text.size() <= width && !text.startsWith(u' ')) {
        return {text};
    }
    QStringList lines;
    QString line;
    for (const QString& word : unbreakable_words(text)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines << line;
    return lines;
}

constexpr qsizetype stacked_indent = 6;  // a stacked value's indent, in characters

}  // namespace

QString characteristics_text(const std::vector<CharacteristicRow>& rows, qsizetype columns)
{
    qsizetype width = 0;
    for (const CharacteristicRow& row : rows) {
        width = std::max(width, row.caption.size());
    }
    QString text = QStringLiteral("Characteristics:");
    for (const CharacteristicRow& row : rows) {
        const QString value = formatted_value(row);
        if (2 + width + 2 + value.size() <= columns) {
            text += QStringLiteral("\n  ") + row.caption.leftJustified(width + 2) + value;
        } else {
            for (const QString& line : broken_at_spaces(row.caption, columns - 2)) {
                text += QStringLiteral("\n  ") + line;
            }
            for (const QString& line : broken_at_spaces(value, columns - stacked_indent)) {
                text += QStringLiteral("\n") + QString(stacked_indent, u' ') + line;
            }
        }
    }
    return text;
}

CharacteristicsTable characteristics_table(const std::vector<CharacteristicColumn>& columns, qsizetype width,
                                           qsizetype cell_room)
{
    CharacteristicsTable table{QStringLiteral("Characteristics:"), QStringLiteral("Characteristics:"), {}};
    if (columns.empty()) {
        return table;
    }
    const std::vector<CharacteristicRow>& first = columns.front().rows;
    qsizetype caption_width = 0;
    for (const CharacteristicRow& row : first) {
        caption_width = std::max(caption_width, row.caption.size());
    }
    // Each curve's values as printed, a row it lacks empty; the widest of each column for the
    // plain form, and the widest heading and figure of all.
    std::vector<std::vector<QString>> values;
    std::vector<qsizetype> widths;
    qsizetype widest_heading = 0;
    qsizetype widest_figure = 0;
    // The longest piece that cannot break, of a heading or of a reason for a missing figure:
    // any reason's, so that the columns keep their width when a figure goes missing (ζ
    // crossing 1) and comes back.
    const auto longest_piece = [](const QString& text) {
        qsizetype longest = 0;
        for (const QString& piece : broken_at_spaces(text, 0)) {
            longest = std::max(longest, piece.size());
        }
        return longest;
    };
    static const qsizetype widest_reason_piece = [&longest_piece] {
        qsizetype widest = 0;
        for (const QString& reason : {absent::no_overshoot, absent::overshoot_too_small, absent::no_resonance_peak,
                                      absent::never_settles, absent::no_lower_half_power, absent::not_in_x_range}) {
            widest = std::max(widest, longest_piece(reason));
        }
        return widest;
    }();
    qsizetype widest_piece = widest_reason_piece;
    for (const CharacteristicColumn& column : columns) {
        std::vector<QString>& printed = values.emplace_back(first.size());
        qsizetype widest = column.heading.size();
        widest_heading = std::max(widest_heading, column.heading.size());
        widest_piece = std::max(widest_piece, longest_piece(column.heading));
        for (std::size_t r = 0; r < column.rows.size(); ++r) {
            QString value = formatted_value(column.rows[r]);
            widest = std::max(widest, value.size());
            if (column.rows[r].value && column.rows[r].shown_instead.isEmpty()) {
                widest_figure = std::max(widest_figure, value.size());
            } else {
                widest_piece = std::max(widest_piece, longest_piece(value));
            }
            if (r < printed.size()) {
                printed[r] = std::move(value);
            }
        }
        widths.push_back(widest);
    }
    const auto value_at = [&values](std::size_t c, std::size_t r) -> const QString& { return values[c][r]; };
    const QColor plain_colour(0, 0, 0);
    // Every curve's column is equally wide, so that each table holds as many curves and keeps
    // them while a value changes: as wide as the widest heading and figure, or, where that
    // puts more curves side by side, as the widest figure, the headings broken to it. A reason
    // for a missing figure («none (no overshoot)») breaks to the column too.
    const qsizetype beside = width - caption_width - cell_room;
    const auto curves_beside = [&](qsizetype column_width) {
        return beside >= column_width + cell_room ? beside / (column_width + cell_room) : qsizetype(0);
    };
    const qsizetype whole_width = std::max(widest_heading, widest_figure);
    const qsizetype narrow_width = std::min(whole_width, std::max(widest_figure, widest_piece));
    const qsizetype column_width =
        curves_beside(narrow_width) > curves_beside(whole_width) ? narrow_width : whole_width;
    const auto broken = [column_width](const QString& text) { return broken_at_spaces(text, column_width); };
    // Rows of cells, one per line of the tallest cell: the caption in the first row only.
    const auto add_rows = [&](TableRows& rows, const QString& caption, const std::vector<QStringList>& cells,
                              std::size_t begin) {
        qsizetype lines = 1;
        for (const QStringList& cell : cells) {
            lines = std::max(lines, cell.size());
        }
        for (qsizetype line = 0; line < lines; ++line) {
            std::vector<TableCell>& row = rows.emplace_back();
            row.push_back({line == 0 ? caption : QString(), plain_colour});
            for (std::size_t c = 0; c < cells.size(); ++c) {
                row.push_back({line < cells[c].size() ? cells[c][line] : QString(), columns[begin + c].colour});
            }
        }
    };
    // One table per run of columns [begin, end) beside the captions.
    const auto side_by_side = [&](std::size_t begin, std::size_t end) {
        TableRows rows;
        std::vector<QStringList> cells;
        for (std::size_t c = begin; c < end; ++c) {
            cells.push_back(broken(columns[c].heading));
        }
        add_rows(rows, QString(), cells, begin);
        for (std::size_t r = 0; r < first.size(); ++r) {
            cells.clear();
            for (std::size_t c = begin; c < end; ++c) {
                cells.push_back(broken(value_at(c, r)));
            }
            add_rows(rows, first[r].caption, cells, begin);
        }
        return rows;
    };
    // Curves too wide to sit beside the captions: each its heading, broken at spaces where it
    // is wider than the block, then each value indented under its caption.
    const auto stacked = [&](std::size_t c) {
        TableRows rows;
        for (const QString& line : broken_at_spaces(columns[c].heading, width - cell_room)) {
            rows.push_back({{line, columns[c].colour}});
        }
        for (std::size_t r = 0; r < first.size(); ++r) {
            for (const QString& line : broken_at_spaces(first[r].caption, width - cell_room)) {
                rows.push_back({{line, plain_colour}});
            }
            for (const QString& line : broken_at_spaces(value_at(c, r), width - stacked_indent)) {
                rows.push_back({{QString(stacked_indent - 2, u' ') + line, columns[c].colour}});
            }
        }
        return rows;
    };
    const auto per_table = std::size_t(curves_beside(column_width));
    if (per_table > 0) {
        table.caption_width = caption_width;
        table.column_width = column_width;
    }
    for (std::size_t begin = 0; begin < columns.size();) {
        if (per_table == 0) {
            table.tables.push_back(stacked(begin++));
            continue;
        }
        const std::size_t end = std::min(columns.size(), begin + per_table);
        table.tables.push_back(side_by_side(begin, end));
        begin = end;
    }

    // No trailing blanks on any line.
    const auto add_line = [&table](QString line) {
        while (line.endsWith(u' ')) {
            line.chop(1);
        }
        table.plain += u'\n';
        table.plain += line;
    };
    QString line = QStringLiteral("  ") + QString(caption_width + 2, u' ');
    for (std::size_t c = 0; c < columns.size(); ++c) {
        line += columns[c].heading.leftJustified(widths[c] + 2);
    }
    add_line(std::move(line));
    for (std::size_t r = 0; r < first.size(); ++r) {
        line = QStringLiteral("  ") + first[r].caption.leftJustified(caption_width + 2);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            line += value_at(c, r).leftJustified(widths[c] + 2);
        }
        add_line(std::move(line));
    }
    return table;
}

}  // namespace quorvane
