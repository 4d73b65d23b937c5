#!/usr/bin/env bash
# Drags the turtle with the mouse in the real program on a private X server (Xvfb):
# the pointer is moved over the graphics window, the turtle is put under it from Logo
# (`mouse`), and Shift with the right button drags it 80 pixels to the right. The
# program checks from Logo that the turtle went there and that the drop drew one line
# with its pen, and then ends itself.
#   turtle_drag.sh TAVRINO FONTS_CONF
set -u
tavrino=$1
fonts=$2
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
say() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool type --delay 5 "$1"
  xdotool key Return
}
# The prompt comes up; a line typed before it is lost.
sleep 1
xdotool mousemove 300 200 sleep 0.2 mousemove 310 210
say 'cs st setpos mouse make "p pos'
sleep 0.5
xdotool keydown shift mousedown 3 sleep 0.1 mousemove 350 210 sleep 0.1 mousemove 390 210 sleep 0.1 mouseup 3 keyup shift
sleep 0.5
say 'pu make "q pos setpos list (first :p) + 40 last :p if (first :q) = (first :p) + 80 [if (dotcolour) = 0 [bye]]'
for _ in $(seq 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
  echo "the turtle was not dragged with its pen"
  cat "$scratch/tavrino.log"
  exit 1
fi
wait "$program"
code=$?
[ "$code" -eq 0 ] || { echo "the program ended with code $code"; cat "$scratch/tavrino.log"; exit 1; }
echo "the turtle was dragged 80 pixels and drew its line when dropped"
