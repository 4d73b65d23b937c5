#!/usr/bin/env bash
# The turtle shapes and the sounds that come with the program, in the real program: the
# files that the build made in the program folder from each description of
# resources/shapes and resources/waves are copied into a work folder of the run's own,
# the first turtle wears every shape (its phases counted, its last phase shown) and
# loads one phase of it as an image, and every sound is played. Compares what the text
# window showed with shapes_and_sounds.out, which names every shipped file, and looks in
# the null sound output's log for each sound's start.
#   shapes_and_sounds.sh RUN_LOGO PROGRAM_FOLDER RESOURCES_FOLDER
set -u
runner=$1
program=$2
resources=$3
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch sh
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
shapes=$(cd "$resources/shapes" && ls *.txt | sed 's/\.txt$//')
sounds=$(cd "$resources/waves" && ls *.txt | sed 's/\.txt$//')
for n in $shapes; do cp "$program/image/$n.lgw" "$work/image/" || fail "$n.lgw was not made"; done
for n in $sounds; do cp "$program/wave/$n.wav" "$work/wave/" || fail "$n.wav was not made"; done
{
  echo 'setframemode "true st'
  for n in $shapes; do
    echo "setshape \"$n setframe 0 (print \"$n count getshape frame count loadimage \"$n [2 1])"
  done
  for n in $sounds; do
    echo "playwave \"$n print \"$n"
  done
} > "$scratch/script.lgo"
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= TAVRINO_AUDIO=null \
  "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
for n in $sounds; do
  grep -q "^audio: .* start $n\.wav$" "$scratch/err" || fail "$n.wav did not start"
done
if ! diff -u "$expected" "$scratch/out"; then
  fail "output differs; standard error:"
  cat "$scratch/err"
fi
[ "$failures" -eq 0 ]
