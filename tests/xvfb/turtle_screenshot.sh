#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) and checks on the screen that the
# turtle a first lesson meets is the program's own: shown, it wears the built-in turtle
# with the phase of its heading, turns with `rt`, moves with `fd` leaving a line in the
# pen colour, and shows its shell in the pen colour once tinted.
#   turtle_screenshot.sh TAVRINO TURTLE_CHECK FONTS_CONF
set -u
tavrino=$1
check=$2
fonts=$3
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
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --class tavrino | head -n1)
if [ -z "$window" ]; then
  echo "the main window did not appear"; cat "$scratch/tavrino.log"; exit 1
fi

fail() {
  echo "$1"
  echo "picture kept as ${TMPDIR:-/tmp}/turtle_screenshot.png"
  cp "$scratch/shot.png" "${TMPDIR:-/tmp}/turtle_screenshot.png" 2>/dev/null
  cat "$scratch/tavrino.log"
  exit 1
}
say() {
  xdotool type --delay 10 "$1"
  xdotool key Return
}

xdotool windowfocus --sync "$window" 2>/dev/null || true
say "st"
at=$("$check" phase 1 "$scratch/shot.png") || fail "the shown turtle is not the built-in turtle facing up"
read -r x y <<<"$at"
say "rt 90"
[ "$("$check" phase 7 "$scratch/shot.png")" = "$x $y" ] || fail "turned right, the turtle does not face right"
say "setpc 4 fd 60"
[ "$("$check" phase 7 "$scratch/shot.png")" = "$((x + 60)) $y" ] || fail "the turtle did not move 60 pixels right"
"$check" pixel $((x + 30)) "$y" BF0000 "$scratch/shot.png" || fail "the line is not in the pen colour"
say "setshapecolour 2"
[ "$("$check" phase 7 BF0000 "$scratch/shot.png")" = "$((x + 60)) $y" ] || fail "the tinted shell is not in the pen colour"
echo "the built-in turtle shows, turns, moves with its pen and takes the pen colour"
