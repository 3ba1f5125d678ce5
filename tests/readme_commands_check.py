#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's command-line examples work as written: every `quorvane ...` line of its sh
blocks runs with the built quorvane, from a folder holding a copy of examples/, exits 0 and
leaves the file it names non-empty (or prints something when it names none).
Usage: readme_commands_check.py QUORVANE README EXAMPLES_DIR SCRATCH_DIR"""
import os
import re
import shutil
import subprocess
import sys

quorvane, readme, examples, scratch = sys.argv[1:5]
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(os.path.join(scratch, "bin"))
shutil.copytree(examples, os.path.join(scratch, "examples"))
os.symlink(os.path.abspath(quorvane), os.path.join(scratch, "bin", "quorvane"))

with open(readme, encoding="utf-8") as file:
    blocks = re.findall(r"```sh\n(.*?)```", file.read(), re.S)
commands = [line for block in blocks for line in block.replace("\\\n", " ").splitlines()
            if line.startswith("quorvane ")]
environment = dict(os.environ, PATH=os.path.join(scratch, "bin") + os.pathsep + os.environ["PATH"])
environment.pop("DISPLAY", None)
failures = 0
for command in commands:
    result = subprocess.run(["bash", "-c", command], cwd=scratch, env=environment, capture_output=True, check=False)
    written = re.findall(r"(?:--render|--export-csv|--save-scenario|>) (\S+)", command)
    names = [name for name in written if name != "-"]
    made = all(os.path.isfile(os.path.join(scratch, name)) and os.path.getsize(os.path.join(scratch, name)) > 0
               for name in names)
    if result.returncode != 0 or not made or (not names and not result.stdout):
        print(f"{command}: status {result.returncode}, {result.stderr.decode(errors='replace').strip()}",
              file=sys.stderr)
        failures += 1
if not commands:
    print("no quorvane commands found in the README", file=sys.stderr)
    failures += 1
if failures:
    sys.exit(1)
print(f"{len(commands)} README commands run as written")
