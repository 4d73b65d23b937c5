#!/usr/bin/env bash
# Types into an editor window on a private X server (Xvfb) with the Lithuanian keyboard
# layout, as a user at a Lithuanian keyboard would: the letters of the digit row, one of
# them with Shift, Enter, a plain word, Enter. The editor must hold them as the
# Windows-1257 bytes of those letters.
#   editor_lithuanian_keys.sh EDITOR_TYPING FONTS_CONF
set -u
typing=$1
fonts=$2
for tool in Xvfb xdotool setxkbmap; do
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
setxkbmap -layout lt || { echo "the Lithuanian layout cannot be set"; exit 77; }

"$typing" >"$scratch/out.txt" 2>"$scratch/err.txt" &
editor=$!
pids+=($editor)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Editor typing" | head -n1)
if [ -z "$window" ]; then
  echo "the editor window did not appear"; cat "$scratch/err.txt"; exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true
# On the Lithuanian layout these letters sit on the digit row: xdotool presses those keys.
xdotool key --delay 20 aogonek ccaron shift+aogonek Return e n d Return
wait "$editor"
status=$?
text=$(cat "$scratch/out.txt")
expected="E0E8C00D0A656E640D0A"
if [ $status -ne 0 ] || [ "$text" != "$expected" ]; then
  echo "typed: '$text' (exit $status), expected: '$expected'"
  cat "$scratch/err.txt"
  exit 1
fi
echo "Lithuanian letters typed on the Lithuanian layout arrive as their code-page bytes"
