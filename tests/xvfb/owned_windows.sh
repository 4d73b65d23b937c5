#!/usr/bin/env bash
# Starts the real program on a private X server with a window manager (openbox) and checks
# that the windows the main window owns stay above it, as a lesson tells a child to work:
# the memory window and a lesson stay above the maximised main window when the command
# window is clicked; a second lesson and then the file dialog hide none of the others.
#   owned_windows.sh TAVRINO SCREEN_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check fonts -- "$@"
xvfb_window_manager_start
xvfb_program_start "$tavrino" -m
# Keys pressed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"

fail() {
  echo "$1"
  for w in $(stacking); do echo "  $(xprop -id "$w" WM_NAME WM_TRANSIENT_FOR | tr '\n' ' ')"; done
  cat "$scratch/program.log"
  exit 1
}
# The managed windows from the bottom up, as decimal ids.
stacking() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do echo $((id)); done
}
# Waits until the window whose name matches lies above the main window, shown.
wait_above_main() {
  xvfb_until "$xvfb_wait" above_main "$1" || fail "$2"
}
above_main() {
  local w list
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
  [ -n "$w" ] || return 1
  list=$(stacking | sed 's/.*/ & /' | tr -d '\n')
  case "$list" in *" $window "*" $w "*) return 0 ;; esac
  return 1
}
# A click in the command window, and a line typed there after it that saves the workspace
# into a new file of the scratch folder: once the file is there, the window manager and
# the program have both handled the click. The line is typed once the click has given
# the main window the keyboard.
clicks=0
click_command_window() {
  clicks=$((clicks + 1))
  xdotool mousemove 500 730 click 1
  xvfb_until "$xvfb_wait" xvfb_has_keyboard "$window" || fail "a click in the command window did not give it the keyboard"
  xvfb_say "save \"$(printf '%s' "$scratch/click$clicks" | sed 's|/|\\\\|g')"
  xvfb_until "$xvfb_wait" test -e "$scratch/click$clicks.lgo" || fail "the program did not handle the click in the command window"
}

xdotool key F4
wait_above_main "^Atmintis$" "the memory window did not open above the main window"
click_command_window
xvfb_say 'loadproblem "kvadratas'
wait_above_main "kvadrat" "the lesson did not open above the main window"
click_command_window
wait_above_main "^Atmintis$" "a click in the command window put the memory window behind the main window"
wait_above_main "kvadrat" "a click in the command window put the lesson behind the main window"
xvfb_say 'loadproblem "sukimasis'
wait_above_main "sukasi" "the second lesson did not open above the main window"
click_command_window
wait_above_main "kvadrat" "the second lesson hid the first"
wait_above_main "^Atmintis$" "the second lesson hid the memory window"
# The speed bar's third button: the open dialog.
xdotool mousemove 127 57 click 1
dialog=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name "projekt" | head -n1)
[ -n "$dialog" ] || fail "the open dialog did not appear"
for name in "^Atmintis$" "kvadrat" "sukasi"; do wait_above_main "$name" "the file dialog hid the window $name"; done
xdotool key Escape
echo "the memory window and two lessons stay above the main window, also under the file dialog"
