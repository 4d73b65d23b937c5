#!/usr/bin/env bash
# Runs one Logo file through run_logo and compares what the text window showed with the
# expected output beside it (NAME.out). Each run has a home and runtime folder of its own.
set -u
runner=$1
script=$2
expected=${script%.lgo}.out
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  "$runner" "$script" > "$scratch/out" 2> "$scratch/err"
code=$?
if ! diff -u "$expected" "$scratch/out"; then
  echo "output differs (exit code $code); standard error:"
  cat "$scratch/err"
  exit 1
fi
if [ "$code" -ne 0 ]; then
  echo "exit code $code; standard error:"
  cat "$scratch/err"
  exit 1
fi
