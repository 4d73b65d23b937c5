#!/usr/bin/env bash
# Times the Logo benchmark programs in bench/logo under our interpreter and under the
# Debian package ucblogo, and prints how many times as long ours takes. ucblogo is a
# different Logo, used only as a timing reference: it runs nothing but these programs.
#
# Usage: bench/compare_ucblogo.sh [name ...]      (names of bench/logo/*.lgo without
#                                                  ".lgo"; all of them by default)
# Environment:
#   RUN_LOGO   our test runner, which types each line of a file into the program
#              (default: build/tests/run_logo)
#   RUNS       runs of each program; the fastest counts (default: 3)
#   TIMEOUT    seconds one run may take (default: 300)
#
# The programs cover the interpreter's shapes: calls (fib, tak, hanoi, ackermann), loops
# (loops; nested: a million passes of the smallest body), lists (lists, quicksort,
# walklist: output recursion 40000 deep), deep output recursion that keeps its frames
# (sumto), words (words; wordbuild10k and wordbuild30k build one long word a character at
# a time, so their per-character costs show whether a character costs more in a longer
# word; wordscan, wordreverse), one long property list (plist), and the turtle (spiral,
# spiral_shown). bench/startup.sh times the start-up of the test runner and of the
# program's own window.
#
# ucblogo draws its window with GTK, so it runs on a private virtual X server (Xvfb).
# It writes the programs' output into a file, which is compared with NAME.expected just
# as our output is. "net" leaves out each interpreter's start-up, measured on an empty
# program.

set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
programs=$here/logo
run_logo=${RUN_LOGO:-$root/build/tests/run_logo}
runs=${RUNS:-3}
limit=${TIMEOUT:-300}

die() {
  echo "compare_ucblogo: $*" >&2
  exit 2
}

[[ -x $run_logo ]] || die "our test runner $run_logo is missing: build it first (cmake --build build), or set RUN_LOGO"
[[ $runs =~ ^[1-9][0-9]*$ ]] || die "RUNS must be a positive number"
[[ $limit =~ ^[1-9][0-9]*$ ]] || die "TIMEOUT must be a positive number of seconds"

install_missing() {
  local missing=()
  command -v ucblogo >/dev/null || missing+=(ucblogo)
  command -v Xvfb >/dev/null || missing+=(xvfb)
  ((${#missing[@]})) || return 0
  echo "compare_ucblogo: installing ${missing[*]} with apt" >&2
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq || die "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null ||
    die "could not install ${missing[*]}"
}
install_missing

names=("$@")
if ((${#names[@]} == 0)); then
  for file in "$programs"/*.lgo; do
    names+=("$(basename "$file" .lgo)")
  done
fi
for name in "${names[@]}"; do
  [[ $name =~ ^[A-Za-z0-9_-]+$ ]] || die "not a benchmark name: $name"
  [[ -f $programs/$name.lgo ]] || die "no benchmark $programs/$name.lgo"
done

work=$(mktemp -d)
source "$here/timing.sh"
bench_start_xvfb

# ucblogo loads the program from a file of its own that sends the output to a file and
# ends the session, since its window never closes by itself.
ucblogo_run() {
  local name=$1
  rm -f "$work/$name.ucb"
  printf 'openwrite "%s.ucb\nsetwrite "%s.ucb\nload "%s.lgo\nsetwrite []\nclose "%s.ucb\nbye\n' \
    "$name" "$name" "$name" "$name" >"$work/$name.ucbrun"
  (cd "$work" && DISPLAY=$display timeout "$limit" ucblogo "$name.ucbrun" </dev/null >/dev/null 2>&1)
}

ours_run() {
  local name=$1
  (cd "$work" && timeout "$limit" "$run_logo" "$name.lgo" </dev/null >"$name.ours" 2>&1)
}

# Whether every expected line appears in the output, in order.
matches() {
  local expected=$1 output=$2
  [[ -f $expected ]] || return 0
  tr -d '\r' <"$output" | awk -v want="$expected" '
    BEGIN { n = 0; i = 0; while ((getline line < want) > 0) lines[n++] = line }
    i < n {
      w = lines[i]
      start = length($0) - length(w) + 1
      if ($0 == w || (start >= 1 && substr($0, start) == w)) i++
    }
    END { exit (i < n) ? 1 : 0 }'
}

: >"$work/empty.lgo"
ucb_start=$(fastest ucblogo_run empty) || die "ucblogo did not run an empty program"
ours_start=$(fastest ours_run empty) || die "$run_logo did not run an empty program"

printf '%-10s %12s %12s %8s %10s\n' program "ucblogo s" "ours s" ratio "net ratio"
status=0
for name in "${names[@]}"; do
  cp "$programs/$name.lgo" "$work/$name.lgo"
  if ! ucb=$(fastest ucblogo_run "$name"); then
    echo "$name: ucblogo failed or took longer than ${limit} s" >&2
    status=1
    continue
  fi
  if ! ours=$(fastest ours_run "$name"); then
    echo "$name: our interpreter failed or took longer than ${limit} s; its output:" >&2
    sed 's/^/  /' "$work/$name.ours" >&2
    status=1
    continue
  fi
  awk -v n="$name" -v u="$ucb" -v o="$ours" -v us="$ucb_start" -v os="$ours_start" 'BEGIN {
    net = (u - us > 0 && o - os > 0) ? sprintf("%.2f", (o - os) / (u - us)) : "-"
    printf "%-10s %12.3f %12.3f %8.2f %10s\n", n, u / 1000, o / 1000, o / u, net
  }'
  [[ -f $work/$name.ucb ]] && ! matches "$programs/$name.expected" "$work/$name.ucb" &&
    echo "  $name: ucblogo's output differs from $name.expected" >&2
  if ! matches "$programs/$name.expected" "$work/$name.ours"; then
    echo "  $name: our output differs from $name.expected" >&2
    status=1
  fi
done
printf '%-10s %12.3f %12.3f\n' start-up "$(awk -v t="$ucb_start" 'BEGIN { print t / 1000 }')" \
  "$(awk -v t="$ours_start" 'BEGIN { print t / 1000 }')"
exit $status
