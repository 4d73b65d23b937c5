#!/usr/bin/env bash
# The file choosers write a file from another folder (whose name begins with a backslash,
# the drive being gone) so that the instruction they make runs: `playwave` on a wave file
# (written here) and `loadscreen` on a picture saved there first, each chosen by its name
# typed into the chooser and run with `run`; `show` shows the instruction as read. The
# scratch folder's name stands as SCRATCH in what the text window showed, which is
# compared with file_choosers_from_another_folder.out.
set -u
runner=$1
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch fc
mkdir "$scratch/kitur"
# A wave file of a tenth of a second: 8-bit mono at 8000 Hz, all silence.
{
  printf 'RIFF\x44\x03\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00'
  printf 'data\x20\x03\x00\x00'
  head -c 800 /dev/zero | tr '\0' '\200'
} > "$scratch/kitur/skambutis.wav"
dos=${scratch//\//\\}
cat > "$scratch/script.lgo" <<LOGO
run chooser "playwave
$dos\\kitur\\skambutis.wav
show chooser "playwave
$dos\\kitur\\skambutis.wav
savescreen "${dos//\\/\\\\}\\\\kitur\\\\jura
cs
run chooser "loadscreen
$dos\\kitur\\jura.bmp
show chooser "loadscreen
$dos\\kitur\\jura.bmp
print "baigta
LOGO
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= TAVRINO_AUDIO=null \
  timeout 40 "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/raw" 2> "$scratch/err"
code=$?
# The scratch folder as the program shows it (doubled in a Logo word, in its own form, in
# host form; the choosers write it in lower case).
SCRATCH=$scratch DOS=$dos perl -pe 'my $d = $ENV{DOS}; $d =~ s/\\/\\\\/g;
  s/\Q$d\E/SCRATCH/gi; s/\Q$ENV{DOS}\E/SCRATCH/gi; s/\Q$ENV{SCRATCH}\E/SCRATCH/gi' "$scratch/raw" > "$scratch/out"
e2e_check_run "$expected" "$code"
