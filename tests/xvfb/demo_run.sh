#!/usr/bin/env bash
# The demonstrations in the real program on a private X server: a project whose start
# procedure ends the program is saved into the demo folder (through run_logo's Save as),
# then F11 opens the demonstrations' list, Enter chooses the first one, and the project
# is loaded and started: the program ends by itself with exit code 0.
#   demo_run.sh TAVRINO SCREEN_CHECK RUN_LOGO FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check runner fonts -- "$@"
work=$scratch/work
mkdir -p "$work"/{demo,image,problem,project,wave,screen}
cat > "$scratch/make_demo.lgo" <<'LOGO'
to startup
bye
end
<F2>
../demo/robot
LOGO
QT_QPA_PLATFORM=offscreen timeout 120 "$runner" "$scratch/make_demo.lgo" "-i$work/" > "$scratch/make.log" 2>&1
if [ ! -s "$work/demo/robot.lgp" ]; then
  echo "the demonstration project was not saved"; cat "$scratch/make.log"; exit 1
fi

xvfb_program_start "$tavrino" -m "-i$work/"
# Keys pressed before the prompt may be lost; while the list is open the main window takes
# none. The list shows the project selected.
xvfb_prompt_shown "$screen_check"
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$window" || xvfb_fail "the main window did not get the keyboard"
xdotool key F11
[ -n "$(xvfb_wait_focused "Demonstracijos")" ] || xvfb_fail "the demonstrations' list did not open"
xdotool key Return
xvfb_program_ends || xvfb_fail "the chosen demonstration did not start (its start procedure ends the program)"
echo "the demonstration was chosen, loaded and started"
