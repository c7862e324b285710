#!/usr/bin/env bash
# Builds exactly what the run command builds, in a clean build folder beside this one, starts the
# programs from there with a fresh home and checks that the first start finds everything it
# installs: the print templates that the sheet tables name and no missing file in any log.
# Then compares the data folder with the one of this build.
#
# Usage: first_start_of_the_run_build.sh SOURCE_DIR THIS_BUILD_DIR BUILD_TYPE SANITIZE CXX_FLAGS
# The clean build takes this build's compile settings, so that a compiler cache serves its
# objects; which targets it builds is the run command's own list.
set -euo pipefail
source_dir="$1"
this_build="$2"
build_type="$3"
sanitize="$4"
cxx_flags="$5"
clean_build="${this_build}-runbuild"
failures=0
fail() {
  echo "FEHLER: $*"
  failures=$((failures + 1))
}

rm -rf "$clean_build"
cmake -S "$source_dir" -B "$clean_build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DOB_SANITIZE="$sanitize" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$cxx_flags" >/dev/null
bash "$source_dir/scripts/build-programs.sh" "$clean_build" >"$clean_build/build.log" 2>&1 ||
  { tail -40 "$clean_build/build.log"; echo "FEHLER: der Bau der Programme schlug fehl"; exit 1; }
bin="$clean_build/bin"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_DATA_DIRS XDG_CONFIG_DIRS
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
app_data="$XDG_DATA_HOME/Vantorel Zivererivirovadidod/Ombrix"
documents="$home/Documents/Vantorel Zivererivirovadidod/Ombrix"

# The log files are Windows-1252; the texts looked for are plain ASCII.
missing_file_lines() {
  LC_ALL=C grep -a -h -E 'nicht gefunden|existiert nicht|exisitiert nicht|nicht vorhanden' "$@" |
    # A shipped folder that holds nothing to install is no error, and neither is the settings
    # file that the first start has yet to write.
    LC_ALL=C grep -a -v -E 'Ordnerstruktur nicht vorhanden|Konfiguration laden nicht m.glich, Datei existiert nicht' || true
}

# Starts a program, waits until one of its logs (named by the pattern in the log folder) holds
# the given text, or the program ended, or the time is up, and ends it.
start_and_wait() {
  local program="$1" done_text="$2" log_pattern="$3" seconds="$4"
  shift 4
  "$bin/$program" "$@" >"$home/$program.out" 2>&1 &
  local pid=$!
  local waited=0
  while ((waited < seconds)); do
    if find "$app_data/Log" -name "$log_pattern" -exec grep -a -q -s -e "$done_text" {} \; -print 2>/dev/null |
      grep -q .; then
      sleep 3
      break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 1
    waited=$((waited + 1))
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ((waited >= seconds)); then
    fail "$program: der Start wurde nicht in $seconds s fertig"
  fi
}

# The main program: the first start installs the data folders; the last start step opens the
# program assistant.
start_and_wait ombrix2009 "Programmassistent wird ge" "Ombrix*.log" 180
shopt -s nullglob
logs=("$app_data"/Log/*.log)
if ((${#logs[@]} == 0)); then
  fail "ombrix2009 schrieb kein Protokoll"
else
  lines="$(missing_file_lines "${logs[@]}")"
  [[ -z "$lines" ]] || fail "ombrix2009 meldet fehlende Dateien beim ersten Start:"$'\n'"$lines"
fi

# Every template that a sheet table names is in the user's print folder.
config="$app_data/ombrix2009.cfg.xml"
if [[ ! -f "$config" ]]; then
  fail "ombrix2009 schrieb keine Konfiguration"
else
  templates="$(perl -CO -ne '
      $in = 1 if /printingsheets>/ && !/\//;
      $in = 0 if /<\/\w*printingsheets>/;
      if ($in && /value="([^"]*)"/) {
        ($v = $1) =~ s/&chr(\d+);/chr($1)/ge;
        @p = split /;/, $v;
        print "$p[-1]\n" if @p > 1;
      }' "$config")"
  [[ -n "$templates" ]] || fail "die Blatttabellen nennen keine Vorlage"
  while IFS= read -r template; do
    [[ -z "$template" ]] && continue
    if ! ls "$documents/Drucken" 2>/dev/null | grep -q -i -x -F "$template"; then
      fail "die Vorlage \"$template\" fehlt im Druckordner des Benutzers"
    fi
  done <<<"$templates"
fi
[[ -f "$app_data/System/vorlagen.dat" ]] || fail "vorlagen.dat fehlt im Systemordner des Benutzers"

# The other programs start from the same folder without a missing file. Each writes its own log;
# only what it adds is looked at.
log_sizes() {
  find "$XDG_DATA_HOME" -name '*.log' -printf '%s\t%p\n' 2>/dev/null | sort -k2
}
added_log_text() {
  local before="$1" size path old
  while IFS=$'\t' read -r size path; do
    old="$(awk -F'\t' -v p="$path" '$2 == p { print $1 }' <<<"$before")"
    tail -c +"$(( ${old:-0} + 1 ))" "$path"
  done < <(log_sizes)
}
for program in obxch update cubert obnimbo; do
  [[ -x "$bin/$program" ]] || { fail "$program wurde nicht gebaut"; continue; }
  before="$(log_sizes)"
  start_and_wait "$program" "" "${program}*.log" 60
  lines="$( { cat "$home/$program.out"; added_log_text "$before"; } | missing_file_lines -)"
  [[ -z "$lines" ]] || fail "$program meldet fehlende Dateien:"$'\n'"$lines"
done

# The data folder beside the programs is the same as this build's.
if ! diff -r -q "$bin/data" "$this_build/bin/data"; then
  fail "der Datenordner des Programmbaus weicht von dem dieses Baus ab"
fi

if ((failures > 0)); then
  echo "$failures Fehler"
  exit 1
fi
echo "Erster Start des Programmbaus in Ordnung"
