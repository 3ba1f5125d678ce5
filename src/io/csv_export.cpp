// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/csv_export.h"

#include "lesson/mode_catalogue.h"

#include <array>
#include <charconv>

namespace quorvane {

namespace {

// Builds the whole CSV text in one byte array, top to bottom: version and mode, slider values, one
// comment line per pin, the header, then one row per sample. A pin is an extra column with an
// empty name, and two separate passes over extra_columns number the pins, so both must skip the
// same columns for "# pin 2" to describe column pin2. Numbers are formatted independently of the
// locale, so a decimal comma cannot split a field.
void append_number(QByteArray& out, double value)
{
    std::array<char, 32> buffer{};
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 always suffice.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr - buffer.data());
}

// Doubles inner quotes as CSV does: a"b becomes "a""b".
QByteArray quoted(const QString& label)
{
    QByteArray text = label.toUtf8();
    text.replace("\"", "\"\"");
    return '"' + text + '"';
}

}  // namespace

QByteArray csv_bytes(const QString& mode_name, const SliderValues& values, const CurveSamples& curve,
                     const std::vector<CsvColumn>& extra_columns)
{
    QByteArray out;
    out.reserve(curve.x.size() * 24 * qsizetype(2 + extra_columns.size()) + 256);
    out += "# Quorvane " QUORVANE_VERSION "\n";
    out += "# mode=" + mode_name.toUtf8() + '\n';
    // A mode that is not found loses its slider lines, but the table is still written.
    if (const Mode* mode = find_mode(mode_name)) {
        for (const SliderDefinition& slider : all_sliders(*mode)) {
            if (const auto it = values.find(slider.key); it != values.end()) {
                out += "# " + slider.key.toUtf8() + '=';
                append_number(out, it->second);
                out += '\n';
            }
        }
    }
    const Mode* mode = find_mode(mode_name);
    qulonglong pin_number = 0;
    for (const CsvColumn& column : extra_columns) {
        if (!column.name.isEmpty()) {
            continue;
        }
        out += "# pin " + QByteArray::number(++pin_number) + ": ";
        if (mode != nullptr) {
            for (const SliderDefinition& parameter : mode->parameters) {
                if (const auto it = column.parameters.find(parameter.key); it != column.parameters.end()) {
                    out += parameter.key.toUtf8() + '=';
                    append_number(out, it->second);
                    out += ',';
                }
            }
        }
        out += "label=" + quoted(column.label) + '\n';
    }
    const bool frequency = is_frequency_response(mode_name);
    out += frequency ? "ratio,magnification" : "t_s,output";
    // Restarts the count so that header numbers match the comment lines above.
    pin_number = 0;
    for (const CsvColumn& column : extra_columns) {
        out += ',';
        out += column.name.isEmpty()
                   ? "pin" + QByteArray::number(++pin_number) + (frequency ? "_magnification" : "_output")
                   : column.name;
    }
    out += '\n';
    for (Eigen::Index i = 0; i < curve.x.size(); ++i) {
        append_number(out, curve.x[i]);
        out += ',';
        append_number(out, curve.y[i]);
        for (const CsvColumn& column : extra_columns) {
            out += ',';
            append_number(out, column.y[i]);
        }
        out += '\n';
    }
    return out;
}

}  // namespace quorvane
