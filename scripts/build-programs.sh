#!/usr/bin/env bash
# Builds the five programs of the suite (and the shipped data they need) in a configured build
# folder: the one thing that the run command builds. Usage: build-programs.sh BUILD_FOLDER
set -euo pipefail
build="$1"
# The programs as far as this version has them; the main program starts the others from its own
# folder.
targets=()
available="$(cmake --build "$build" --target help)"
for program in ombrix2009 obxch obnimbo update cubert; do
  if grep -q "^${program}:" <<<"$available"; then
    targets+=("$program")
  fi
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
