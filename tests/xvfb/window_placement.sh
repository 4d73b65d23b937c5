#!/usr/bin/env bash
# Starts the real program on a private X server with a window manager (openbox), whose
# frames are not the program's own, and checks where windows open: the step dialog of
# single-step mode comes back at the same place at every step, and the debugger's window
# opens whole inside the screen, above the main window.
#   window_placement.sh TAVRINO FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino fonts -- "$@"
xvfb_window_manager_start
xvfb_program_start "$tavrino" -m

# The client area of the shown window whose name matches: "x y width height".
client_of() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    if [ -n "$w" ]; then
      xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                               /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
      return 0
    fi
    sleep 0.05
  done
  return 1
}

xvfb_say 'setlogo [stepping 1] fd 10 rt 90 fd 20 rt 90'
first=$(client_of "ingsnis$") || xvfb_fail "the step dialog did not appear"
for step in 2 3 4; do
  w=$(xdotool search --onlyvisible --name "ingsnis$" | head -n1)
  xdotool key --window "$w" Return 2>/dev/null || xdotool key Return
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name "ingsnis$" | head -n1)" != "$w" ] && break
    sleep 0.05
  done
  now=$(client_of "ingsnis$") || xvfb_fail "the step dialog did not come back for step $step"
  [ "$now" = "$first" ] || xvfb_fail "the step dialog moved from ($first) to ($now) at step $step"
done
xdotool key Return
xvfb_say 'setlogo [stepping 0]'

xvfb_say 'to sq'
xvfb_say 'repeat 4 [fd 50 rt 90]'
xvfb_say 'end'
xvfb_say 'debug [sq]'
xvfb_say 'sq'
read -r x y width height < <(client_of "^Koregavimas$") || xvfb_fail "the debugger's window did not appear"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1024 ] && [ $((y + height)) -le 768 ] ||
  xvfb_fail "the debugger's window ($x $y $width $height) is not inside the screen"
debugger=$(xdotool search --onlyvisible --name "^Koregavimas$" | head -n1)
stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g')
order=""
for id in $stack; do
  [ $((id)) -eq "$window" ] && order="${order}main "
  [ $((id)) -eq "$debugger" ] && order="${order}debugger "
done
[ "$order" = "main debugger " ] || xvfb_fail "the debugger's window is not above the main window ($order)"
echo "the step dialog keeps its place; the debugger's window lies inside the screen, above the main window"
