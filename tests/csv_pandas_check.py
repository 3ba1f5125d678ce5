#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Exports data with the built quorvane and reads it back with pandas.read_csv(path, comment="#").
With float_precision="round_trip" every cell must be the exact double its text stands for
(Python's float() rounds correctly). pandas' default parser is not correctly rounded: it keeps
17 digits counting the zeros after the decimal point, so 0.0037703770377037708 reads as
0.0037703770377037. With it the columns and rows must still be the header's and every cell
within 1e-11 relative of the exact double.
Usage: csv_pandas_check.py QUORVANE SCRATCH_DIR"""
import csv
import os
import subprocess
import sys

import pandas

quorvane, scratch = sys.argv[1], sys.argv[2]
os.makedirs(scratch, exist_ok=True)
cases = [
    (["--mode", "second", "--set", "zeta=0.123456789", "--set", "t_max=37.7", "--pin", "zeta=0.05,wn=7"],
     ["t_s", "output"], 10000),
    (["--mode", "resonance", "--set", "zeta=0.0137"], ["ratio", "magnification"], 2000),
    (["--mode", "first", "--set", "tau=0.3"], ["t_s", "output"], 10000),
]
environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
failures = 0
for number, (arguments, columns, rows) in enumerate(cases):
    path = os.path.join(scratch, f"data{number}.csv")
    subprocess.run([quorvane, *arguments, "--export-csv", path], check=True, env=environment)
    frame = pandas.read_csv(path, comment="#", float_precision="round_trip")
    default = pandas.read_csv(path, comment="#")
    with open(path, encoding="utf-8") as file:
        texts = [row for row in csv.reader(line for line in file if not line.startswith("#"))]
    header, body = texts[0], texts[1:]
    if list(default.columns) != header or len(default) != rows or list(frame.columns) != header or header[: len(columns)] != columns or len(frame) != rows or len(body) != rows:
        print(f"{arguments}: columns {list(frame.columns)}, {len(frame)} rows", file=sys.stderr)
        failures += 1
        continue
    problems = []
    for column_index, name in enumerate(header):
        exact = [float(row[column_index]) for row in body]
        for label, read, relative in (("round_trip", frame[name].tolist(), 0.0),
                                      ("default", default[name].tolist(), 1e-11)):
            wrong = [i for i, (a, b) in enumerate(zip(read, exact)) if abs(a - b) > relative * abs(b)]
            if wrong:
                i = wrong[0]
                problems.append(f"{name} row {i}: pandas ({label}) read {read[i]!r}, the text is {body[i][column_index]}")
    if problems:
        print(f"{arguments}: " + "; ".join(problems), file=sys.stderr)
        failures += 1
print(f"{len(cases) - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
