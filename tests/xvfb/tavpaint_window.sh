#!/usr/bin/env bash
# Starts the image editor on a private X server (Xvfb) with an image and a phase, as a
# user would from a shell: its window is mapped with the file in its caption; Shift+F2
# (save) writes the file again, the main program's reader finds the same phases in it, and
# the main program itself loads it as an image of those phases; Alt+X ends the editor,
# and with saving of settings off no settings file is left.
#   tavpaint_window.sh TAVPAINT FILE_CHECK RUN_LOGO FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavpaint check run_logo fonts -- "$@"


"$check" make "$scratch/shape.lgw" || xvfb_fail "the image could not be made"
cp "$scratch/shape.lgw" "$scratch/original.lgw"
touch -d "2001-01-01" "$scratch/shape.lgw"
cd "$scratch"
xvfb_program_start "$tavpaint" shape.lgw 2
caption=$(xdotool getwindowname "$window")
case $caption in
  *"$scratch/shape.lgw"*) ;;
  *) xvfb_fail "the caption does not name the file: $caption" ;;
esac
xdotool key --window "$window" shift+F2
xvfb_until "$xvfb_wait" test "$scratch/shape.lgw" -nt "$scratch/original.lgw" || xvfb_fail "Shift+F2 did not write the file"
"$check" same "$scratch/original.lgw" "$scratch/shape.lgw" || xvfb_fail "the saved image differs from the one opened"
# The main program loads the saved image: its name in the program's own form, each "\"
# written twice as Logo words want it.
logo_name=$(printf '%s' "$scratch/shape.lgw" | sed 's|/|\\\\|g')
printf 'make "i loadimage "%s []\nprint count :i\nprint hotspot :i\n' "$logo_name" >"$scratch/load.lgo"
QT_QPA_PLATFORM=offscreen timeout 120 "$run_logo" "$scratch/load.lgo" >"$scratch/load.out" 2>&1
grep -qx "3" "$scratch/load.out" && grep -qxF "[1 2][5 6][-150 3]" "$scratch/load.out" ||
  { cat "$scratch/load.out"; xvfb_fail "the main program does not load the saved image"; }
xdotool key --window "$window" alt+x
xvfb_until "$xvfb_wait" xvfb_ended "$xvfb_program_pid" || xvfb_fail "Alt+X did not end the editor"
[ -e "$HOME/.config/tavrino/TAVPAINT.ini" ] && xvfb_fail "a settings file was left with saving of settings off"
echo "The image editor opened, saved and closed"
exit 0
