#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) and checks on the screen that the
# menu bar and the speed bar are drawn, that a program running longer than half a second
# gets the running look, and that the prompt brings the menus back.
#   speed_bar_screenshot.sh TAVRINO SCREEN_CHECK FONTS_CONF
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
  echo "picture: $scratch/shot.png kept as ${TMPDIR:-/tmp}/speed_bar_screenshot.png"
  cp "$scratch/shot.png" "${TMPDIR:-/tmp}/speed_bar_screenshot.png" 2>/dev/null
  cat "$scratch/tavrino.log"
  exit 1
}

"$check" idle "$scratch/shot.png" || fail "the idle look is not drawn"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool type --delay 10 "wait 2500"
xdotool key Return
"$check" running "$scratch/shot.png" || fail "the running look did not appear"
"$check" idle "$scratch/shot.png" || fail "the prompt did not bring the menus back"
echo "menu bar and speed bar drawn; running look shown and undone"
