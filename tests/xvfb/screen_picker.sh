#!/usr/bin/env bash
# Picks a point for `setxy` with the mouse in the real program on a private X server
# (Xvfb): `chooser "setxy` opens the coordinate picker, the pointer goes over the
# graphics window, Ctrl+Right moves it ten pixels further (the picker moves the real
# pointer under X11), and a click accepts. The program checks from Logo that the picked
# instruction holds the point under the pointer (`mouse`), and ends itself.
#   screen_picker.sh TAVRINO SCREEN_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino check fonts -- "$@"
xvfb_program_start "$tavrino" -m
pointer_at() {
  [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$1 y:$2" ]
}
picker_gone() {
  [ -z "$(xdotool search --onlyvisible --name '^Ta.*kas$' 2>/dev/null)" ]
}
# The prompt comes up (the menus and the speed bar show the idle look); a line typed
# before it is lost.
xvfb_prompt_shown "$check"
xvfb_say_in "$window" 'make "c chooser "setxy'
[ -n "$(xvfb_wait_focused '^Ta.*kas$')" ] || xvfb_fail "the coordinate picker did not open"
xdotool mousemove --sync 300 200 mousemove --sync 310 210
xdotool key ctrl+Right
xvfb_until "$xvfb_wait" pointer_at 320 210 || xvfb_fail "Ctrl+Right did not move the pointer ten pixels"
xdotool click 1
xvfb_until "$xvfb_wait" picker_gone || xvfb_fail "the click did not close the coordinate picker"
# While the picker held the mouse the graphics window saw no move: one to where the
# pointer should be now tells `mouse` the point. The picker put the pointer there itself,
# and a move to where the program last put the pointer is no move: the pointer goes a
# pixel aside first, and back once the program has taken that move (a line typed after
# it, which saves the workspace into a file, has been carried out).
xdotool mousemove --sync 321 210
xvfb_say_in "$window" "save \"$(printf '%s' "$scratch/moved" | sed 's|/|\\\\|g')"
xvfb_until "$xvfb_wait" test -e "$scratch/moved.lgo" || xvfb_fail "the program did not take the line after the move"
xdotool mousemove --sync 320 210
xvfb_say_in "$window" 'if and and equal? first :c "setxy equal? item 2 :c first mouse equal? item 3 :c last mouse [(bye "false)]'
xvfb_program_ends || xvfb_fail "the picked point is not the one under the pointer"
echo "the coordinate picker gave the point under the pointer, moved ten pixels by Ctrl+Right"
