#!/usr/bin/env bash
# The image editor's palette window on a private X server (Xvfb): the tool bar's palette
# button opens it, its cells show the palette's colours, the empty ones after them, a
# palette file loaded from its menu adds its colours, and marking drops marked ones.
#   tavpaint_palette_window.sh TAVPAINT FILE_CHECK CELLS_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavpaint check cells fonts -- "$@"

"$check" solid "$scratch/red.lgw" D01070 || xvfb_fail "the image could not be made"
# A palette file: a colour a line, its blue, green and red in hexadecimal.
printf '7010D0\n40C020\n000000\n' >"$scratch/two.pal"
cd "$scratch"
xvfb_program_start "$tavpaint" red.lgw
# The client area lies under the menu bar, at the window's bottom; the palette button in
# the slot bar at (350, 362) of it, past the two slots and the exchange button.
eval "$(xdotool getwindowgeometry --shell "$window")"
top=$((HEIGHT - 434))
xdotool mousemove --window "$window" 475 $((top + 388)) click 1
palette=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name "^Paletė$" | head -n1)
[ -n "$palette" ] || xvfb_fail "the palette button opened no palette window"
eval "$(xdotool getwindowgeometry --shell "$palette")"
base=(000000 0000BF 00BF00 00BFBF BF0000 BF00BF BFBF00 C0C0C0 808080 0000FF 00FF00 00FFFF FF0000 FF00FF FFFF00 FFFFFF)
"$cells" "$scratch/shot.png" "$X" "$Y" "${base[@]}" || xvfb_fail "the palette window does not show the base colours"
# Opens the menu of the strip under the grid with the right button, and waits until it is
# shown: one more shown window of the editor's.
menu() {
  local shown
  shown=$(xdotool search --onlyvisible --pid "$xvfb_program_pid" 2>/dev/null | wc -l)
  xdotool mousemove --window "$palette" 200 270 click 3
  xvfb_until "$xvfb_wait" more_windows_than "$shown" || xvfb_fail "a right click under the grid opened no menu"
}
more_windows_than() {
  [ "$(xdotool search --onlyvisible --pid "$xvfb_program_pid" 2>/dev/null | wc -l)" -gt "$1" ]
}
# The strip's menu under the grid loads a palette file: its new colours follow the base ones.
menu
xdotool key a
# The file dialog: typing starts once it has the keyboard.
dialog=$(xvfb_wait_focused "Atverti palet")
[ -n "$dialog" ] || xvfb_fail "the menu's Open item opened no file dialog"
xdotool type --delay 5 "$scratch/two.pal"
xdotool key Return
"$cells" "$scratch/shot.png" "$X" "$Y" "${base[@]}" D01070 20C040 ||
  xvfb_fail "the palette window does not show the loaded colours"
# Marking (the menu's second item) holds the main window; a click marks cell 16, and
# Return drops it: the green moves up into it.
menu
xdotool key Down Down Return
marking() {
  xprop -id "$palette" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL &&
    xwininfo -id "$palette" 2>/dev/null | grep -q IsViewable
}
xvfb_until "$xvfb_wait" marking || xvfb_fail "the menu's marking item did not hold the main window"
xdotool mousemove --window "$palette" 10 26 click 1
xdotool key Return
"$cells" "$scratch/shot.png" "$X" "$Y" "${base[@]}" 20C040 || xvfb_fail "marking did not drop the marked colour"
# The main window takes input again: its palette button closes the window.
xdotool mousemove --window "$window" 475 $((top + 388)) click 1
xvfb_until "$xvfb_wait" xvfb_no_window "^Paletė$" || xvfb_fail "the main window stayed held after marking"
echo "The palette window shows the palette's colours in its cells, and marking drops the marked ones"
exit 0
