#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb), opens a message box with
# Lithuanian text from the command line, and checks on the screen that the box draws the
# text with its Lithuanian letters; then Enter closes the box and the program answers the
# next line.
#   message_box_screenshot.sh TAVRINO SCREEN_CHECK DIALOG_TEXT_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check check fonts -- "$@"
xvfb_program_start "$tavrino" -m
# A line typed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"

# "Ąžuolas ir šilas" and the caption "Žinutė", spelled with the code page's characters so
# that the keyboard types only plain keys.
xvfb_say_in "$window" '(messagebox (se (word char 192 char 254 "uolas) "ir (word char 240 "ilas)) (word char 222 "inut char 235))'
"$check" "Ąžuolas ir šilas" "Azuolas ir silas" "$scratch/shot.png" || xvfb_fail "the message box does not show its Lithuanian text"
# Enter presses OK, once the box has the keyboard; the program is back at its prompt and
# draws the answer of the next line.
box=$(xvfb_wait_dialog_focused)
[ -n "$box" ] || xvfb_fail "the message box did not get the keyboard"
xdotool key Return
xvfb_until "$xvfb_wait" xvfb_ended_window "$box" || xvfb_fail "Enter did not close the message box"
xvfb_say_in "$window" 'messagebox [Baigta]'
"$check" "Baigta" "Baigtas" "$scratch/shot.png" || xvfb_fail "the box did not close, or the next one did not open"
box=$(xvfb_wait_dialog_focused)
[ -n "$box" ] || xvfb_fail "the second message box did not get the keyboard"
xdotool key Return
xvfb_until "$xvfb_wait" xvfb_ended_window "$box" || xvfb_fail "Enter did not close the second message box"
echo "the message box shows its Lithuanian text; Enter closes it"
