#!/usr/bin/env bash
# A video file that claims a picture of 65535 x 65535 (a clip of 64 x 48 made here with
# ffmpeg, the sizes in its AVI headers then changed by hand) opens in a top-level window
# no larger than the screen's work area and in a child window no larger than the drawing
# area; the device still tells the size the file claims. The run is under an
# address-space limit, so that a window of the claimed size fails it instead of taking
# the machine's memory. Compares what the text window showed with
# video_larger_than_the_screen.out.
# Skipped (77) without ffmpeg (tools/packages.txt lists it); a build whose start needs far
# more address space than the limit (the sanitizers') has nothing to test here.
set -u
runner=$1
expected=${0%.sh}.out
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed (tools/packages.txt lists it)"; exit 77; }
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch vl
clip=$work/project/huge.avi
ffmpeg -hide_banner -loglevel error -f lavfi -i color=c=red:s=64x48:d=1:r=25 -c:v mpeg4 "$clip" ||
  { echo "ffmpeg could not make the clip"; exit 1; }
# claim CHUNK AT BYTES: writes BYTES (printf escapes) AT bytes after the first chunk CHUNK.
claim() {
  local chunk
  chunk=$(grep -obUa -m1 "$1" "$clip" | head -n1 | cut -d: -f1)
  [ -n "$chunk" ] || { echo "the clip has no $1 chunk"; exit 1; }
  printf "$3" | dd of="$clip" bs=1 seek=$((chunk + $2)) conv=notrunc status=none
}
claim avih 40 '\xff\xff\x00\x00\xff\xff\x00\x00'  # the main header's width and height
claim strh 60 '\xff\xff\xff\xff'                  # the stream's frame: right and bottom
claim strf 12 '\xff\xff\x00\x00\xff\xff\x00\x00'  # the picture's width and height
cat > "$scratch/script.lgo" <<'LOGO'
print openvideo "huge.avi "top [OVERLAP [Filmas]]
print mci [where top source]
print mci [where top destination]
print openvideo "huge.avi "child [CHILD [] [0 0]]
print mci [where child destination]
closevideo "top
closevideo "child
print "still.here
LOGO
printf 'print 1 + 1\n' > "$scratch/least.lgo"
# run SCRIPT: one session under the limit.
run() {
  (
    ulimit -v 4194304
    HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
      timeout 40 "$runner" "$1" "-i$work/" > "$scratch/out" 2> "$scratch/err"
  )
  code=$?
}
run "$scratch/least.lgo"
if ! grep -q '^2$' "$scratch/out"; then
  echo "the program does not start under 4 GB of address space: nothing to test"
  exit 0
fi
run "$scratch/script.lgo"
e2e_check_run "$expected" "$code"
