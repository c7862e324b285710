#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests) and starts the main program with
# the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
# Checked first: without a display a build of several minutes would end in nothing.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "To run the program without a display, start it offscreen:"
  echo "  QT_QPA_PLATFORM=offscreen bash scripts/run.sh $*"
  exit 1
fi
bash scripts/setup.sh
cmake --preset default
bash scripts/build-programs.sh build/default
exec build/default/bin/ombrix2009 "$@"
