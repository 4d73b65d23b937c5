#!/usr/bin/env bash
# Videos in the real program: a clip of one second, 64 x 48 and all red, made here with
# ffmpeg in the project folder of a work folder of its own (where file names are taken
# from), is opened in a child window of the graphics window at the turtle origin, asked
# for its size and length, played to its end with a list to run then, and played again
# with the program waiting for it. An unknown alias
# and a file that holds no video give the device error, and the latter leaves neither a
# device nor a window. A list run on a notification that notifies again meanwhile has
# the next list run after it, not inside it. Compares what the text window showed with
# video_clips.out. Without the video module beside the program (a link of the runner in
# a folder of its own) the clip's open gives the device error, and the program says why
# on standard error.
# Skipped (77) without ffmpeg (tools/packages.txt lists it).
set -u
runner=$1
expected=${0%.sh}.out
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed (tools/packages.txt lists it)"; exit 77; }
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch vc
ffmpeg -hide_banner -loglevel error -f lavfi -i color=c=red:s=64x48:d=1:r=25 -c:v mpeg4 "$work/project/clip.avi" ||
  { echo "ffmpeg could not make the clip"; exit 1; }
echo "no video here" > "$work/project/note.avi"
cat > "$scratch/script.lgo" <<'LOGO'
print openvideo "clip.avi "v [CHILD [] [0 0]]
print mci [where v destination]
print (abs (mci [status v length]) - 1000) < 50
make "over "false
(mci [play v] [make "over "true print "done])
print mci [status v mode]
waituntil [:over]
print mci [status v mode]
mci [play v from 0 wait]
print mci [status v position]
mci [status nosuch mode]
print openvideo "note.avi "bad [CHILD [] [0 0]]
closevideo "bad
closevideo "v
mci [status v mode]
(mci [close all] [(mci [close all] [print "second]) wait 100 print "first])
wait 300
LOGO
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  timeout 120 "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
e2e_check_run "$expected" "$code"

# The runner is linked into a folder without the video module: its program folder is
# where the link is.
mkdir "$scratch/bare"
if ln "$runner" "$scratch/bare/run_logo" 2>/dev/null; then
  printf 'print openvideo "clip.avi "v [CHILD [] [0 0]]\nprint 1\n' > "$scratch/bare.lgo"
  HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
    timeout 120 "$scratch/bare/run_logo" "$scratch/bare.lgo" "-i$work/" > "$scratch/bare.out" 2> "$scratch/bare.err"
  grep -q "^Klaida: Įrenginio klaida: " "$scratch/bare.out" && grep -q "^1$" "$scratch/bare.out" ||
    { echo "without the module:"; cat "$scratch/bare.out"; exit 1; }
  grep -q "video module cannot be loaded" "$scratch/bare.err" || { echo "no reason given:"; cat "$scratch/bare.err"; exit 1; }
fi
