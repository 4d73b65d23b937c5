#!/usr/bin/env bash
# Starts the real program on a private X server with a window manager (openbox), which
# draws frames of its own and moves the main window, and checks that the memory window
# (F4) and the help window (F1) open below the main window's menu bar and speed bar:
# both bars stay whole on the screen.
#   windows_below_the_speed_bar.sh TAVRINO SCREEN_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino check fonts -- "$@"
xvfb_window_manager_start
xvfb_program_start "$tavrino" -m
xvfb_wait_managed "$window"
"$check" idle "$scratch/shot.png" || xvfb_fail "the menu bar and the speed bar are not drawn"

# Waits until the window manager shows the window whose name matches $1 in its frame;
# prints the window.
framed_window() {
  local w
  w=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name "$1" | head -n1)
  [ -n "$w" ] && xvfb_until "$xvfb_wait" xvfb_framed "$w" && xvfb_until "$xvfb_wait" viewable "$w" && echo "$w"
}
viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

xdotool key F4
memory=$(framed_window "^Atmintis$")
[ -n "$memory" ] || xvfb_fail "F4 did not open the memory window"
"$check" idle "$scratch/shot.png" || xvfb_fail "the memory window covers the menu bar or the speed bar"
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$window" || xvfb_fail "the main window did not get the keyboard back"
xdotool key F1
help=$(framed_window "inynas")
[ -n "$help" ] || xvfb_fail "F1 did not open the help window"
"$check" idle "$scratch/shot.png" || xvfb_fail "the help window covers the menu bar or the speed bar"
echo "the memory window and the help window open below the menu bar and the speed bar"
