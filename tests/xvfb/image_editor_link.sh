#!/usr/bin/env bash
# Both programs on a private X server (Xvfb): the main program edits an image variable
# (`edit ":pic`) in the image editor, which it starts linked; past the phase list that
# a three-phase image opens with (OK), the user adds
# a phase (Insert) and saves and returns (F12); the editor ends, and the variable holds
# the image with the new phase. The handed file is gone afterwards. A pixel drawn with the
# pen in a white image comes back the same way. Then a double click on
# the shape in the turtle-making chooser (the paper's popup menu) edits the shape in the
# image editor: the empty shape comes back with its new phase, and the chooser makes the
# turtle. Last, the button editor's "edit the picture" gives a button a picture of three
# phases, drawn there.
#   image_editor_link.sh TAVRINO FILE_CHECK SCREEN_CHECK FONTS_CONF
# The image editor is looked for beside the main program.
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino check screen_check fonts -- "$@"


"$check" make "$scratch/shape.lgw" || xvfb_fail "the image could not be made"
xvfb_program_start "$tavrino" -m
program=$xvfb_program_pid
# The prompt comes up (the menus and the speed bar show the idle look); a line typed
# before it is lost.
xvfb_prompt_shown "$screen_check"
# The main program has read an edited image back when it has deleted the handed file.
no_handed_file() {
  [ -z "$(find "$scratch/run" -name 'LGW*')" ]
}
logo_name=$(printf '%s' "$scratch/shape.lgw" | sed 's|/|\\\\|g')
xvfb_say_in "$window" "make \"pic loadimage \"$logo_name []"
xvfb_say_in "$window" 'if not equal? count :pic 3 [(bye "false)]'
xvfb_say_in "$window" 'edit ":pic'
xvfb_child_started "$program" || xvfb_fail "the image editor was not started"
# The image has three phases: the editor starts with its phase list.
editor=$(xvfb_paint_past_phase_list "$paint")
[ -n "$editor" ] || xvfb_fail "the image editor's window did not appear"
case $(xdotool getwindowname "$editor") in
  *pic*) ;;
  *) xvfb_fail "the image editor's caption does not name the variable" ;;
esac
handed=$(find "$scratch/run" -name 'LGW*' | head -n1)
[ -n "$handed" ] || xvfb_fail "no handed file in the private folder"
# Keys typed into the image editor's window, once it has the keyboard.
type_in_editor() {
  xvfb_until "$xvfb_wait" xvfb_take_keyboard "$editor" || xvfb_fail "the image editor's window did not get the keyboard"
  xdotool key "$@" 2>/dev/null
}
type_in_editor Insert
# The window goes with the key: the key-up may find it gone.
type_in_editor F12
xvfb_until "$xvfb_wait" xvfb_ended "$paint" || xvfb_fail "F12 did not end the image editor"
# The main program reads the file back and deletes it.
xvfb_until "$xvfb_wait" test ! -e "$handed" || { find "$scratch/run" -ls; echo "$handed"; xvfb_fail "the handed file was left behind"; }
xvfb_say_in "$window" 'make "edited count :pic'

# F12 in the image editor's window, and the editor ends.
return_from_paint() {
  type_in_editor F12
  xvfb_until "$xvfb_wait" xvfb_ended "$paint" || xvfb_fail "F12 did not end the image editor started by $1"
}

# A pixel drawn with the pen: a click on cell (3, 4) of a white image's zoomed view. The
# variable holds the black pixel afterwards (saved by the main program, read back here).
"$check" white "$scratch/white.lgw" || xvfb_fail "the white image could not be made"
white_name=$(printf '%s' "$scratch/white.lgw" | sed 's|/|\\\\|g')
dot_name=$(printf '%s' "$scratch/dot.lgw" | sed 's|/|\\\\|g')
xvfb_say_in "$window" "make \"dot loadimage \"$white_name []"
xvfb_say_in "$window" 'edit ":dot'
xvfb_child_started "$program" "$paint" || xvfb_fail "the image editor was not started for the white image"
editor=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --pid "$paint" | head -n1)
[ -n "$editor" ] || xvfb_fail "the image editor's window did not appear for the white image"
[ -n "$(xvfb_wait_focused ' - dot$')" ] || xvfb_fail "the image editor for the white image did not get the keyboard"
# The client area lies under the menu bar, at the window's bottom; the zoomed view at
# (6, 34) of it, cells of 8 pixels.
eval "$(xdotool getwindowgeometry --shell "$editor")"
top=$((HEIGHT - 434))
xdotool mousemove --window "$editor" $((6 + 3 * 8 + 4)) $((top + 34 + 4 * 8 + 4)) click 1
return_from_paint "the white image"
xvfb_until "$xvfb_wait" no_handed_file || xvfb_fail "the white image was not read back"
xvfb_say_in "$window" "saveimage \"$dot_name :dot"
xvfb_until "$xvfb_wait" test -s "$scratch/dot.lgw" || xvfb_fail "saveimage wrote no file"
"$check" line "$scratch/dot.lgw" 3 3 4 || xvfb_fail "the variable does not hold the pixel drawn in the image editor"

# The image editor that the chooser's preview starts (a new one each time).
edit_in_paint() {
  xvfb_child_started "$program" "$1" || xvfb_fail "$2 did not start the image editor"
  editor=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --pid "$paint" | head -n1)
  [ -n "$editor" ] || xvfb_fail "the image editor's window did not appear for $2"
  for _ in $(seq "$3"); do type_in_editor Insert; done
  return_from_paint "$2"
  xvfb_until "$xvfb_wait" no_handed_file || xvfb_fail "the image edited for $2 was not read back"
}

xdotool mousemove 500 300 click 3
# The popup menu is a shown window of the program's own besides the main window (the
# only one shown before).
popup_shown() {
  [ -n "$(xdotool search --onlyvisible --class '^tavrino$' 2>/dev/null | grep -vx "$window")" ]
}
xvfb_until "$xvfb_wait" popup_shown || xvfb_fail "a right click on the paper did not open its popup menu"
xdotool key Down Return
[ -n "$(xvfb_wait_focused '^Naujas v')" ] || xvfb_fail "the popup menu did not open the turtle-making chooser"
xdotool type --delay 5 zz
# The preview of the chooser that opens in the middle of the screen.
xdotool mousemove 488 427 click --repeat 2 --delay 80 1
edit_in_paint "$paint" "a double click on the chooser's shape" 1
xdotool key Return
xvfb_until "$xvfb_wait" xvfb_no_window '^Naujas v' || xvfb_fail "Enter did not close the turtle-making chooser"
xvfb_say_in "$window" 'make "shaped count :intern.shape'

# A right click on the button opens its editor; "More", the picture, "Edit the picture".
xvfb_say_in "$window" 'setbuttons [[Baigti [bye]]] showbuttons'
buttons=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name '^Mygtukai$' | head -n1)
[ -n "$buttons" ] || xvfb_fail "the buttons window did not appear"
xvfb_until "$xvfb_wait" xvfb_window_covers "$buttons" 959 111 || xvfb_fail "the buttons window is not at the screen's right edge"
xdotool mousemove 959 111 click 3
button_editor=$(xvfb_wait_focused '^Mygtukas 1$')
[ -n "$button_editor" ] || xvfb_fail "a right click on the button did not open its editor"
height_of() {
  xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^HEIGHT=//p'
}
short=$(height_of "$button_editor")
taller() { [ "$(height_of "$button_editor")" -gt "$short" ]; }
xdotool mousemove 620 357 click 1
xvfb_until "$xvfb_wait" taller || xvfb_fail "More did not show the whole button editor"
xdotool mousemove 451 396 click 1
# The click on the picture enables "Edit the picture" through the dialog's own messages,
# which nothing outside the program sees: a click that came before them would be lost.
# Its caption drawn in black, no longer greyed, shows the button enabled.
"$screen_check" ink 596 458 48 12 "$scratch/shot.png" || xvfb_fail "the picture did not enable \"Edit the picture\""
xdotool mousemove 620 464 click 1
edit_in_paint "$paint" "the button editor's edit the picture" 2
# OK.
xdotool mousemove 620 289 click 1
xvfb_until "$xvfb_wait" xvfb_no_window '^Mygtukas 1$' || xvfb_fail "OK did not close the button's editor"
xvfb_say_in "$window" 'if and and equal? :edited 4 equal? :shaped 2 and equal? count :intern.shape 3 member? "zz who [(bye "false)]'
xvfb_program_ends || xvfb_fail "the variable, the chooser's shape or the button's picture does not hold the edited image"
echo "Image variables (a phase added, a pixel drawn), a new turtle's shape and a button's picture were edited in the image editor and hold the saved images"
exit 0
