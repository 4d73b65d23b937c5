#!/usr/bin/env bash
# The image editor's photo tool on a private X server, over a window of the screen
# pattern (every pixel's colour tells where it is): a rectangle dragged with the mouse,
# and one picked with the keys alone (Enter, Ctrl+Right, Right, Ctrl+Down, Enter), paste
# exactly the screen's pixels under them as the selection, which Shift+F2 saves into the
# grey phase; Escape during a drag takes nothing.
#   tavpaint_photo.sh TAVPAINT FILE_CHECK PATTERN_WINDOW FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavpaint check pattern fonts -- "$@"

: >"$scratch/pattern.log"
"$pattern" >"$scratch/pattern.log" 2>&1 &
xvfb_pids+=($!)
xvfb_until "$xvfb_wait" grep -q shown "$scratch/pattern.log" || xvfb_fail "the pattern window did not show"
"$check" solid "$scratch/original.lgw" 808080 || xvfb_fail "the image could not be made"
cd "$scratch"

# A fresh editor on the grey phase.
start() {
  [ -n "${xvfb_program_pid:-}" ] && kill "$xvfb_program_pid" 2>/dev/null && wait "$xvfb_program_pid" 2>/dev/null
  cp original.lgw grey.lgw
  xvfb_program_start "$tavpaint" grey.lgw
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The pen and photo buttons of the tool bar, in the client area under the menu bar.
  pen_x=$((X + 365)) photo_x=$((X + 610)) tools_y=$((Y + HEIGHT - 434 + 44))
}

# Clicks the photo button and waits for the frozen screen, a window of the whole screen
# that holds the focus.
photo() {
  xdotool mousemove "$photo_x" "$tools_y" click 1
  xvfb_until "$xvfb_wait" frozen_screen_focused || xvfb_fail "the frozen screen did not appear"
}
frozen_screen_focused() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$xvfb_program_pid" 2>/dev/null); do
    if xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 1024x768'; then
      grab=$w
      xvfb_has_keyboard "$grab" && return 0
    fi
  done
  return 1
}

# Waits until the frozen screen is gone and the editor's window back, puts the floating
# selection down with the pen button and saves with Shift+F2.
save() {
  xvfb_until "$xvfb_wait" editor_back || xvfb_fail "the frozen screen did not give way to the editor's window"
  xdotool mousemove "$pen_x" "$tools_y" click 1
  touch -d "2001-01-01" grey.lgw
  touch marker
  xdotool key --window "$window" shift+F2
  xvfb_until "$xvfb_wait" test grey.lgw -nt marker || xvfb_fail "Shift+F2 did not write the file"
}
editor_back() {
  local windows
  windows=$(xdotool search --onlyvisible --pid "$xvfb_program_pid" 2>/dev/null)
  ! grep -qx "$grab" <<<"$windows" && grep -qx "$window" <<<"$windows"
}

# With the mouse: from (200, 150), where the editor's window was, to (230, 165).
start
photo
xdotool mousemove 200 150 mousedown 1 mousemove 215 160 mousemove 230 165 mouseup 1
save
"$check" pattern grey.lgw 200 150 30 15 808080 || xvfb_fail "the dragged rectangle did not paste the screen's pixels"

# With the keys alone, from (700, 500): 17 to the right, 16 down.
start
photo
xdotool mousemove 700 500 key Return key ctrl+Right key Right key ctrl+Down key Return
save
"$check" pattern grey.lgw 700 500 17 16 808080 || xvfb_fail "the keys did not paste the screen's pixels"

# Escape in the middle of a drag: nothing is taken, and the phase stays grey.
start
photo
xdotool mousemove 200 200 mousedown 1 mousemove 230 230 key Escape mouseup 1
save
"$check" pattern grey.lgw 0 0 0 0 808080 || xvfb_fail "Escape pasted something"
echo "The photo tool pasted the screen's pixels under the mouse's and the keys' rectangles, and Escape took nothing"
exit 0
