#!/usr/bin/env bash
# The demonstrations in the real program on a private X server: a project whose start
# procedure notes what it finds and ends the program is saved into the demo folder
# (through run_logo's Save as). In the program a turtle of the user's is made and told
# with the first one on a coloured background; then F11 opens the demonstrations' list,
# Enter chooses the first one, and the project is loaded and started: the program ends
# by itself with exit code 0, and the demonstration found a fresh drawing with the new
# first turtle alone, told alone, on a white background.
#   demo_run.sh TAVRINO SCREEN_CHECK RUN_LOGO FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check runner fonts -- "$@"
work=$scratch/work
mkdir -p "$work"/{demo,image,problem,project,wave,screen}
# Files named in Logo: every / of the path as \\ (an escaped backslash).
logo_path() { printf '%s' "$1" | sed 's|/|\\\\|g'; }
found=$scratch/found.txt
typed=$scratch/typed.txt
found_logo=$(logo_path "$found")
cat > "$scratch/make_demo.lgo" <<LOGO
to startup
printto "$found_logo
print allturtles
print who
print bg
printto []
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
# A line typed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"
# The user's own turtle, told with the first one; the file says the line has run.
xvfb_say_in "$window" "maketurtle \"mine [50 50 0] tell [0 mine] setbg 2 fd 40 printto \"$(logo_path "$typed") print who printto []"
xvfb_until "$xvfb_wait" test -s "$typed" || xvfb_fail "the line typed before the demonstration did not run"
# While the list is open the main window takes none. The list shows the project selected.
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$window" || xvfb_fail "the main window did not get the keyboard"
xdotool key F11
[ -n "$(xvfb_wait_focused "Demonstracijos")" ] || xvfb_fail "the demonstrations' list did not open"
xdotool key Return
xvfb_program_ends || xvfb_fail "the chosen demonstration did not start (its start procedure ends the program)"
if [ "$(tr -d '\r' < "$found" 2>/dev/null)" != $'0\n0\n15' ]; then
  echo "the demonstration did not start on a fresh drawing: turtles, told turtles and background were"
  cat "$found"; exit 1
fi
echo "the demonstration was chosen, loaded and started"
