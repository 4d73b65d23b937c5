#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) and checks on the screen that the
# menu bar and the speed bar are drawn, that a program running longer than half a second
# gets the running look, and that the prompt brings the menus back. The run is a long
# wait that a STOP (Ctrl+Break) ends once the running look has been seen, so that a slow
# look at the screen cannot miss it.
#   speed_bar_screenshot.sh TAVRINO SCREEN_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino check fonts -- "$@"
xvfb_program_start "$tavrino" -m

"$check" idle "$scratch/shot.png" || xvfb_fail "the idle look is not drawn"
xvfb_say_in "$window" "wait 60000"
"$check" running "$scratch/shot.png" || xvfb_fail "the running look did not appear"
xdotool key ctrl+Break
"$check" idle "$scratch/shot.png" || xvfb_fail "the prompt did not bring the menus back"
echo "menu bar and speed bar drawn; running look shown and undone"
