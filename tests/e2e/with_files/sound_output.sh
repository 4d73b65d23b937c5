#!/usr/bin/env bash
# What the sound primitives make heard, rendered by the file output (TAVRINO_AUDIO=file)
# and measured: `play "C` after the start is 500 ms of 523 Hz through the speaker's tones
# when there is no SoundFont, and `sound [440 1000]` one second of 440 Hz; with the
# SoundFont a note after I0 goes to the synthesiser, whose sound lies between its note-on
# and note-off. Wave files play in order, the last one left playing; their errors, the
# errors of bad inputs and music strings, and error 261 with no sound server are shown in
# the text window (sound_output.out).
set -u
runner=$1
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch so
mkdir -p "$scratch/.config/tavrino"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
sox -n -r 22050 -c 1 -b 8 "$work/wave/beep.wav" synth 0.3 sine 1000
echo 'no wave at all' > "$work/wave/broken.wav"

# run NAME SCRIPT [ENV...]: runs the script with the output to $scratch/NAME.wav, its
# text window into $scratch/out (appended) and its events into $scratch/NAME.log.
run() {
  local name=$1 script=$2
  shift 2
  printf '%s\n' "$script" > "$scratch/$name.lgo"
  env HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
    TAVRINO_AUDIO=file:$scratch/$name.wav "$@" \
    timeout 120 "$runner" "$scratch/$name.lgo" "-i$work/" >> "$scratch/out" 2> "$scratch/$name.err"
  [ $? -eq 0 ] || fail "$name: exit code"
  grep '^audio:' "$scratch/$name.err" | sed 's/^audio: *//' > "$scratch/$name.log"
}
# sign_changes FILE START SECONDS: sign changes of the left channel in that stretch.
sign_changes() {
  sox "$1" -t s16 -c 1 - remix 1 trim "$2" "$3" | od -An -v -td2 -w2 |
    awk 'BEGIN { prev = 0; n = 0 } { v = $1 + 0; if (v != 0) { if (prev != 0 && (v > 0) != (prev > 0)) n++; prev = v } } END { print n }'
}
# rms FILE START SECONDS
rms() { sox "$1" -n remix 1 trim "$2" "$3" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
# event_ms LOG PATTERN: the time of the first event that matches, in seconds.
event_s() { awk -v p="$2" '$0 ~ p { printf "%.3f\n", $1 / 1000; exit }' "$1"; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b <= d && b - a <= d) }'; }

# No SoundFont: the setting names one that is not there, so I0 is ignored.
printf '[tavrino]\nSoundFont=/nonexistent/none.sf2\n' > "$scratch/.config/tavrino/WIN.INI"
# One line: the sounds follow each other with no typing between them.
run tones $'play "C sound [440 1000] play [I0 C] print "tones'
head -3 "$scratch/tones.log" | cut -d' ' -f3- > "$scratch/tones.events"
printf 'tone 523 Hz for 498 ms\ntone 440 Hz for 1000 ms\ntone 523 Hz for 498 ms\n' |
  diff -u - "$scratch/tones.events" || fail "tones: events"
grep -q midi "$scratch/tones.log" && fail "tones: MIDI without a SoundFont"
c=$(event_s "$scratch/tones.log" "tone 523")
n=$(sign_changes "$scratch/tones.wav" "$c" 0.49)
near "$n" 513 8 || fail "play \"C: $n sign changes in 0.49 s, not 523 Hz"
a=$(event_s "$scratch/tones.log" "tone 440")
near "$a" "$(awk -v c="$c" 'BEGIN { print c + 0.499 }')" 0.002 || fail "the tone of sound does not follow at once ($a)"
n=$(sign_changes "$scratch/tones.wav" "$a" 1.0)
near "$n" 880 6 || fail "sound [440 1000]: $n sign changes in 1 s, not 440 Hz"
# The note of the next play follows it after one second.
c=$(awk '/tone 523/ { n++; if (n == 2) { printf "%.3f\n", $1 / 1000; exit } }' "$scratch/tones.log")
near "$c" "$(awk -v a="$a" 'BEGIN { print a + 1.0 }')" 0.002 || fail "sound [440 1000] is not one second long ($c)"

# With the SoundFont that comes with the program's packages.
rm "$scratch/.config/tavrino/WIN.INI"
run midi $'play [I0 C]\nprint "midi'
grep -q '^.* midi C0 0 0$' "$scratch/midi.log" || fail "midi: no program change"
on=$(event_s "$scratch/midi.log" "midi 90 72 127")
off=$(event_s "$scratch/midi.log" "midi 80 72 127")
if [ -z "$on" ] || [ -z "$off" ]; then
  fail "midi: no note-on and note-off of key 72"
else
  near "$(awk -v a="$on" -v b="$off" 'BEGIN { print b - a }')" 0.5 0.002 || fail "midi: the note is not 500 ms"
  loud=$(rms "$scratch/midi.wav" "$(awk -v a="$on" 'BEGIN { print a + 0.05 }')" 0.4)
  awk -v r="$loud" 'BEGIN { exit !(r > 0.01) }' || fail "midi: no sound between note-on and note-off ($loud)"
  before=$(rms "$scratch/midi.wav" 0 "$on")
  near "${before:-0}" 0 0.001 || fail "midi: sound before the note-on ($before)"
fi

# Wave files, and the errors.
run waves $'playwave [beep beep]\nprint "waves\nplaywave "nothing\nplaywave "broken\nsound 440\nsound [440 0]\nplay "3C\nplay "O7\nplay [C [D]]\nwait 0\nplaywave []\nprint "end'
grep -c '^.* start beep.wav$' "$scratch/waves.log" | grep -qx 2 || fail "waves: beep.wav not started twice"
first_end=$(event_s "$scratch/waves.log" "end beep.wav")
second=$(awk '/start beep.wav/ { n++; if (n == 2) { printf "%.3f\n", $1 / 1000; exit } }' "$scratch/waves.log")
# The program starts the second when it learns that the first has ended: it follows the
# first without overlapping it, after as long as the program takes to answer, which a
# loaded machine makes longer than a user's machine does.
awk -v s="${second:-0}" -v e="${first_end:-9}" 'BEGIN { exit !(s >= e - 0.002 && s - e < 1) }' ||
  fail "waves: the second beep does not follow the first ($first_end, $second)"

# STOP ends a tone at once; the main window does not close while a tone is timed.
run stops $'sound [440 5000]\n<F12>\nprint "stopped\nsound [440 400]\n<Menu 24340>\nprint "open'
# The stream begins with the first tone: from its second second on, all is quiet.
late=$(rms "$scratch/stops.wav" 1 1)
near "${late:-1}" 0 0.001 || fail "stops: the tone went on after STOP ($late)"
grep -q 'tone 440 Hz for 400 ms' "$scratch/stops.log" || fail "stops: the tone after STOP is missing"

# No sound server: error 261.
run silent $'sound [440 100]\nplay "C\nprint "silent' TAVRINO_AUDIO= PULSE_SERVER=unix:$scratch/no-server

sed -i "s|${scratch##*/}|soXXXXXX|g" "$scratch/out"
if ! diff -u "$expected" "$scratch/out"; then
  fail "output differs; standard error:"
  cat "$scratch"/*.err
fi
[ "$failures" -eq 0 ]
