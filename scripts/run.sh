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
# The five programs of the suite, as far as this version has them; the main program starts the
# others from its own folder.
targets=()
available="$(cmake --build --preset default --target help)"
for program in ombrix2009 obxch obnimbo update cubert; do
  if grep -q "^${program}:" <<<"$available"; then
    targets+=("$program")
  fi
done
cmake --build --preset default -j"$(nproc)" --target "${targets[@]}"
exec build/default/bin/ombrix2009 "$@"
