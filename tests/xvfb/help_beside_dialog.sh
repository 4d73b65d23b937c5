#!/usr/bin/env bash
# Starts the real program on a private X server with a window manager (openbox) and opens
# help from a dialog's Help button: the page-size dialog stays open under it, so the help
# window, which stays above the dialog, opens beside it and covers none of it; a click on
# the dialog's Cancel button still reaches the dialog and closes it.
#   help_beside_dialog.sh TAVRINO SCREEN_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check fonts -- "$@"
xvfb_window_manager_start
xvfb_program_start "$tavrino" -m
# The menus answer once the prompt has come up.
xvfb_prompt_shown "$screen_check"

fail() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "  $(xprop -id "$w" WM_NAME | tr '\n' ' ') at $(frame_of_id "$w")"
  done
  xvfb_fail "$1"
}
# The shown window whose name matches, once there is one.
window_named() {
  timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1
}
# A window's client area: "x y width height".
client_of_id() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# A window with the frame the window manager gave it: "left top right bottom", the right
# and bottom edges exclusive.
frame_of_id() {
  local x y w h l r t b
  read -r x y w h < <(client_of_id "$1")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  echo "$((x - ${l:-0})) $((y - ${t:-0})) $((x + w + ${r:-0})) $((y + h + ${b:-0}))"
}

# The Drawing menu's last item, "Lapo dydis...": Alt+T opens the Edit menu, Right the next.
# The menus open a moment after their keys: each key waits for its menu.
xvfb_menu_key alt+t
xvfb_menu_key Right
xdotool key l
dialog=$(window_named "^Lapo dydis$")
[ -n "$dialog" ] || fail "the page-size dialog did not open"
xvfb_until "$xvfb_wait" xvfb_framed "$dialog" || fail "the window manager did not frame the page-size dialog"
read -r dx dy _ _ < <(client_of_id "$dialog")
# Its Help button (132) at 123, 71 and Cancel (2) at 65, 93, 49 x 14 dialog units, in the
# dialog's font (6 x 13 base units): their centres in pixels.
xdotool mousemove $((dx + (123 * 2 + 49) * 6 / 8)) $((dy + (71 * 2 + 14) * 13 / 16)) click 1
help=$(window_named "^Žinynas")
[ -n "$help" ] || fail "the dialog's Help button opened no help window"
xvfb_until "$xvfb_wait" xvfb_framed "$help" || fail "the window manager did not frame the help window"
# Once the window manager has placed it, the help window lies whole on the screen and
# covers nothing of the dialog; it is seen there again at the end, after the click on the
# dialog, so a window that moves over the dialog later fails too.
help_beside() {
  read -r hl ht hr hb < <(frame_of_id "$help")
  read -r gl gt gr gb < <(frame_of_id "$dialog")
  ! { [ "$hl" -lt "$gr" ] && [ "$gl" -lt "$hr" ] && [ "$ht" -lt "$gb" ] && [ "$gt" -lt "$hb" ]; } &&
    [ "$hl" -ge 0 ] && [ "$ht" -ge 0 ] && [ "$hr" -le 1024 ] && [ "$hb" -le 768 ]
}
xvfb_until "$xvfb_wait" help_beside ||
  fail "the help window ($hl $ht $hr $hb) covers the dialog ($gl $gt $gr $gb) or is not whole on the screen"
placed="$hl $ht $hr $hb"
xdotool mousemove $((dx + (65 * 2 + 49) * 6 / 8)) $((dy + (93 * 2 + 14) * 13 / 16)) click 1
xvfb_until "$xvfb_wait" xvfb_no_window "^Lapo dydis$" || fail "a click on the dialog's Cancel button did not reach it"
[ -n "$(xdotool search --onlyvisible --name "^Žinynas" 2>/dev/null)" ] ||
  fail "the help window closed with the dialog"
[ "$(frame_of_id "$help")" = "$placed" ] || fail "the help window moved from ($placed) to ($(frame_of_id "$help"))"
echo "help from the page-size dialog opens beside it; the dialog stays in sight and answers clicks"
