// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the scenario reader: any bytes as a scenario file. The reader must never
// crash, and what it accepts must be a scenario the program can show, that it writes back
// to a document it reads as the same scenario. A refusal must be one line of text with no
// control characters.
#include "io/scenario.h"
#include "require.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace quorvane;

bool has_control_character(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

void check_accepted(const Scenario& scenario)
{
    const Mode* mode = exact_mode(scenario.mode);
    REQUIRE(mode != nullptr);
    for (const SliderDefinition& slider : all_sliders(*mode)) {
        REQUIRE(scenario.values.count(slider.key) == 1);
        REQUIRE(!value_problem(slider, scenario.values.at(slider.key)));
    }
    REQUIRE(scenario.values.size() == all_sliders(*mode).size());
    REQUIRE(scenario.pins.size() <= max_pins);
    for (const SliderValues& pin : scenario.pins) {
        REQUIRE(pin.size() == mode->parameters.size());
        for (const SliderDefinition& parameter : mode->parameters) {
            REQUIRE(!value_problem(parameter, pin.at(parameter.key)));
        }
    }
    const ScenarioParse again = parse_scenario(scenario_json(scenario), QStringLiteral("again.json"));
    REQUIRE(again.scenario.has_value());
    REQUIRE(*again.scenario == scenario);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ScenarioParse parsed = parse_scenario(bytes, QStringLiteral("fuzz.json"));
    if (parsed.scenario) {
        check_accepted(*parsed.scenario);
    } else {
        REQUIRE(!parsed.error.isEmpty());
        REQUIRE(!has_control_character(parsed.error));
    }
    return 0;
}
