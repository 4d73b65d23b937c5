#!/usr/bin/env bash
# A video in the real program on a private X server: a red clip of 64 x 48 (made here
# with ffmpeg) opened with [CHILD [] [0 0]] shows inside the graphics window with its
# top-left corner at the turtle origin (found on the screen from the shown turtle),
# showing its first picture before it plays; then, under a window manager, a top-level
# video window opened with no place is placed by it, away from the screen's corner, and
# leaves the keyboard with the command line.
# Skipped (77) without Xvfb, xdotool or ffmpeg (tools/packages.txt lists them).
#   video_screenshot.sh TAVRINO SCREEN_CHECK TURTLE_CHECK FONTS_CONF
set -u
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed (tools/packages.txt lists it)"; exit 77; }
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check check fonts -- "$@"
work=$scratch/work
mkdir -p "$work"/{demo,image,problem,project,wave,screen}
ffmpeg -hide_banner -loglevel error -f lavfi -i color=c=red:s=64x48:d=1:r=25 -c:v mpeg4 "$work/project/clip.avi" ||
  { echo "ffmpeg could not make the clip"; exit 1; }
xvfb_program_start "$tavrino" -m "-i$work/"
# A line typed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"

xvfb_say "st"
at=$("$check" phase 1 "$scratch/shot.png") || xvfb_fail "the turtle at the origin is not shown"
read -r x y <<<"$at"
xvfb_say "ht ignore openvideo \"clip.avi \"v [CHILD [] [0 0]]"
"$check" near $((x + 2)) $((y + 2)) FF0000 "$scratch/shot.png" || xvfb_fail "the video's top left is not at the turtle origin"
"$check" near $((x + 62)) $((y + 46)) FF0000 "$scratch/shot.png" || xvfb_fail "the video does not reach 64 x 48"
"$check" pixel $((x - 2)) $((y - 2)) FFFFFF "$scratch/shot.png" || xvfb_fail "the video begins above or left of the origin"
"$check" pixel $((x + 66)) $((y + 50)) FFFFFF "$scratch/shot.png" || xvfb_fail "the video window is larger than 64 x 48"
# A top-level video window opened with no place is placed by the window manager (beside
# or over its owner), not pushed into the screen's corner over the main window's menu.
xvfb_window_manager_start
# The manager takes the main window over first; a line typed before that may be lost.
xvfb_wait_managed "$window"
xvfb_say "ignore openvideo \"clip.avi \"w [OVERLAP [Filmas]]"
top=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name "Filmas" | head -n1)
[ -n "$top" ] || xvfb_fail "the top-level video window did not appear"
xvfb_until "$xvfb_wait" xvfb_framed "$top" || xvfb_fail "the window manager did not frame the video window"
read -r wx wy < <(xdotool getwindowgeometry "$top" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
[ "$wx" -gt 100 ] && [ "$wy" -gt 100 ] || xvfb_fail "the video window with no place stands at $wx,$wy, in the screen's corner"
# The video window only shows: with the window manager's frame round it, the keyboard is
# still the command line's, and a line typed at once reaches the program (it saves the
# workspace into a new file of the scratch folder).
xvfb_say "save \"$(printf '%s' "$scratch/typed" | sed 's|/|\\\\|g')"
xvfb_until "$xvfb_wait" test -e "$scratch/typed.lgo" || xvfb_fail "the video window took the keyboard: the line typed after it was lost"
[ "$(xdotool getwindowfocus)" = "$window" ] || xvfb_fail "the video window took the keyboard from the main window"
echo "the video shows in a child window of 64 x 48 at the turtle origin; a top-level one is placed by the window manager and leaves the keyboard to the command line"
