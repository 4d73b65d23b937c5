#!/usr/bin/env bash
# Every example of the help files runs at the prompt without an error: the build writes
# them all, a line each, into one Logo script (help_file_generator --examples), which is
# typed into the program here; no line may end in an error report.
#   check_examples.sh RUN_LOGO EXAMPLES.lgo
set -u
runner=$1
examples=$2
source "$(dirname "$0")/run_in_scratch.sh"
make_scratch
# A last line shows that no example ended the program before the others ran.
{ cat "$examples"; echo 'print "all.examples.ran'; } > "$scratch/examples.lgo"
run_script "$runner" "$scratch/examples.lgo"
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
