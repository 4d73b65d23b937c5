#!/usr/bin/env bash
# Shapes from image files in the real program: an image file of three phases
# (three_phases.lgw, written by our own writer) lies in the image folder of a work folder
# of its own, whose start-up file, run before the first prompt, gives that shape to nobody
# and so makes it the default shape, which the first turtle then wears. The run takes the
# shape off and back, reads it by name, and fails cleanly on a missing file and with
# nobody told. Compares what the text window showed with shapes_from_files.out.
set -u
runner=$1
here=$(cd "$(dirname "$0")" && pwd)
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch sh
cp "$here/three_phases.lgw" "$work/image/three.lgw"
printf 'tell []\r\nsetshape "three\r\ntell 0\r\n' > "$work/start.lgo"
cat > "$scratch/script.lgo" <<'LOGO'
print count getshape
setshape emptyimage print count getshape
setshape [] print count getshape
putimage "three
setshape "three print count getshape
setshape "nosuch
print count getshape
tell [] setshape "three
LOGO
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  "$runner" "$scratch/script.lgo" "-i$work/start.lgo" > "$scratch/out" 2> "$scratch/err"
code=$?
e2e_check_run "$expected" "$code"
