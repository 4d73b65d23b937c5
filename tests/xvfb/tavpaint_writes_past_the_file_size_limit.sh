#!/usr/bin/env bash
# The image editor started on its own under a file-size limit of nothing (ulimit -f 0,
# which binds root too), on a private X server, with an image, a BMP picture and an icon
# file in turn: saving (Shift+F2) fails and says so in a message, and the editor goes on:
# the file on the disc stays as it was and no new file of the save is left beside it.
# The changed image stays changed (closing asks about it); No lets the editor end, its
# settings, written at the end, fail the same way and a message says so, and it still
# ends normally, leaving the settings file as it was. (Under a window manager, which gives the keyboard back to
# the editor when its message closes.)
#   tavpaint_writes_past_the_file_size_limit.sh TAVPAINT FILE_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavpaint check fonts -- "$@"
xvfb_window_manager_start


"$check" make "$scratch/shape.lgw" || xvfb_fail "the image could not be made"
# A BMP picture of 1 x 1 pixels at 24 bits, and an icon file of one 32 x 32 icon at 4 bits.
{
  printf 'BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0'
  head -c 24 /dev/zero
  printf '\xff\0\0\0'
} >"$scratch/picture.bmp"
{
  printf '\0\0\x01\0\x01\0\x20\x20\x10\0\0\0\0\0\xe8\x02\0\0\x16\0\0\0'
  printf '\x28\0\0\0\x20\0\0\0\x40\0\0\0\x01\0\x04\0'
  head -c $((24 + 64 + 512 + 128)) /dev/zero
} >"$scratch/picture.ico"
settings=$HOME/.config/tavrino
mkdir -p "$settings"
# Grid=1 is its default: a settings file written at the end would leave it out.
printf '[Settings]\r\nSaveSettings=1\r\nGridSize=12\r\nGrid=1\r\n' >"$settings/TAVPAINT.ini"
cp "$settings/TAVPAINT.ini" "$scratch/original.ini"
# The editor under the limit: a program of its name that sets the limit and becomes it.
mkdir "$scratch/limited"
printf '#!/bin/sh\nulimit -f 0\nexec "%s" "$@"\n' "$tavpaint" >"$scratch/limited/tavpaint"
chmod +x "$scratch/limited/tavpaint"
cd "$scratch"
# A window of the editor's other than its main window: a message or a question.
other_window() {
  other=$(xdotool search --onlyvisible --pid "$xvfb_program_pid" 2>/dev/null | grep -vx "$window" | head -n1)
  [ -n "$other" ]
}
no_other_window() { ! other_window; }
# Starts the editor under the limit on FILE (and ARGS), changes nothing but what KEYS
# change, and saves: the message, the editor still there, the file as it was, nothing
# left of the save; the message closed.
failed_save() {
  local file=$1 keys=$2
  shift 2
  cp "$file" "$scratch/before"
  xvfb_program_start "$scratch/limited/tavpaint" "$file" "$@"
  xvfb_wait_managed "$window"
  [ -z "$keys" ] || xdotool key $keys
  xdotool key shift+F2
  xvfb_until "$xvfb_wait" other_window || xvfb_fail "no message said that saving $file failed"
  kill -0 "$xvfb_program_pid" 2>/dev/null || xvfb_fail "the editor ended at the failed save of $file"
  cmp -s "$file" "$scratch/before" || xvfb_fail "$file was changed"
  left=$(cd "$scratch" && find . -name '*.new')
  [ -z "$left" ] || xvfb_fail "the save of $file left its new file: $left"
  xvfb_wait_managed "$other"
  xdotool key Return
  xvfb_until "$xvfb_wait" no_other_window || xvfb_fail "the message did not close"
  xvfb_wait_managed "$window"
}
# The editor at its end: the settings cannot be written either, and a message says so
# before the editor ends. A window that stood before (a question) is not that message.
ends_after_the_settings_message() {
  local before=$1
  settings_message() { other_window && [ "$other" != "$before" ]; }
  xvfb_until "$xvfb_wait" settings_message || xvfb_fail "no message said that the settings could not be written"
  xvfb_wait_managed "$other"
  xdotool key Return
  xvfb_program_ends || xvfb_fail "the editor did not end after the settings' message"
}
for file in picture.bmp picture.ico; do
  failed_save "$file" ""
  xdotool key alt+x
  ends_after_the_settings_message ""
done
# A new phase changes the image.
failed_save shape.lgw Insert 2
xdotool key alt+x
xvfb_until "$xvfb_wait" other_window || xvfb_fail "closing did not ask about the changed image: the save dropped the change"
xvfb_wait_managed "$other"
question=$other
xdotool key alt+n
ends_after_the_settings_message "$question"
cmp -s "$settings/TAVPAINT.ini" "$scratch/original.ini" || xvfb_fail "the settings file was changed"
left=$(cd "$settings" && find . -name '*.new')
[ -z "$left" ] || xvfb_fail "the settings' save left its new file: $left"
echo "Under the file-size limit the editor said each save failed, kept its image and ended normally"
exit 0
