#!/usr/bin/env bash
# Both programs under a window manager on a private X server (Xvfb): while the image
# editor holds a changed image of a variable, the user closes the memory window; the main
# program asks the editor to close, the editor asks whether to keep the change, and Yes
# brings the changed image back into the variable before the memory window closes.
#   image_editor_close_question.sh TAVRINO SCREEN_CHECK FILE_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check check fonts -- "$@"
xvfb_window_manager_start


"$check" make "$scratch/shape.lgw" || xvfb_fail "the image could not be made"
xvfb_program_start "$tavrino" -m
program=$xvfb_program_pid
xvfb_prompt_shown "$screen_check"
logo_name=$(printf '%s' "$scratch/shape.lgw" | sed 's|/|\\\\|g')
xvfb_say_in "$window" "make \"pic loadimage \"$logo_name []"
# F4 opens the memory window.
xdotool key F4
memory=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --name '^Atmintis$' | head -n1)
[ -n "$memory" ] || xvfb_fail "the memory window did not open"
xvfb_say_in "$window" 'edit ":pic'
xvfb_child_started "$program" || xvfb_fail "the image editor was not started"
# The image has three phases: the editor starts with its phase list.
editor=$(xvfb_paint_past_phase_list "$paint")
[ -n "$editor" ] || xvfb_fail "the image editor's window did not appear"
xvfb_wait_managed "$editor"
xdotool key Insert
# The new phase changes nothing the window system shows (the editor's caption stays), and
# the main program's request to close comes to the editor by another road than the keys.
# The phase list (F4), which the editor opens only once it has taken the keys before it,
# tells that the phase was added; Escape closes it again.
xdotool key F4
xvfb_until "$xvfb_wait" xvfb_other_window_of "$paint" "$editor" || xvfb_fail "F4 showed no phase list in the image editor"
list=$xvfb_other_window
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$list" || xvfb_fail "the phase list did not get the keyboard"
xdotool key Escape
xvfb_until "$xvfb_wait" xvfb_ended_window "$list" || xvfb_fail "Escape did not close the phase list"
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$memory" || xvfb_fail "the memory window did not get the keyboard"
xdotool key alt+F4
# The editor's question, in a window of its own.
xvfb_until "$xvfb_wait" xvfb_other_window_of "$paint" "$editor" || xvfb_fail "the image editor did not ask about its changed image"
question=$xvfb_other_window
kill -0 "$program" 2>/dev/null || xvfb_fail "the main program did not wait for the answer"
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$question" || xvfb_fail "the image editor's question did not get the keyboard"
# Yes is the question's first button.
xdotool key Return
xvfb_until "$xvfb_wait" xvfb_ended "$paint" || xvfb_fail "Yes did not end the image editor"
memory_gone() {
  [ -z "$(xdotool search --onlyvisible --name '^Atmintis$' 2>/dev/null)" ]
}
xvfb_until "$xvfb_wait" memory_gone || xvfb_fail "the memory window did not close after the answer"
xvfb_say_in "$window" 'if equal? count :pic 4 [(bye "false)]'
xvfb_program_ends || xvfb_fail "the variable does not hold the image kept at the question"
echo "Closing the memory window asked in the image editor, and Yes kept the change"
exit 0
