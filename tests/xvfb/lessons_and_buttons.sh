#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) with the lessons it comes with:
# `loadproblem` opens each lesson's window, whose picture (a BMP file, and then the
# phases of an image file) is found on the screen; then a user button set from Logo is
# clicked, and its instructions (`bye`) end the program.
#   lessons_and_buttons.sh TAVRINO SCREEN_CHECK PICTURE_ON_SCREEN FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check check fonts -- "$@"
problems=$(dirname "$tavrino")/problem
xvfb_program_start "$tavrino" -m
# A line typed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"

xvfb_say_in "$window" 'loadproblem "kvadratas'
"$check" "$problems/kvadrat.bmp" 1 "$scratch/shot.png" || xvfb_fail "the first lesson's picture is not on the screen"
xvfb_say_in "$window" 'closeproblem [] loadproblem "sukimasis'
"$check" "$problems/sukasi.lgw" 2 "$scratch/shot.png" || xvfb_fail "the second lesson's image is not on the screen"
# Button 1 stands at the screen's right edge below the menu: its client corner is at
# (1024 - 176 - 4 + 1, 40 + 18 + 20 + 4 + 20) and the button one pixel up and left of it.
xvfb_say_in "$window" 'setbuttons [[Baigti [bye]]] showbuttons'
buttons=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name '^Mygtukai$' | head -n1)
[ -n "$buttons" ] || xvfb_fail "the buttons window did not appear"
xvfb_until "$xvfb_wait" xvfb_window_covers "$buttons" 959 111 || xvfb_fail "the buttons window is not at the screen's right edge"
xdotool mousemove 959 111 click 1
if ! xvfb_program_ends; then
  "$check" "$problems/kvadrat.bmp" 1 "$scratch/shot.png" >/dev/null
  xvfb_fail "the button's instructions did not end the program"
fi
echo "both lessons shown with their pictures; the button ran its instructions"
