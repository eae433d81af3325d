#!/usr/bin/env bash
# A HOME and XDG folders of their own, so that no test reads or writes the
# user's folders (the combat store keeps fights in the data folder and removes
# the oldest ended ones). The one place that sets them up:
#
#   bash cmake/casa_temporal.sh PROGRAMA [ARGUMENTOS...]
#       runs one test program in a fresh set of folders, removed afterwards
#       (ctest runs every suite so);
#   . cmake/casa_temporal.sh; casa_temporal CARPETA
#       from a script: makes the folders under CARPETA and exports them.
casa_temporal() {
  mkdir -p "$1/.local/share" "$1/.config" "$1/.cache" "$1/.local/state" "$1/run"
  chmod 700 "$1/run"
  export HOME="$1" XDG_DATA_HOME="$1/.local/share" XDG_CONFIG_HOME="$1/.config" \
         XDG_CACHE_HOME="$1/.cache" XDG_STATE_HOME="$1/.local/state" XDG_RUNTIME_DIR="$1/run"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  casa=$(mktemp -d "${TMPDIR:-/tmp}/quelvard-casa-XXXXXX") || exit 1
  trap 'rm -rf "$casa"' EXIT
  casa_temporal "$casa"
  "$@"
fi
