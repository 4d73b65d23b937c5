#!/usr/bin/env bash
# Starts the real program on a private X server with a window manager (openbox) and checks
# that the command line has the keyboard again after a chooser that another chooser
# opened: a word that names nothing, F9, the command chooser's Do it on its first command
# (back), the distance 10 and Enter. The two choosers end together, and a line typed next
# must reach the program (it saves the workspace into a new file of the scratch folder).
# The window manager's own hand-over loses that race now and then, so the walk is made
# several times.
#   keyboard_after_a_chooser_in_a_chooser.sh TAVRINO FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino fonts -- "$@"
xvfb_window_manager_start
xvfb_program_start "$tavrino" -m
xvfb_wait_managed "$window"

for try in 1 2 3 4 5 6; do
  xdotool type --delay 10 "kvadratas"
  xdotool key F9
  [ -n "$(xvfb_wait_focused "Komandos")" ] || xvfb_fail "F9 on a word that names nothing did not open the command chooser"
  xdotool key Return
  [ -n "$(xvfb_wait_focused "Back")" ] || xvfb_fail "Do it on back did not open the chooser of its input"
  xdotool type "10"
  xdotool key Return
  xvfb_until 10 xvfb_no_window "Komandos" || xvfb_fail "the command chooser stayed open after its Do it"
  saved=$scratch/typed$try
  xvfb_say "save \"$(printf '%s' "$saved" | sed 's|/|\\\\|g')"
  xvfb_until 10 test -e "$saved.lgo" ||
    xvfb_fail "after the two choosers (walk $try) the line typed next was lost: the keyboard went to no window"
done
echo "after a chooser that another chooser opened, the command line has the keyboard again"
