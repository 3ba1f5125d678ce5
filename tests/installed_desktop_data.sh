#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix, then checks that the menu entry, the icon and
# the AppStream metadata land in the standard places and pass their validators.
# Usage: installed_desktop_data.sh BUILD_DIR
set -euo pipefail
build="$1"
id=io.quorvane.Quorvane
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/usr" >/dev/null

status=0
for file in bin/quorvane share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
            share/metainfo/$id.metainfo.xml; do
  if [ ! -f "$root/usr/$file" ]; then
    echo "missing after install: $file" >&2
    status=1
  fi
done

# Hints pass (Education and Science are both main categories, on purpose); warnings fail.
report="$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1)" || status=1
if grep -Eq ': (error|warning): ' <<<"$report"; then status=1; fi
[ -z "$report" ] || echo "$report"

appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$id.metainfo.xml" || status=1
appstreamcli validate-tree --no-net --strict "$root" || status=1
exit $status
