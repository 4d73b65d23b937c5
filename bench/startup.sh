#!/usr/bin/env bash
# Times the program's start-up, fastest of RUNS runs, in milliseconds:
#   runner   the test runner on an empty file: from its start to its first prompt, and
#            its end once the lines run out;
#   desktop  the program itself on a private X server (Xvfb): from its start until its
#            main window is shown and its prompt has taken the keys "bye" and Enter,
#            typed as soon as the window shows, and the program has ended. This counts
#            the typing tool's own start-up (a few milliseconds) against the program.
#
# Usage: bench/startup.sh
# Environment: RUN_LOGO (default build/tests/run_logo), TAVRINO (default the tavrino
# beside it in build/program), RUNS (default 5).

set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
run_logo=${RUN_LOGO:-$root/build/tests/run_logo}
build=$(dirname "$(dirname "$run_logo")")
tavrino=${TAVRINO:-$build/program/tavrino}
runs=${RUNS:-5}

die() {
  echo "startup: $*" >&2
  exit 2
}
[[ -x $run_logo ]] || die "build $run_logo first, or set RUN_LOGO"
[[ -x $tavrino ]] || die "build $tavrino first, or set TAVRINO"
[[ $runs =~ ^[1-9][0-9]*$ ]] || die "RUNS must be a positive number"
for tool in Xvfb xdotool; do command -v $tool >/dev/null || die "$tool is not installed"; done

work=$(mktemp -d)
source "$here/timing.sh"
mkdir -m 700 "$work/run"
# The test suite's font configuration, so that the program starts as under the tests.
export HOME=$work XDG_RUNTIME_DIR=$work/run FONTCONFIG_FILE=$root/tests/fixtures/fonts.conf
unset QT_SCALE_FACTOR QT_FONT_DPI QT_QPA_PLATFORMTHEME QT_IM_MODULE XDG_CONFIG_HOME XDG_DATA_HOME

bench_start_xvfb


runner_once() {
  : >"$work/empty.lgo"
  (cd "$work" && QT_QPA_PLATFORM=offscreen "$run_logo" empty.lgo </dev/null >/dev/null 2>&1)
}

desktop_once() {
  mkdir -p "$work/home"
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$tavrino" "-i$work/home/" >"$work/desktop.log" 2>&1 &
  local pid=$! window=
  # Polled here: the typing tool's own wait looks only twice a second.
  for _ in $(seq 4000); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --class tavrino 2>/dev/null | head -n1)
    [[ -n $window ]] && break
    sleep 0.005
  done
  if [[ -z $window ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  DISPLAY=$display xdotool type --window "$window" --delay 0 "bye" >/dev/null 2>&1
  DISPLAY=$display xdotool key --window "$window" Return >/dev/null 2>&1
  for _ in $(seq 2000); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  wait "$pid" 2>/dev/null || true
}


runner=$(fastest runner_once) || die "the test runner did not run an empty file"
desktop=$(fastest desktop_once) || die "the program did not show its window and end on bye; its output: $(cat "$work/desktop.log")"
printf '%-8s %6s ms\n' runner "$runner" desktop "$desktop"
