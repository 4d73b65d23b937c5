#!/usr/bin/env bash
# Draws in the image editor's zoomed view as a user would, on a private X server: a drag
# with the left button from cell (2, 5) to cell (9, 5) of a white phase draws the pen's
# black line over exactly those cells; Ctrl+Z puts them back. Each state is saved with
# Shift+F2 and read back by the main program's picture units.
#   tavpaint_drawing.sh TAVPAINT FILE_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavpaint check fonts -- "$@"


# Saves with Shift+F2 and waits until the file is newer than the marker. The editor takes
# the keys after the mouse's moves before them, in their order.
save() {
  touch -d "2001-01-01" "$scratch/white.lgw"
  touch "$scratch/marker"
  xdotool key --window "$window" shift+F2
  xvfb_until "$xvfb_wait" test "$scratch/white.lgw" -nt "$scratch/marker" || xvfb_fail "Shift+F2 did not write the file"
}

"$check" white "$scratch/white.lgw" || xvfb_fail "the image could not be made"
cp "$scratch/white.lgw" "$scratch/original.lgw"
cd "$scratch"
xvfb_program_start "$tavpaint" white.lgw
# The client area lies under the menu bar, at the window's bottom; the zoomed view at
# (6, 34) of it, cells of 8 pixels.
eval "$(xdotool getwindowgeometry --shell "$window")"
top=$((HEIGHT - 434))
cell() { echo $((6 + $1 * 8 + 4)) $((top + 34 + $2 * 8 + 4)); }
xdotool mousemove --window "$window" $(cell 2 5) mousedown 1
for x in 4 6 8 9; do xdotool mousemove --window "$window" $(cell "$x" 5); done
xdotool mouseup 1
save
"$check" line "$scratch/white.lgw" 2 9 5 || xvfb_fail "the line is not exactly the cells under the drag"
xdotool key --window "$window" ctrl+z
save
"$check" same "$scratch/original.lgw" "$scratch/white.lgw" || xvfb_fail "undo did not put the cells back"
echo "The zoomed view drew the line under the drag, and undo took it back"
exit 0
