#!/usr/bin/env bash
# Both programs on a private X server (Xvfb): the main program edits an image variable
# (`edit ":pic`) in the image editor, which it starts linked; in the editor the user adds
# a phase (Insert) and saves and returns (F12); the editor ends, and the variable holds
# the image with the new phase. The handed file is gone afterwards.
#   image_editor_link.sh TAVRINO FILE_CHECK FONTS_CONF
# The image editor is looked for beside the main program.
set -u
tavrino=$1
check=$2
fonts=$3
source "$(dirname "$0")/xvfb_session.sh"
xvfb_session_start "$fonts"

fail() {
  echo "$1"
  cat "$scratch/program.log"
  exit 1
}

"$check" make "$scratch/shape.lgw" || fail "the image could not be made"
xvfb_program_start "$tavrino" -m
program=$xvfb_program_pid
say() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool type --delay 5 "$1"
  xdotool key Return
}
# The prompt comes up; a line typed before it is lost.
sleep 1
logo_name=$(printf '%s' "$scratch/shape.lgw" | sed 's|/|\\\\|g')
say "make \"pic loadimage \"$logo_name []"
say 'if not equal? count :pic 3 [bye]'
say 'edit ":pic'
paint=
for _ in $(seq 100); do
  paint=$(pgrep -P "$program" | head -n1)
  [ -n "$paint" ] && break
  sleep 0.05
done
[ -n "$paint" ] || fail "the image editor was not started"
editor=$(timeout 10 xdotool search --sync --onlyvisible --pid "$paint" | head -n1)
[ -n "$editor" ] || fail "the image editor's window did not appear"
case $(xdotool getwindowname "$editor") in
  *pic*) ;;
  *) fail "the image editor's caption does not name the variable" ;;
esac
handed=$(find "$scratch/run" -name 'LGW*' | head -n1)
[ -n "$handed" ] || fail "no handed file in the private folder"
xdotool windowfocus --sync "$editor" 2>/dev/null || true
xdotool key --window "$editor" Insert
sleep 0.2
# The window goes with the key: the key-up may find it gone.
xdotool key --window "$editor" F12 2>/dev/null
for _ in $(seq 100); do
  kill -0 "$paint" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$paint" 2>/dev/null && fail "F12 did not end the image editor"
# The main program reads the file back and deletes it.
for _ in $(seq 100); do
  [ -e "$handed" ] || break
  sleep 0.05
done
[ -e "$handed" ] && { find "$scratch/run" -ls; echo "$handed"; fail "the handed file was left behind"; }
say 'if equal? count :pic 4 [bye]'
for _ in $(seq 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$program" 2>/dev/null && fail "the variable does not hold the edited image"
echo "The image variable was edited in the image editor and holds the saved image"
exit 0
