#!/usr/bin/env bash
# Runs one test program with a HOME and XDG folders of its own, removed
# afterwards, so that no test reads or writes the user's folders (the combat
# store keeps fights in the data folder and removes the oldest ended ones).
#
#   bash cmake/casa_temporal.sh PROGRAMA [ARGUMENTOS...]
set -u
casa=$(mktemp -d "${TMPDIR:-/tmp}/quelvard-casa-XXXXXX") || exit 1
trap 'rm -rf "$casa"' EXIT
mkdir -p "$casa/.local/share" "$casa/.config" "$casa/.cache" "$casa/.local/state" "$casa/run"
chmod 700 "$casa/run"
export HOME="$casa" XDG_DATA_HOME="$casa/.local/share" XDG_CONFIG_HOME="$casa/.config" \
       XDG_CACHE_HOME="$casa/.cache" XDG_STATE_HOME="$casa/.local/state" XDG_RUNTIME_DIR="$casa/run"
"$@"
