#!/usr/bin/env bash
# Image files in the real program: an image file of three phases (three_phases.lgw,
# written by our own writer) is put in the image folder of a work folder of its own; the
# run loads it whole and in parts, saves it again, saves a workspace that holds it (its
# companion image file beside the text), loads that back, and moves it through the
# clipboard. Compares what the text window showed with image_files_in_the_program.out
# and checks the files made.
set -u
runner=$1
here=$(cd "$(dirname "$0")" && pwd)
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch im
cp "$here/three_phases.lgw" "$work/image/three.lgw"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
cat > "$scratch/script.lgo" <<'LOGO'
make "p loadimage "three []
print count :p
print count loadimage "three [2]
print count loadimage "three [[3 1] [1 1]]
(saveimage "copy :p :p)
print count loadimage "copy []
save "ws
erall
load "ws
print count :p
saveimage "clipboard :p
print count loadimage "clipboard [2 5]
loadimage "three [9]
LOGO
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f "$work/image/copy.lgw" ] || fail "saveimage wrote no file"
[ -f "$work/project/ws.lgw" ] || fail "save wrote no companion image file"
grep -q 'make "p loadimage "\* \[1 3\]' "$work/project/ws.lgo" || fail "the saved text does not load its image"
if ! diff -u "$expected" "$scratch/out"; then
  fail "output differs; standard error:"
  cat "$scratch/err"
fi
[ "$failures" -eq 0 ]
