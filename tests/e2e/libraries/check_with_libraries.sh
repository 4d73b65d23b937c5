#!/usr/bin/env bash
# Runs a Logo file through run_logo as a program whose folder holds extension libraries,
# and compares the text window with the expected output beside it (NAME.out).
# Usage: check_with_libraries.sh RUNNER SCRIPT FIXTURE_DIR EXAMPLE_LIBRARY
#
# The program folder the test makes holds a copy of the runner and:
#   primitives.so, hooks.so, twice.so   trusted libraries, loaded
#   incomplete.so                       lacks the export CHOOSERS
#   refusing.so                         its LOGODLLINIT answers false
#   untrusted.so                        writable by other users
#   grouped.so                          writable by its group
#   .hidden.so                          a dot file
#   linked.so                           a link to a trusted library elsewhere
#   inner/deep.so                       not directly in the folder
# Each untrusted one would add a primitive if it were loaded.
set -u
source "$(dirname "$0")/../e2e_scratch.sh"
runner=$1
script=$2
fixtures=$3
example=$4
expected=${script%.lgo}.out
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program=$scratch/program
mkdir -m 755 "$program" "$scratch/elsewhere"
mkdir -m 700 "$scratch/run"
cp "$runner" "$program/run_logo"
install -m 755 "$fixtures/primitives_library.so" "$program/primitives.so"
install -m 755 "$fixtures/hooks_library.so" "$program/hooks.so"
install -m 755 "$example" "$program/twice.so"
install -m 755 "$fixtures/incomplete_library.so" "$program/incomplete.so"
install -m 755 "$fixtures/refusing_library.so" "$program/refusing.so"
install -m 666 "$fixtures/untrusted_library.so" "$program/untrusted.so"
install -m 775 "$fixtures/untrusted_library.so" "$program/grouped.so"
install -m 755 "$fixtures/untrusted_library.so" "$program/.hidden.so"
install -m 755 "$fixtures/untrusted_library.so" "$scratch/elsewhere/trusted.so"
ln -s "$scratch/elsewhere/trusted.so" "$program/linked.so"
mkdir -m 755 "$program/inner"
install -m 755 "$fixtures/untrusted_library.so" "$program/inner/deep.so"

HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  "$program/run_logo" "$script" > "$scratch/out" 2> "$scratch/err"
code=$?
e2e_check_run "$expected" "$code"
# Every library passed over is named, with its reason.
for name in incomplete refusing untrusted grouped .hidden linked; do
  if ! grep -q "library $name.so not loaded" "$scratch/err"; then
    echo "$name.so was not reported as passed over; standard error:"
    cat "$scratch/err"
    exit 1
  fi
done
