#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb), opens a message box with
# Lithuanian text from the command line, and checks on the screen that the box draws the
# text with its Lithuanian letters; then Enter closes the box and the program answers the
# next line.
#   message_box_screenshot.sh TAVRINO DIALOG_TEXT_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino check fonts -- "$@"
xvfb_program_start "$tavrino" -m

# "Ąžuolas ir šilas" and the caption "Žinutė", spelled with the code page's characters so
# that the keyboard types only plain keys.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool type --delay 10 '(messagebox (se (word char 192 char 254 "uolas) "ir (word char 240 "ilas)) (word char 222 "inut char 235))'
xdotool key Return
"$check" "Ąžuolas ir šilas" "Azuolas ir silas" "$scratch/shot.png" || xvfb_fail "the message box does not show its Lithuanian text"
# Enter presses OK; the program is back at its prompt and draws the answer of the next line.
xdotool key Return
xdotool type --delay 10 'messagebox [Baigta]'
xdotool key Return
"$check" "Baigta" "Baigtas" "$scratch/shot.png" || xvfb_fail "the box did not close, or the next one did not open"
xdotool key Return
echo "the message box shows its Lithuanian text; Enter closes it"
