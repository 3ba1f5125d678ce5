#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The JSON Schema and the reader agree: every scenario under valid/ (and every lesson in
examples/) is accepted by both, every one under invalid/ refused by both. The reader's verdict
is the exit status of `quorvane --open FILE --metrics`: 0 accepted, 2 refused.
A few rules no JSON Schema can state are the reader's alone; those files are checked
against the reader only.
Usage: scenario_schema_check.py QUORVANE SCHEMA SCENARIOS_DIR EXAMPLES_DIR SCRATCH_DIR"""
import glob
import json
import os
import subprocess
import sys

import jsonschema

quorvane, schema_path, scenarios, examples, scratch = sys.argv[1:6]
os.makedirs(scratch, exist_ok=True)
with open(schema_path, encoding="utf-8") as file:
    schema = json.load(file)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

# Larger than 1 MiB: valid JSON that the reader refuses unread.
oversized = os.path.join(scratch, "larger_than_1_MiB.json")
with open(oversized, "w", encoding="utf-8") as file:
    file.write('{"format": "quorvane-scenario", "version": 1, "mode": "Zero Order"' + " " * (1024 * 1024) + "}")
# A repeated key: Python's json, as most readers, keeps the last one, so the schema sees a
# valid document; the reader refuses it.
repeated = os.path.join(scratch, "duplicate_key.json")
with open(repeated, "w", encoding="utf-8") as file:
    file.write('{"format": "quorvane-scenario", "version": 1, "mode": "second", "values": {"zeta": 0.2, "zeta": 0.3}}')
reader_only = [(oversized, False), (repeated, False)]


def refuse_constant(name):
    raise ValueError(f"{name} is not JSON")


def schema_accepts(path):
    try:
        with open(path, encoding="utf-8") as file:
            document = json.load(file, parse_constant=refuse_constant)
    except ValueError:  # not JSON at all (UnicodeDecodeError and JSONDecodeError are ValueErrors)
        return False
    return validator.is_valid(document)


def reader_accepts(path):
    result = subprocess.run([quorvane, "--open", path, "--metrics"], capture_output=True,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), check=False)
    if result.returncode not in (0, 2):
        raise RuntimeError(f"{path}: exit status {result.returncode}: {result.stderr.decode(errors='replace')}")
    return result.returncode == 0


cases = [(path, True) for path in sorted(glob.glob(os.path.join(scenarios, "valid", "*.json")))]
cases += [(path, True) for path in sorted(glob.glob(os.path.join(examples, "*.json")))]
cases += [(path, False) for path in sorted(glob.glob(os.path.join(scenarios, "invalid", "*.json")))]
failures = 0
for path, valid in cases + reader_only:
    verdicts = {"reader": reader_accepts(path)}
    if (path, valid) not in reader_only:
        verdicts["schema"] = schema_accepts(path)
    for judge, accepted in verdicts.items():
        if accepted != valid:
            print(f"{os.path.relpath(path)}: the {judge} {'accepts' if accepted else 'refuses'} it", file=sys.stderr)
            failures += 1


def saved(path, output):
    """What --save-scenario writes for the scenario at path (to output, or to standard output for -)."""
    result = subprocess.run([quorvane, "--open", path, "--save-scenario", output], capture_output=True,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{path}: --save-scenario exit status {result.returncode}: {result.stderr.decode()}")
    return result.stdout


# The round trip: what the reader accepts, written back, is valid under the schema and reads
# back to the very same file.
for number, (path, valid) in enumerate(cases):
    if not valid:
        continue
    written = os.path.join(scratch, f"round_trip_{number}.json")
    saved(path, written)
    with open(written, "rb") as file:
        first = file.read()
    if not validator.is_valid(json.loads(first)) or saved(written, "-") != first:
        print(f"{os.path.relpath(path)}: saved again it is {'not the same' if validator.is_valid(json.loads(first)) else 'invalid under the schema'}", file=sys.stderr)
        failures += 1
if failures:
    sys.exit(1)
print(f"{len(cases)} scenarios judged alike by the schema and the reader, {len(reader_only)} by the reader alone; "
      f"the valid ones written back are valid and read back the same")
