#!/usr/bin/env bash
# Installs what is missing, builds the main program and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "To run the program without a display, start it offscreen:"
  echo "  QT_QPA_PLATFORM=offscreen bash scripts/run.sh $*"
  exit 1
fi
exec build/default/bin/ombrix2009 "$@"
