#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) and follows a procedure through the
# memory window on the screen: typed at the prompt, it is listed (F4) with the icon of a
# procedure without a window; Enter opens its view (the entry's icon says so), F11 its
# editor; a line added in the editor and stored with F12 leaves the view open again and
# the procedure changed.
#   memory_window_screenshot.sh TAVRINO SCREEN_CHECK ICON_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check check fonts -- "$@"
mkdir -p "$scratch/work/project"
xvfb_program_start "$tavrino" -m -i"$scratch/work/"
# A line typed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"

xvfb_say "to square :n"
xvfb_say "fd :n"
xvfb_say "end"
xdotool key F4
"$check" PROCE1 "$scratch/shot.png" >/dev/null || xvfb_fail "the memory window does not list the procedure"
memory=$(xvfb_wait_focused "^Atmintis$")
[ -n "$memory" ] || xvfb_fail "the memory window did not get the keyboard"
xdotool key Return
"$check" PROCE11 "$scratch/shot.png" >/dev/null || xvfb_fail "Enter did not open the procedure's view"
xdotool key F11
# The editor lies over the list; its caption names the procedure.
editor=$(xvfb_wait_focused " - .*square")
[ -n "$editor" ] || xvfb_fail "F11 did not open the procedure's editor"
xdotool type --delay 10 "rt 90"
xdotool key Return
xdotool key F12
"$check" PROCE11 "$scratch/shot.png" >/dev/null || xvfb_fail "F12 did not store and close the editor"
# F4 in the memory window closes it; back at the prompt, the stored procedure answers for
# what it became.
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$memory" || xvfb_fail "the memory window did not get the keyboard back"
xdotool key F4
xvfb_until "$xvfb_wait" xvfb_ended_window "$memory" || xvfb_fail "F4 did not close the memory window"
xvfb_say_in "$window" 'save "squares'
xvfb_until "$xvfb_wait" grep -q "rt 90" "$scratch/work/project/squares.lgo" 2>/dev/null ||
  xvfb_fail "the stored procedure did not take the edited line"
echo "the memory window lists the procedure and its view and editor open and store"
