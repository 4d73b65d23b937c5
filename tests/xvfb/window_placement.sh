#!/usr/bin/env bash
# Starts the real program on a private X server with a window manager (openbox), whose
# frames are not the program's own, and checks where windows open: the step dialog of
# single-step mode comes back at the same place at every step, and the debugger's window
# opens whole inside the screen, above the main window.
#   window_placement.sh TAVRINO SCREEN_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check fonts -- "$@"
xvfb_window_manager_start
xvfb_program_start "$tavrino" -m
# A line typed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"

# The shown window whose name matches, once the window manager has framed it: its id in
# `named`.
framed_named() {
  named=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
  [ -n "$named" ] && xvfb_framed "$named"
}
# A window's client area: "x y width height".
client_of_id() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# A shown step dialog other than window $1: the dialog of the next step.
next_step_dialog() {
  framed_named "ingsnis$" && [ "$named" != "$1" ]
}
# Return in the step dialog $1 (once it has the keyboard) goes on to the next step.
next_step() {
  xvfb_until "$xvfb_wait" xvfb_take_keyboard "$1" || xvfb_fail "the step dialog did not get the keyboard"
  xdotool key Return
}

xvfb_say 'setlogo [stepping 1] fd 10 rt 90 fd 20 rt 90'
xvfb_until "$xvfb_wait" framed_named "ingsnis$" || xvfb_fail "the step dialog did not appear"
first=$(client_of_id "$named")
for step in 2 3 4; do
  w=$named
  next_step "$w"
  xvfb_until "$xvfb_wait" next_step_dialog "$w" || xvfb_fail "the step dialog did not come back for step $step"
  now=$(client_of_id "$named")
  [ "$now" = "$first" ] || xvfb_fail "the step dialog moved from ($first) to ($now) at step $step"
done
next_step "$named"
xvfb_until "$xvfb_wait" xvfb_no_window "ingsnis$" || xvfb_fail "the last step did not close the step dialog"
xvfb_say_in "$window" 'setlogo [stepping 0]'

xvfb_say 'to sq'
xvfb_say 'repeat 4 [fd 50 rt 90]'
xvfb_say 'end'
xvfb_say 'debug [sq]'
xvfb_say 'sq'
xvfb_until "$xvfb_wait" framed_named "^Koregavimas$" || xvfb_fail "the debugger's window did not appear"
debugger=$named
read -r x y width height < <(client_of_id "$debugger")
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1024 ] && [ $((y + height)) -le 768 ] ||
  xvfb_fail "the debugger's window ($x $y $width $height) is not inside the screen"
# The order of the main window and the debugger's in the window manager's stacking.
stacking_order() {
  local id
  order=""
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
    [ $((id)) -eq "$window" ] && order="${order}main "
    [ $((id)) -eq "$debugger" ] && order="${order}debugger "
  done
  [ "$order" = "main debugger " ]
}
xvfb_until "$xvfb_wait" stacking_order || xvfb_fail "the debugger's window is not above the main window ($order)"
echo "the step dialog keeps its place; the debugger's window lies inside the screen, above the main window"
