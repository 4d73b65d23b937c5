#!/usr/bin/env bash
# The image editor's open dialog on a private X server (Xvfb): F3 shows the images of the
# folder as pictures of their first phases, and Escape closes it again.
#   tavpaint_open_dialog.sh TAVPAINT FILE_CHECK SQUARES_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavpaint check squares fonts -- "$@"


"$check" solid "$scratch/raudonas.lgw" D01070 || xvfb_fail "an image could not be made"
"$check" solid "$scratch/zalias.lgw" 20C040 || xvfb_fail "an image could not be made"
printf 'broken' >"$scratch/sugedes.lgw"
cd "$scratch"
xvfb_program_start "$tavpaint"
xdotool key --window "$window" F3
# The dialog opens in the editor's own folder; a folder typed as the name opens.
[ -n "$(xvfb_wait_focused "Atverti paveiksl")" ] || xvfb_fail "F3 opened no open dialog"
xdotool type --delay 5 "$scratch"
xdotool key Return
"$squares" "$scratch/shot.png" D01070 20C040 ${EXTRA_COLOUR:-} || xvfb_fail "the open dialog does not show the images' pictures"
xdotool key Escape
echo "The open dialog shows each image's first phase"
exit 0
