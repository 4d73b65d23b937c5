#!/usr/bin/env bash
# Types into an editor window on a private X server (Xvfb) with the Lithuanian keyboard
# layout, as a user at a Lithuanian keyboard would: the letters of the digit row, one of
# them with Shift, Enter, a plain word, Enter. The editor must hold them as the
# Windows-1257 bytes of those letters.
#   editor_lithuanian_keys.sh EDITOR_TYPING FONTS_CONF
set -u
if ! command -v setxkbmap >/dev/null; then
  echo "setxkbmap is not installed (tools/packages.txt lists it)"
  exit 77
fi
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start typing fonts -- "$@"
setxkbmap -layout lt || { echo "the Lithuanian layout cannot be set"; exit 77; }

"$typing" >"$scratch/out.txt" 2>"$scratch/err.txt" &
editor=$!
xvfb_pids+=($editor)
window=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name "Editor typing" | head -n1)
if [ -z "$window" ]; then
  echo "the editor window did not appear"; cat "$scratch/err.txt"; exit 1
fi
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$window" || { echo "the editor window did not get the keyboard"; exit 1; }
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
