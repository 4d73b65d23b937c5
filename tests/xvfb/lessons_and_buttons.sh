#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) with the lessons it comes with:
# `loadproblem` opens each lesson's window, whose picture (a BMP file, and then the
# phases of an image file) is found on the screen; then a user button set from Logo is
# clicked, and its instructions (`bye`) end the program.
#   lessons_and_buttons.sh TAVRINO PICTURE_ON_SCREEN FONTS_CONF
set -u
tavrino=$1
check=$2
fonts=$3
problems=$(dirname "$tavrino")/problem
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (tools/packages.txt lists it)"
    exit 77
  fi
done
scratch=$(mktemp -d)
mkdir -m 700 "$scratch/run"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
display=$(head -n1 "$scratch/display")
if [ -z "$display" ]; then
  echo "Xvfb did not start"; cat "$scratch/xvfb.log"; exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb FONTCONFIG_FILE=$fonts HOME=$scratch XDG_RUNTIME_DIR=$scratch/run
unset QT_SCALE_FACTOR QT_FONT_DPI QT_QPA_PLATFORMTHEME QT_IM_MODULE XDG_CONFIG_HOME XDG_DATA_HOME

"$tavrino" -m >"$scratch/tavrino.log" 2>&1 &
program=$!
pids+=($program)
window=$(timeout 20 xdotool search --sync --onlyvisible --class tavrino | head -n1)
if [ -z "$window" ]; then
  echo "the main window did not appear"; cat "$scratch/tavrino.log"; exit 1
fi

fail() {
  echo "$1"
  echo "picture: kept as ${TMPDIR:-/tmp}/lessons_and_buttons.png"
  cp "$scratch/shot.png" "${TMPDIR:-/tmp}/lessons_and_buttons.png" 2>/dev/null
  cat "$scratch/tavrino.log"
  exit 1
}
say() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool type --delay 10 "$1"
  xdotool key Return
}

say 'loadproblem "kvadratas'
"$check" "$problems/kvadrat.bmp" 1 "$scratch/shot.png" || fail "the first lesson's picture is not on the screen"
say 'closeproblem [] loadproblem "sukimasis'
"$check" "$problems/sukasi.lgw" 2 "$scratch/shot.png" || fail "the second lesson's image is not on the screen"
# Button 1 stands at the screen's right edge below the menu: its client corner is at
# (1024 - 121 - 4 + 1, 40 + 18 + 20 + 4 + 20) and the button one pixel up and left of it.
say 'setbuttons [[Baigti [bye]]] showbuttons'
sleep 1
xdotool mousemove 959 111 click 1
for _ in $(seq 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
  "$check" "$problems/kvadrat.bmp" 1 "$scratch/shot.png" >/dev/null
  fail "the button's instructions did not end the program"
fi
wait "$program"
code=$?
[ "$code" -eq 0 ] || fail "the program ended with code $code"
echo "both lessons shown with their pictures; the button ran its instructions"
