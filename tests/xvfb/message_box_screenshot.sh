#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb), opens a message box with
# Lithuanian text from the command line, and checks on the screen that the box draws the
# text with its Lithuanian letters; then Enter closes the box and the program answers the
# next line.
#   message_box_screenshot.sh TAVRINO DIALOG_TEXT_CHECK FONTS_CONF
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
  echo "picture kept as ${TMPDIR:-/tmp}/message_box_screenshot.png"
  cp "$scratch/shot.png" "${TMPDIR:-/tmp}/message_box_screenshot.png" 2>/dev/null
  cat "$scratch/tavrino.log"
  exit 1
}

# "Ąžuolas ir šilas" and the caption "Žinutė", spelled with the code page's characters so
# that the keyboard types only plain keys.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool type --delay 10 '(messagebox (se (word char 192 char 254 "uolas) "ir (word char 240 "ilas)) (word char 222 "inut char 235))'
xdotool key Return
"$check" "Ąžuolas ir šilas" "Azuolas ir silas" "$scratch/shot.png" || fail "the message box does not show its Lithuanian text"
# Enter presses OK; the program is back at its prompt and draws the answer of the next line.
xdotool key Return
xdotool type --delay 10 'messagebox [Baigta]'
xdotool key Return
"$check" "Baigta" "Baigtas" "$scratch/shot.png" || fail "the box did not close, or the next one did not open"
xdotool key Return
echo "the message box shows its Lithuanian text; Enter closes it"
