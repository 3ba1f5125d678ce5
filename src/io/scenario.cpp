// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/scenario.h"

#include "io/json_keys.h"
#include "io/json_syntax.h"
#include "io/number_text.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace quorvane {

namespace {

// Checked by scenario_from and written by scenario_json, so changing it makes files saved earlier
// unreadable.
const QString format_name = QStringLiteral("quorvane-scenario");
// A new top-level key must be listed here or among the view toggles, or scenario_from refuses the
// document before reading it. Only the first three are required.
const QStringList top_keys{"format", "version", "mode", "values", "pins", "characteristics"};
// The view toggles: optional, false when absent, and written only when true.
const std::vector<std::pair<QString, bool Scenario::*>> view_toggles{
    {QStringLiteral("pole_map"), &Scenario::pole_map},
    {QStringLiteral("phase"), &Scenario::phase},
    {QStringLiteral("envelope"), &Scenario::envelope},
};

// Thrown inside the parser only, caught at its top: one problem ends the validation.
struct Problem {
    // Holds no file name and may hold raw text from the file; parse_scenario adds the name and
    // escapes the whole.
    QString text;
};

struct NumberText {
    QByteArray text;
    qsizetype offset = 0;
    bool too_small = false;  // so close to 0 that it is 0 as a double; else too large
};

// The number written around `offset` when it is well formed but no double holds it: too
// large, or so close to 0 that it underflows (JSON allows both; Qt refuses them).
std::optional<NumberText> overflowing_number(const QByteArray& bytes, qsizetype offset)
{
    const auto in_number = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };
    // The offset may lie inside the number or just past it, so the search goes back to its start
    // and then forward to its end. In `[1e999]` an offset of 6 backs up to 1 and yields "1e999".
    qsizetype begin = std::min(offset, bytes.size());
    while (begin > 0 && in_number(bytes[begin - 1])) --begin;
    qsizetype end = begin;
    while (end < bytes.size() && in_number(bytes[end])) ++end;
    const QByteArray text = bytes.mid(begin, end - begin);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // otherwise be taken for this number's.
    errno = 0;
    char* stop = nullptr;
    const double value = std::strtod(text.constData(), &stop);
    const bool too_small = value == 0.0;
    // ERANGE alone is not enough, as strtod may also report it for tiny values a double still
    // holds. 1e999 gives infinity and is kept, 1e-400 gives 0 with ERANGE and is kept as too
    // small, 1e-310 is finite and not 0 and is dropped, and a plain 0 sets no ERANGE. The `stop`
    // test drops runs such as "1-2" that are not one number.
    if (stop != text.constData() + text.size() || errno != ERANGE || (std::isfinite(value) && !too_small)) {
        return std::nullopt;
    }
    return NumberText{text, begin, too_small};
}

// What the bytes are when they cannot be a scenario's UTF-8 text at all.
std::optional<QString> encoding_problem(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty()) {
        return QStringLiteral("the file is empty; a scenario is one JSON object in UTF-8");
    }
    const bool utf16_mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // Catches UTF-16 without a byte order mark: an opening brace is 7B 00 or 00 7B there, so one
    // of the first two bytes is zero.
    const bool utf16_zeros = bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0');
    if (utf16_mark || utf16_zeros) {
        return QStringLiteral("the file is UTF-16 text; save it as UTF-8");
    }
    return std::nullopt;
}

double number_at(const QJsonValue& json, const QString& where)
{
    if (!json.isDouble() || !std::isfinite(json.toDouble())) {
        throw Problem{QStringLiteral("%1 must be a finite number").arg(where)};
    }
    return json.toDouble() + 0.0;  // -0 is 0
}

// Reads `object`'s keys into `values`, each one of `sliders` and inside its range.
void read_values(const QJsonObject& object, const Mode& mode, const std::vector<SliderDefinition>& sliders,
                 const QString& where, SliderValues& values)
{
    // Only the keys present are overwritten, so the caller must fill `values` with defaults first.
    // The first bad key throws and ends the reading.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const SliderDefinition* slider = find_slider(sliders, it.key());
        if (slider == nullptr) {
            throw Problem{where + QStringLiteral(": ") + key_problem(mode, sliders, it.key())};
        }
        const double value = number_at(it.value(), QStringLiteral("%1: %2").arg(where, it.key()));
        if (std::optional<QString> problem = value_problem(*slider, value)) {
            throw Problem{where + QStringLiteral(": ") + *problem};
        }
        values[it.key()] = value;
    }
}

Scenario scenario_from(const QJsonObject& document)
{
    // Unknown keys are refused before anything else is read, so a misspelt optional key is
    // reported rather than silently ignored.
    for (auto it = document.begin(); it != document.end(); ++it) {
        const bool toggle = std::any_of(view_toggles.begin(), view_toggles.end(),
                                        [&](const auto& known) { return known.first == it.key(); });
        if (!top_keys.contains(it.key()) && !toggle) {
            QStringList allowed = top_keys;
            for (const auto& known : view_toggles) {
                allowed << known.first;
            }
            // Both texts go into one `arg` call, which fills the markers in a single pass; chained
            // calls would take a "%2" inside the key for a marker.
            throw Problem{QStringLiteral("unknown key \"%1\"; allowed: %2").arg(it.key(), allowed.join(u", "))};
        }
    }
    // A missing key reads as undefined, which equals no string, so absence and a wrong value get
    // the same message; the version check works alike.
    if (document.value(u"format") != QJsonValue(format_name)) {
        throw Problem{QStringLiteral("\"format\" must be \"%1\"").arg(format_name)};
    }
    if (document.value(u"version") != QJsonValue(1)) {
        throw Problem{QStringLiteral("\"version\" must be 1")};
    }
    const QJsonValue mode_name = document.value(u"mode");
    const Mode* mode = named_mode(mode_name.toString());
    // toString gives an empty string for a value that is not text, so the type is tested
    // separately to word the message correctly.
    if (!mode_name.isString() || mode == nullptr) {
        throw Problem{QStringLiteral("unknown mode %1; allowed: %2")
                          .arg(mode_name.isString() ? json_string(mode_name.toString())
                                                    : QStringLiteral("(missing or not text)"),
                               quoted_mode_names())};
    }
    // Gives every slider a value before the document's own are laid over it, which lets "values"
    // be partial or absent and guarantees that the `at` for the pins below finds its key. It also
    // stores the full mode name when the file used a short one.
    Scenario scenario = initial_scenario(*mode);

    const QJsonValue values = document.value(u"values");
    if (!values.isUndefined()) {
        if (!values.isObject()) {
            throw Problem{QStringLiteral("\"values\" must be an object of slider values")};
        }
        read_values(values.toObject(), *mode, all_sliders(*mode), QStringLiteral("values"), scenario.values);
    }

    const QJsonValue pins = document.value(u"pins");
    if (!pins.isUndefined()) {
        if (!pins.isArray()) {
            throw Problem{QStringLiteral("\"pins\" must be a list of objects of parameter values")};
        }
        const QJsonArray list = pins.toArray();
        if (std::size_t(list.size()) > max_pins) {
            throw Problem{QStringLiteral("%1 pins; at most %2 are allowed").arg(list.size()).arg(max_pins)};
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString where = QStringLiteral("pin %1").arg(i + 1);
            if (!list[i].isObject()) {
                throw Problem{where + QStringLiteral(" must be an object of parameter values")};
            }
            // A parameter a pin leaves out is the scenario's own value.
            SliderValues pin;
            // This must follow the reading of "values": a pin inherits what the document set, not
            // the slider's initial value. With a parameter set to 2 in "values", an empty pin
            // object gets 2.
            for (const SliderDefinition& parameter : mode->parameters) {
                pin[parameter.key] = scenario.values.at(parameter.key);
            }
            // Passing only the mode's parameters makes any other slider in a pin an error, whereas
            // "values" accepts all sliders.
            read_values(list[i].toObject(), *mode, mode->parameters, where, pin);
            scenario.pins.push_back(std::move(pin));
        }
    }

    const QJsonValue characteristics = document.value(u"characteristics");
    if (!characteristics.isUndefined()) {
        if (!characteristics.isBool()) {
            throw Problem{QStringLiteral("\"characteristics\" must be true or false")};
        }
        scenario.characteristics = characteristics.toBool();
    }
    // An absent toggle leaves the member as initial_scenario set it. Reading and writing both loop
    // over the table, so a new toggle needs only its member and a row there.
    for (const auto& [key, member] : view_toggles) {
        const QJsonValue toggle = document.value(key);
        if (!toggle.isUndefined()) {
            if (!toggle.isBool()) {
                throw Problem{QStringLiteral("\"%1\" must be true or false").arg(key)};
            }
            scenario.*member = toggle.toBool();
        }
    }
    return scenario;
}

}  // namespace

Scenario initial_scenario(const Mode& mode)
{
    Scenario scenario;
    scenario.mode = mode.name;
    for (const SliderDefinition& slider : all_sliders(mode)) {
        scenario.values[slider.key] = slider.initial;
    }
    return scenario;
}

// Qt parses up front, but its verdict is consulted only after the checks on encoding, opening
// brace and syntax, whose messages are more specific. Each check throws a Problem, and the single
// catch turns it into the returned message.
ScenarioParse parse_scenario(const QByteArray& bytes, const QString& file_name)
{
    QJsonParseError parse_error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse_error);
    try {
        // The encoding check has to come first: UTF-16 text with a byte order mark would otherwise
        // fail the test for the opening brace and be reported as not an object.
        if (std::optional<QString> problem = encoding_problem(bytes)) {
            throw Problem{*problem};
        }
        // Past a byte order mark and white space, the document must open an object.
        if (!bytes.mid(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0).trimmed().startsWith('{')) {
            throw Problem{QStringLiteral("a scenario must be a JSON object")};
        }
        // Qt's reader takes "1." and "\x" and words some slips poorly: a strict look first.
        if (std::optional<QString> problem = json_syntax_problem(bytes)) {
            throw Problem{*problem};
        }
        // When overflowing_number finds nothing, the error falls through to the general message
        // below.
        if (parse_error.error == QJsonParseError::IllegalNumber) {
            if (const std::optional<NumberText> number = overflowing_number(bytes, parse_error.offset)) {
                const auto [line, column] = line_and_column(bytes, int(number->offset));
                // Chained `arg` calls do no harm here, because the number's text holds only
                // digits, signs, points and exponent letters, never a "%" marker.
                throw Problem{(number->too_small ? QStringLiteral("the number %1 at line %2, column %3 is too close to 0 "
                                                                  "for a double; write 0 or a number of at least 5e-324 in size")
                                                 : QStringLiteral("the number %1 at line %2, column %3 is out of range; "
                                                                  "numbers must be finite"))
                                  .arg(elided_middle(QString::fromLatin1(number->text)))
                                  .arg(line)
                                  .arg(column)};
            }
        }
        if (parse_error.error != QJsonParseError::NoError) {
            // Qt's offset is just past the character it stopped at.
            const auto [line, column] = line_and_column(bytes, std::max(0, parse_error.offset - 1));
            throw Problem{QStringLiteral("not valid JSON at line %1, column %2: %3")
                              .arg(line)
                              .arg(column)
                              .arg(parse_error.errorString())};
        }
        if (!document.isObject()) {
            throw Problem{QStringLiteral("a scenario must be a JSON object")};
        }
        // A QJsonObject holds one value per key, so a repeat can no longer be seen in the parsed
        // document and has to be found in the bytes.
        if (const std::optional<RepeatedKey> repeated = first_repeated_key(bytes)) {
            const auto [line, column] = line_and_column(bytes, int(repeated->offset));
            throw Problem{QStringLiteral("key \"%1\" repeated at line %2, column %3; each key may appear once in an object")
                              .arg(repeated->key)
                              .arg(line)
                              .arg(column)};
        }
        return {scenario_from(document.object()), {}};
    } catch (const Problem& problem) {
        // Keys and names come from the file: nothing of theirs may reach a terminal raw.
        return {std::nullopt, escape_controls(QStringLiteral("%1: %2").arg(file_name, problem.text))};
    }
}

ScenarioParse read_scenario(const QString& path)
{
    QFile file(path);
    // Messages show only the file's name, not its folder. The name is escaped again in
    // parse_scenario, which changes nothing: the first pass leaves no character that the second
    // would replace, and backslashes are not doubled.
    const QString name = escape_controls(QFileInfo(path).fileName());
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        return {std::nullopt, QStringLiteral("%1: cannot read it: %2")
                                  .arg(name, QFileInfo(path).isDir() ? QStringLiteral("it is a folder")
                                                                     : file.errorString())};
    }
    return read_open_scenario(file, name);
}

ScenarioParse read_open_scenario(QFile& file, const QString& name)
{
    // Read one byte past the limit rather than trusting the size a special file reports.
    const QByteArray bytes = file.read(max_scenario_bytes + 1);
    // A file of exactly max_scenario_bytes passes; the one extra byte asked for is what reveals a
    // longer one.
    if (bytes.size() > max_scenario_bytes) {
        return {std::nullopt, QStringLiteral("%1: larger than 1 MiB; a scenario may be 1 MiB at most").arg(name)};
    }
    // A failed read can return an empty array just as an empty file does, so the error state is
    // asked before parsing; otherwise a read error would be reported as an empty file.
    if (file.error() != QFileDevice::NoError) {
        return {std::nullopt, QStringLiteral("%1: cannot read it: %2").arg(name, file.errorString())};
    }
    return parse_scenario(bytes, name);
}

QByteArray scenario_json(const Scenario& scenario)
{
    // The mode must be a full catalogue name, as initial_scenario stores it, because the result is
    // used without a null check.
    const Mode* mode = exact_mode(scenario.mode);
    // A slider without a value is skipped rather than written as null, since read_values accepts
    // only numbers. On reading, the gap is filled with the initial value, or for a pin with the
    // scenario's own.
    const auto object = [](const std::vector<SliderDefinition>& sliders, const SliderValues& values) {
        QStringList fields;
        for (const SliderDefinition& slider : sliders) {
            if (const auto it = values.find(slider.key); it != values.end()) {
                fields << json_string(slider.key) + QStringLiteral(": ") + shortest_text(it->second);
            }
        }
        return u'{' + fields.join(u", ") + u'}';
    };
    // Each pin starts on its own line; with no pins the closing line break is left out too, so the
    // list is written as [].
    QStringList pins;
    for (const SliderValues& pin : scenario.pins) {
        pins << QStringLiteral("\n    ") + object(mode->parameters, pin);
    }
    // Written by hand to keep the keys in reading order and every number in its shortest form.
    const QString text = QStringLiteral("{\n  \"format\": %1,\n  \"version\": 1,\n  \"mode\": %2,\n"
                                        "  \"values\": %3,\n  \"pins\": [%4%5],\n  \"characteristics\": %6\n}\n")
                             .arg(json_string(format_name), json_string(scenario.mode),
                                  object(all_sliders(*mode), scenario.values), pins.join(u','),
                                  pins.isEmpty() ? QString() : QStringLiteral("\n  "),
                                  scenario.characteristics ? QStringLiteral("true") : QStringLiteral("false"));
    QString toggles;
    for (const auto& [key, member] : view_toggles) {
        if (scenario.*member) {
            toggles += QStringLiteral(",\n  ") + json_string(key) + QStringLiteral(": true");
        }
    }
    // The text ends in a line feed, a brace and a line feed; those 3 characters are cut so that
    // the toggles can follow "characteristics", then put back. With no toggle on, the text stays
    // as it is.
    return (toggles.isEmpty() ? text : text.chopped(3) + toggles + QStringLiteral("\n}\n")).toUtf8();
}

// Short names are tried first and led to the full name's entry; anything else must match a
// catalogue name exactly. The result is null when neither fits.
const Mode* named_mode(const QString& name)
{
    static const std::pair<const char*, const QString*> short_names[]{
        {"zero", &zero_order}, {"first", &first_order}, {"second", &second_order}, {"resonance", &resonance}};
    for (const auto& [short_name, full_name] : short_names) {
        if (name == QLatin1String(short_name)) {
            return exact_mode(*full_name);
        }
    }
    return exact_mode(name);
}

// The pointer leads into the catalogue, so the caller must not delete it. The comparison is
// case-sensitive.
const Mode* exact_mode(const QString& name)
{
    for (const Mode& mode : mode_catalogue()) {
        if (mode.name == name) {
            return &mode;
        }
    }
    return nullptr;
}

QString quoted_mode_names()
{
    QStringList names;
    for (const Mode& mode : mode_catalogue()) {
        names << json_string(mode.name);
    }
    return names.join(u", ");
}

// Pairs that both lie before `first_new` are not compared. With 4 pins and first_new = 2, pin
// index 2 is held against 0 and 1, and index 3 against 0, 1 and 2; 0 checks all pairs. Only the
// first match is reported, with positions counted from 1. Parsing does not call this, so a caller
// that wants distinct pins must.
std::optional<QString> repeated_pin_problem(const Mode& mode, const std::vector<SliderValues>& pins,
                                            std::size_t first_new)
{
    for (std::size_t later = first_new; later < pins.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            // As the window's pins compare them: every parameter the same double.
            if (pins[earlier] == pins[later]) {
                QStringList values;
                for (const SliderDefinition& parameter : mode.parameters) {
                    values << parameter.key + u'=' + shortest_text(pins[later].at(parameter.key));
                }
                return QStringLiteral("pins %1 and %2 are the same curve (%3); each pin must differ from the "
                                      "others in at least one parameter")
                    .arg(earlier + 1)
                    .arg(later + 1)
                    .arg(values.join(u", "));
            }
        }
    }
    return std::nullopt;
}

QString key_list(const std::vector<SliderDefinition>& sliders)
{
    QStringList keys;
    for (const SliderDefinition& slider : sliders) {
        keys << slider.key;
    }
    return keys.join(u", ");
}

// The pointer leads into the vector passed in and must not outlast it; key_problem, which may
// search a temporary list, only compares it with null.
const SliderDefinition* find_slider(const std::vector<SliderDefinition>& sliders, const QString& key)
{
    for (const SliderDefinition& slider : sliders) {
        if (slider.key == key) {
            return &slider;
        }
    }
    return nullptr;
}

std::optional<QString> value_problem(const SliderDefinition& slider, double value)
{
    // NaN has to be caught here: both range comparisons below are false for it, so it would pass
    // as valid. The bounds themselves are allowed.
    if (!std::isfinite(value)) {
        return QStringLiteral("%1 must be a finite number").arg(slider.key);
    }
    if (value < slider.minimum || value > slider.maximum) {
        return QStringLiteral("%1 = %2 is outside its slider's range %3 to %4")
            .arg(slider.key, shortest_text(value), shortest_text(slider.minimum), shortest_text(slider.maximum));
    }
    return std::nullopt;
}

// Called once the key is known not to be in `sliders`. It searches every mode's sliders to tell a
// key that exists nowhere from one that is real but does not belong here.
QString key_problem(const Mode& mode, const std::vector<SliderDefinition>& sliders, const QString& key)
{
    bool known = false;
    for (const Mode& other : mode_catalogue()) {
        known = known || find_slider(all_sliders(other), key) != nullptr;
    }
    const QString allowed = QStringLiteral("; allowed: ") + key_list(sliders);
    if (!known) {
        return QStringLiteral("unknown key \"%1\"").arg(key) + allowed;
    }
    // The list's length tells whether it is the mode's parameters or all its sliders, which picks
    // the noun; when both have the same length, "parameter" is used.
    const bool parameters_only = sliders.size() == mode.parameters.size();
    return QStringLiteral("\"%1\" is not a %2 of %3").arg(key, parameters_only ? "parameter" : "slider", mode.name) +
           allowed;
}

}  // namespace quorvane
