#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) and checks on the screen that the
# turtle a first lesson meets is the program's own: shown, it wears the built-in turtle
# with the phase of its heading, turns with `rt`, moves with `fd` leaving a line in the
# pen colour, and shows its shell in the pen colour once tinted.
#   turtle_screenshot.sh TAVRINO SCREEN_CHECK TURTLE_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check check fonts -- "$@"
xvfb_program_start "$tavrino" -m
# A line typed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"

xvfb_say "st"
at=$("$check" phase 1 "$scratch/shot.png") || xvfb_fail "the shown turtle is not the built-in turtle facing up"
read -r x y <<<"$at"
xvfb_say "rt 90"
[ "$("$check" phase 7 "$scratch/shot.png")" = "$x $y" ] || xvfb_fail "turned right, the turtle does not face right"
xvfb_say "setpc 4 fd 60"
[ "$("$check" phase 7 "$scratch/shot.png")" = "$((x + 60)) $y" ] || xvfb_fail "the turtle did not move 60 pixels right"
"$check" pixel $((x + 30)) "$y" BF0000 "$scratch/shot.png" || xvfb_fail "the line is not in the pen colour"
xvfb_say "setshapecolour 2"
[ "$("$check" phase 7 BF0000 "$scratch/shot.png")" = "$((x + 60)) $y" ] || xvfb_fail "the tinted shell is not in the pen colour"
echo "the built-in turtle shows, turns, moves with its pen and takes the pen colour"
