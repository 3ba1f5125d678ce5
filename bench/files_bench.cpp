// SPDX-License-Identifier: GPL-3.0-or-later
// Reading scenario files: the whole validation, and the repeated-key scan it includes, on a
// lesson as Save Scenario writes it and on a file at the 1 MiB limit.
#include "io/json_keys.h"
#include "io/scenario.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quorvane;

QByteArray lesson()
{
    Scenario scenario = initial_scenario(*exact_mode(second_order));
    scenario.values["zeta"] = 0.25;
    for (const double zeta : {0.1, 0.5, 0.7, 1.0, 1.5, 2.0}) {
        SliderValues pin = {{"K", 1.0}, {"wn", 3.0}, {"zeta", zeta}};
        scenario.pins.push_back(pin);
    }
    return scenario_json(scenario);
}

// Valid JSON just under 1 MiB: the lesson with its white space padded out.
QByteArray padded_lesson()
{
    QByteArray bytes = lesson();
    bytes.insert(1, QByteArray(max_scenario_bytes - bytes.size() - 1, ' '));
    return bytes;
}

void parse(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse_scenario(bytes, QStringLiteral("bench.json")));
    }
}

void repeated_keys(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(first_repeated_key(bytes));
    }
}

BENCHMARK_CAPTURE(parse, lesson, lesson())->Name("files/scenario_parse/lesson_6_pins");
BENCHMARK_CAPTURE(parse, padded, padded_lesson())->Name("files/scenario_parse/1MiB");
BENCHMARK_CAPTURE(repeated_keys, lesson, lesson())->Name("files/repeated_key_scan/lesson_6_pins");
BENCHMARK_CAPTURE(repeated_keys, padded, padded_lesson())->Name("files/repeated_key_scan/1MiB");

}  // namespace
