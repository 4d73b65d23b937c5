#!/usr/bin/env bash
# Wave and MIDI files through media commands in the real program, with the audio
# stream's null output (TAVRINO_AUDIO=null): a wave file of half a second (made here
# with ffmpeg) and a MIDI file of one note (written here) open by their extensions,
# answer their lengths, play to their ends with a list run then, play a part of
# themselves while the program waits, and close. A MIDI file far longer than 32 bits of
# milliseconds answers its whole length, and a file named with backslashes is named back
# with them. A file that is no sound gives the device error. Compares what the text window showed with media_sounds.out.
# Skipped (77) without ffmpeg (tools/packages.txt lists it).
set -u
runner=$1
expected=${0%.sh}.out
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed (tools/packages.txt lists it)"; exit 77; }
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch ms
ffmpeg -hide_banner -loglevel error -f lavfi -i sine=f=440:d=0.5 -ar 22050 "$work/project/beep.wav" ||
  { echo "ffmpeg could not make the wave file"; exit 1; }
# One format-0 track at 96 ticks a beat and 120 beats a minute: middle C for one beat.
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x0c\x00\x90\x3c\x40\x60\x80\x3c\x40\x00\xff\x2f\x00' \
  > "$work/project/note.mid"
# At one tick a quarter and the slowest tempo, one note after the longest delta time:
# 268435455 ticks of 16.777215 s, far more milliseconds than 32 bits hold.
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x01MTrk\x00\x00\x00\x12\x00\xff\x51\x03\xff\xff\xff\xff\xff\xff\x7f\x90\x3c\x40\x00\xff\x2f\x00' \
  > "$work/project/long.mid"
echo "no sound here" > "$work/project/noise.wav"
cat > "$scratch/script.lgo" <<'LOGO'
print mci [open beep.wav alias beep]
print mci [capability beep device type]
print mci [status beep length]
make "over "false
(mci [play beep] [make "over "true print "beep.done])
print mci [status beep mode]
waituntil [:over]
mci [play beep from 100 to 200 wait]
print (abs (mci [status beep position]) - 200) < 50
mci [close beep]
print mci [open note.mid alias note]
print mci [capability note device type]
print mci [status note length]
mci [play note wait]
print mci [status note mode]
print mci [open .\\long.mid alias long]
print mci [status long length]
print mci [info long file]
mci [close all]
mci [open noise.wav alias noise]
LOGO
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= TAVRINO_AUDIO=null \
  timeout 120 "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
e2e_check_run "$expected" "$code"
