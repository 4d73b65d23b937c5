#!/usr/bin/env bash
# xvfb_fail keeps each failing run's last picture under a name of its own and says which,
# so copies of one script run side by side do not overwrite each other's pictures.
set -u
source "$(dirname "$0")/xvfb_session.sh"
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
for run in 1 2; do
  mkdir "$place/scratch$run"
  printf 'picture %s' "$run" >"$place/scratch$run/shot.png"
  printf 'log %s\n' "$run" >"$place/scratch$run/program.log"
done
mkdir "$place/tmp"
for run in 1 2; do
  (scratch=$place/scratch$run TMPDIR=$place/tmp xvfb_fail "run $run failed") >"$place/said$run" &
done
wait
for run in 1 2; do
  kept=$(sed -n 's/^picture kept as //p' "$place/said$run")
  if [ -z "$kept" ] || [ "$(cat "$kept" 2>/dev/null)" != "picture $run" ]; then
    echo "run $run: its picture was not kept as it said"; cat "$place/said$run"; exit 1
  fi
  grep -qx "run $run failed" "$place/said$run" || { echo "run $run: no message"; exit 1; }
  grep -qx "log $run" "$place/said$run" || { echo "run $run: no log"; exit 1; }
done
[ "$(ls "$place/tmp" | wc -l)" -eq 2 ] || { echo "not two pictures kept"; ls "$place/tmp"; exit 1; }
