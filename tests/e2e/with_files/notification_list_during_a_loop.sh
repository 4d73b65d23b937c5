#!/usr/bin/env bash
# A notification's list that runs while a loop goes round: a MIDI file of one note
# (written here) plays with a list to run at its end, while `waituntil` and then `while`
# go round; the list allocates as it runs, and each loop goes on with its own frame (with
# a collection at every allocation, a frame read before the list ran would be a stale
# cell). Compares what the text window showed with notification_list_during_a_loop.out.
set -u
runner=$1
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch nl
# One format-0 track at 96 ticks a beat and 120 beats a minute: middle C for one beat.
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x0c\x00\x90\x3c\x40\x60\x80\x3c\x40\x00\xff\x2f\x00' \
  > "$work/project/note.mid"
cat > "$scratch/script.lgo" <<'LOGO'
print mci [open note.mid alias note]
make "over "false
(mci [play note] [make "over "true make "l [a b c] print se "note.done :l])
waituntil [:over]
print "after.waituntil
make "over "false
(mci [play note from 0] [make "over "true make "l [d e f] print se "note.done :l])
while [not :over] [make "x 1]
print "after.while
mci [close all]
LOGO
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= TAVRINO_AUDIO=null \
  timeout 120 "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
e2e_check_run "$expected" "$code"
