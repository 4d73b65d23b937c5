#!/usr/bin/env bash
# Runs one Logo file through run_logo and compares what the text window showed with the
# expected output beside it (NAME.out).
set -u
runner=$1
script=$2
expected=${script%.lgo}.out
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
HOME=$(mktemp -d) XDG_CONFIG_HOME= XDG_DATA_HOME= "$runner" "$script" > "$actual" 2>&1
code=$?
if ! diff -u "$expected" "$actual"; then
  echo "output differs (exit code $code)"
  exit 1
fi
