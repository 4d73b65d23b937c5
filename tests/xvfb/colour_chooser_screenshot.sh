#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb), opens the colour chooser with
# `show chooser "setpc`, and checks on the screen that its list shows the 16 colours as
# squares; a colour typed into its field shows in its swatch, and Do it closes the chooser.
#   colour_chooser_screenshot.sh TAVRINO SCREEN_CHECK COLOUR_SQUARES_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check check fonts -- "$@"
xvfb_program_start "$tavrino" -m
xvfb_prompt_shown "$screen_check"

xvfb_say_in "$window" 'show chooser "setpc'
# The base colours other than black, white and light grey, which any window shows.
"$check" "$scratch/shot.png" 0000BF 00BF00 BFBF00 BF0000 BF00BF 00BFBF 808080 0000FF 00FF00 FFFF00 FF0000 FF00FF \
  00FFFF || xvfb_fail "the colour chooser does not show its 16 colours"
chooser=$(xvfb_wait_dialog_focused)
[ -n "$chooser" ] || xvfb_fail "the colour chooser did not get the keyboard"
# The field has the focus and its text selected: a typed colour replaces it.
xdotool type --delay 20 '[0 128 255]'
"$check" "$scratch/shot.png" 0080FF || xvfb_fail "the swatch does not show the typed colour"
xdotool key Return
xvfb_until "$xvfb_wait" xvfb_ended_window "$chooser" || xvfb_fail "Do it did not close the colour chooser"
echo "the colour chooser shows its colours and the typed one"
