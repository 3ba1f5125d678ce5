#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix, then checks that the menu entry, the icon, the
# AppStream metadata, the manual page and the bash completion land in the standard places and
# pass their validators, and that the scenario format and the example lessons come along.
# Usage: installed_desktop_data.sh BUILD_DIR
set -euo pipefail
build="$1"
id=io.quorvane.Quorvane
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/usr" >/dev/null

status=0
for file in bin/quorvane share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
            share/metainfo/$id.metainfo.xml share/man/man1/quorvane.1.gz share/bash-completion/completions/quorvane \
            share/doc/quorvane/scenario-format.md share/doc/quorvane/quorvane-scenario.schema.json \
            share/doc/quorvane/examples/damping-comparison.json share/doc/quorvane/examples/resonance.json; do
  if [ ! -f "$root/usr/$file" ]; then
    echo "missing after install: $file" >&2
    status=1
  fi
done

# Hints pass (Education and Science are both main categories, on purpose); warnings fail.
report="$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1)" || status=1
if grep -Eq ': (error|warning): ' <<<"$report"; then status=1; fi
[ -z "$report" ] || echo "$report"

# The manual page renders without a warning; the completion file is valid bash.
report="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/quorvane.1.gz" 2>&1 >/dev/null)" || status=1
[ -z "$report" ] || { echo "$report"; status=1; }
bash -n "$root/usr/share/bash-completion/completions/quorvane" || status=1

appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$id.metainfo.xml" || status=1
appstreamcli validate-tree --no-net --strict "$root" || status=1
exit $status
