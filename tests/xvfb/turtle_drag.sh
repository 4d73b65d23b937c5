#!/usr/bin/env bash
# Drags the turtle with the mouse in the real program on a private X server (Xvfb):
# the pointer is moved over the graphics window, the turtle is put under it from Logo
# (`mouse`), and Shift with the right button drags it 80 pixels to the right. The
# program checks from Logo that the turtle went there and that the drop drew one line
# with its pen. Then the right button alone opens the turtle's popup menu, whose second
# item puts the pen down again, and on empty paper the drawing area's menu, whose first
# item makes a new turtle there through the turtle-making chooser; the program checks the
# pen and the new turtle and ends itself.
#   turtle_drag.sh TAVRINO SCREEN_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino check fonts -- "$@"
xvfb_program_start "$tavrino" -m
# The prompt comes up (the menus and the speed bar show the idle look); a line typed
# before it is lost.
xvfb_prompt_shown "$check"
# settled: types a line that saves the workspace into a new file of the scratch folder
# and waits for the file, so the lines and the mouse before it have been handled.
marks=0
settled() {
  marks=$((marks + 1))
  xvfb_say_in "$window" "save \"$(printf '%s' "$scratch/mark$marks" | sed 's|/|\\\\|g')"
  xvfb_until "$xvfb_wait" test -e "$scratch/mark$marks.lgo" || xvfb_fail "the program did not come back to its prompt ($1)"
}
# The popup menu is a shown window of the program's own besides the main window.
popup_shown() {
  [ -n "$(xdotool search --onlyvisible --class '^tavrino$' 2>/dev/null | grep -vx "$window")" ]
}
popup_gone() { ! popup_shown; }
# The pointer moves over the graphics window; the program takes the moves before the keys
# typed after them.
xdotool mousemove --sync 300 200 mousemove --sync 310 210
xvfb_say_in "$window" 'cs st setpos mouse make "p pos'
settled "the turtle put under the pointer"
# The drag: Shift and the right button, moved in two steps, as a hand drags.
xdotool keydown shift mousedown 3 mousemove --sync 350 210 mousemove --sync 390 210 mouseup 3 keyup shift
settled "the drop"
xvfb_say_in "$window" 'pu make "up pen make "q pos setpos list (first :p) + 40 last :p if (first :q) = (first :p) + 80 [if (dotcolour) = 0 [make "ok "true]]'
xvfb_say_in "$window" 'setpos :q'
settled "the turtle put back where it was dropped"
xdotool click 3
xvfb_until "$xvfb_wait" popup_shown || xvfb_fail "a right click on the turtle did not open its popup menu"
xdotool key Down Down Return
xvfb_until "$xvfb_wait" popup_gone || xvfb_fail "the turtle's popup menu did not close"
settled "the turtle's menu item"
xdotool mousemove 500 300 click 3
xvfb_until "$xvfb_wait" popup_shown || xvfb_fail "a right click on the paper did not open its popup menu"
xdotool key Down Return
[ -n "$(xvfb_wait_focused '^Naujas v')" ] || xvfb_fail "the popup menu did not open the turtle-making chooser"
xdotool type --delay 5 zz
xdotool key Return
xvfb_until "$xvfb_wait" xvfb_no_window '^Naujas v' || xvfb_fail "Enter did not close the turtle-making chooser"
xvfb_say_in "$window" 'if and and :ok not equal? pen :up member? "zz allturtles [(bye "false)]'
xvfb_program_ends ||
  xvfb_fail "the turtle was not dragged with its pen, its menu did not put the pen down, or the chooser made no turtle"
echo "the turtle was dragged 80 pixels and drew its line when dropped; its menu put the pen down and the chooser made a turtle"
