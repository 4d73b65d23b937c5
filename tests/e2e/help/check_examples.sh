#!/usr/bin/env bash
# Every example of the help files runs at the prompt without an error: the build writes
# them all, a line each, into one Logo script (help_file_generator --examples), which is
# typed into the program here; no line may end in an error report.
#   check_examples.sh RUN_LOGO EXAMPLES.lgo
set -u
runner=$1
examples=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
work=$scratch/work
mkdir -p "$work"/{demo,image,problem,project,wave,screen}
# A last line shows that no example ended the program before the others ran.
{ cat "$examples"; echo 'print "all.examples.ran'; } > "$scratch/examples.lgo"
HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= TAVRINO_AUDIO=null \
  "$runner" "$scratch/examples.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
source "$(dirname "$0")/failures.sh"
if report_failures "$scratch/out"; then
  echo "an example of the help failed"
  exit 1
fi
if ! grep -qx "all.examples.ran" "$scratch/out"; then
  echo "the examples did not all run: the output ends with"; tail -n 5 "$scratch/out"; exit 1
fi
if [ "$code" -ne 0 ]; then
  echo "exit code $code; standard error:"; cat "$scratch/err"; exit 1
fi
echo "$(grep -c . "$examples") example lines ran without an error"
