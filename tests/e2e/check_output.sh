#!/usr/bin/env bash
# Runs one Logo file through run_logo and compares what the text window showed with the
# expected output beside it (NAME.out). Each run has a home and runtime folder of its own,
# and a work folder of its own with the program's standard folders in it; a start-up file
# beside the script (NAME.ini) is run from there.
set -u
runner=$1
script=$2
expected=${script%.lgo}.out
source "$(dirname "$0")/e2e_scratch.sh"
e2e_scratch lgo
if [ -f "${script%.lgo}.ini" ]; then cp "${script%.lgo}.ini" "$work/tavrino.ini"; fi
HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  "$runner" "$script" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
e2e_check_run "$expected" "$code"
