#!/usr/bin/env bash
# Drags the turtle with the mouse in the real program on a private X server (Xvfb):
# the pointer is moved over the graphics window, the turtle is put under it from Logo
# (`mouse`), and Shift with the right button drags it 80 pixels to the right. The
# program checks from Logo that the turtle went there and that the drop drew one line
# with its pen. Then the right button alone opens the turtle's popup menu, whose second
# item puts the pen down again, and on empty paper the drawing area's menu, whose first
# item makes a new turtle there through the turtle-making chooser; the program checks the
# pen and the new turtle and ends itself.
#   turtle_drag.sh TAVRINO FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino fonts -- "$@"
xvfb_program_start "$tavrino" -m
# The prompt comes up; a line typed before it is lost.
sleep 1
xdotool mousemove 300 200 sleep 0.2 mousemove 310 210
xvfb_say_in "$window" 'cs st setpos mouse make "p pos'
sleep 0.5
xdotool keydown shift mousedown 3 sleep 0.1 mousemove 350 210 sleep 0.1 mousemove 390 210 sleep 0.1 mouseup 3 keyup shift
sleep 0.5
xvfb_say_in "$window" 'pu make "up pen make "q pos setpos list (first :p) + 40 last :p if (first :q) = (first :p) + 80 [if (dotcolour) = 0 [make "ok "true]]'
xvfb_say_in "$window" 'setpos :q'
sleep 0.5
xdotool click 3
sleep 0.5
xdotool key Down Down Return
sleep 0.5
xdotool mousemove 500 300 click 3
sleep 0.5
xdotool key Down Return
sleep 0.8
xdotool type --delay 5 zz
xdotool key Return
sleep 0.5
xvfb_say_in "$window" 'if and and :ok not equal? pen :up member? "zz allturtles [bye]'
xvfb_program_ends ||
  xvfb_fail "the turtle was not dragged with its pen, its menu did not put the pen down, or the chooser made no turtle"
echo "the turtle was dragged 80 pixels and drew its line when dropped; its menu put the pen down and the chooser made a turtle"
