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
reader_only = [(oversized, False)]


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
if failures:
    sys.exit(1)
print(f"{len(cases)} scenarios judged alike by the schema and the reader, {len(reader_only)} by the reader alone")
