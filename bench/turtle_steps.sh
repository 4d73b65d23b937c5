#!/usr/bin/env bash
# Times the turtle benchmarks through the test runner, on the test suite's offscreen
# screen, and prints the forward/turn steps per second: bench/logo/spiral.lgo (the turtle
# hidden) and bench/logo/spiral_shown.lgo (the turtle shown). Each draws 100200 segments.
# Fails when the hidden spiral takes 2 seconds or more.
#
# Usage: bench/turtle_steps.sh
# Environment: RUN_LOGO (default build/tests/run_logo), RUNS (default 3; the fastest counts)

set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
run_logo=${RUN_LOGO:-$root/build/tests/run_logo}
runs=${RUNS:-3}
steps=100200
limit_ms=2000

[[ -x $run_logo ]] || { echo "turtle_steps: build $run_logo first" >&2; exit 2; }

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export QT_QPA_PLATFORM=offscreen:configfile=$root/tests/fixtures/offscreen.json
export FONTCONFIG_FILE=$root/tests/fixtures/fonts.conf
export XDG_RUNTIME_DIR=$runtime
unset QT_SCALE_FACTOR QT_FONT_DPI QT_QPA_PLATFORMTHEME QT_IM_MODULE

now() { date +%s%N; }

fastest() {
  local best= start end
  for _ in $(seq "$runs"); do
    start=$(now)
    "$run_logo" "$1" >"$runtime/out" 2>&1
    end=$(now)
    # An error would end the run early: its report or an unknown primitive's line shows.
    if grep -q -e 'Klaida' -e '??????' "$runtime/out"; then
      echo "turtle_steps: $1 failed:" >&2
      cat "$runtime/out" >&2
      exit 1
    fi
    local ms=$(((end - start) / 1000000))
    if [[ -z $best ]] || ((ms < best)); then best=$ms; fi
  done
  echo "$best"
}

status=0
printf '%-14s %10s %14s\n' program seconds steps/s
for name in spiral spiral_shown; do
  ms=$(fastest "$here/logo/$name.lgo")
  awk -v n="$name" -v ms="$ms" -v s="$steps" 'BEGIN { printf "%-14s %10.3f %14.0f\n", n, ms / 1000, s * 1000 / ms }'
  if [[ $name == spiral ]] && ((ms >= limit_ms)); then
    echo "turtle_steps: the hidden spiral took ${ms} ms, more than ${limit_ms} ms" >&2
    status=1
  fi
done
exit $status
