// SPDX-License-Identifier: GPL-3.0-or-later
// A scenario: a mode, its slider values, pinned curves and whether characteristics show,
// as a JSON file. Documents are validated whole into a Scenario before anything uses them.
#pragma once

#include "lesson/mode_catalogue.h"
#include "lesson/views.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class QFile;

namespace quorvane {

/// At most this many pinned curves.
inline constexpr std::size_t max_pins = 6;
/// Scenario files larger than this are refused unread.
inline constexpr qint64 max_scenario_bytes = 1024 * 1024;

struct Scenario {
    QString mode;                    // a catalogue name, exactly
    SliderValues values;             // every slider of the mode
    std::vector<SliderValues> pins;  // every parameter of the mode (no axis sliders), per pin
    bool characteristics = false;
    bool pole_map = false;  // the pole map dock shown
    bool phase = false;     // the phase curve (resonance)
    bool envelope = false;  // the decay envelope (second order)
    bool operator==(const Scenario&) const = default;
};

/// A parsed scenario, or the message that says why there is none.
struct ScenarioParse {
    std::optional<Scenario> scenario;
    QString error;  // "FILE: problem" when scenario is empty
};

/// The mode at its initial values, no pins, characteristics off.
[[nodiscard]] Scenario initial_scenario(const Mode& mode);

/// Validates the JSON document `bytes` completely; `file_name` only names it in messages.
[[nodiscard]] ScenarioParse parse_scenario(const QByteArray& bytes, const QString& file_name);

/// Reads and validates the scenario file at `path` (readable, at most 1 MiB, then as above).
[[nodiscard]] ScenarioParse read_scenario(const QString& path);

/// As read_scenario, from `file` already open for reading (read once: a pipe or FIFO has its
/// data once), its messages naming it `name`.
[[nodiscard]] ScenarioParse read_open_scenario(QFile& file, const QString& name);

/// The scenario as a JSON document that parse_scenario reads back to the same value.
[[nodiscard]] QByteArray scenario_json(const Scenario& scenario);

/// The mode with exactly this catalogue name, or null.
[[nodiscard]] const Mode* exact_mode(const QString& name);

/// The mode with this catalogue name or short name (zero, first, second, resonance), or null.
[[nodiscard]] const Mode* named_mode(const QString& name);

/// The catalogue names, quoted and comma separated, for messages.
[[nodiscard]] QString quoted_mode_names();

/// Why `pins` of `mode` cannot all be pinned: a pin from index `first_new` on is the same curve
/// as one before it, every parameter equal, and the window pins a curve once (the first such
/// pair, numbered from 1).
[[nodiscard]] std::optional<QString> repeated_pin_problem(const Mode& mode, const std::vector<SliderValues>& pins,
                                                          std::size_t first_new = 1);

/// The keys of `sliders`, comma separated, for messages.
[[nodiscard]] QString key_list(const std::vector<SliderDefinition>& sliders);

/// The slider `key` among `sliders`, or null.
[[nodiscard]] const SliderDefinition* find_slider(const std::vector<SliderDefinition>& sliders, const QString& key);

/// Why `value` cannot be set on `slider` (not finite, or outside its range), if it cannot.
[[nodiscard]] std::optional<QString> value_problem(const SliderDefinition& slider, double value);

/// Why `key` is not among `sliders` of `mode`: unknown to every mode, or not one of these.
[[nodiscard]] QString key_problem(const Mode& mode, const std::vector<SliderDefinition>& sliders,
                                  const QString& key);

}  // namespace quorvane
