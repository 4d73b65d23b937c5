#!/usr/bin/env bash
# The image editor's temporary files: `edit` of an image variable past the process's
# file-size limit fails, try after try, and leaves no partial image file in the runtime
# folder; at its start the program removes the temporary files that a process which has
# ended left there, and keeps those of a copy of the program that still runs. Compares
# what the text window showed with image_editor_temporary_files.out.
set -u
runner=$1
here=$(dirname "$0")
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch it
cp "$here/three_phases.lgw" "$work/image/three.lgw"
mkdir -m 700 "$scratch/run/tavrino"
# A process that has ended, and this script, which runs on.
sleep 0 &
ended=$!
wait "$ended"
left=$scratch/run/tavrino/LGW-$ended-ABCDEFGH.TMP
running=$scratch/run/tavrino/LGW-$$-ABCDEFGH.TMP
echo "a crash left this" > "$left"
echo "a copy that runs has this" > "$running"
cat > "$scratch/script.lgo" <<'LOGO'
make "p loadimage "three []
repeat 6 [make "p word :p :p]
edit ":p
edit ":p
print "still.here
LOGO
(
  ulimit -f 4
  HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
    timeout 40 "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
)
code=$?
e2e_check_run "$expected" "$code"
[ ! -e "$left" ] || { echo "the temporary file of an ended process was not removed"; exit 1; }
[ -e "$running" ] || { echo "the temporary file of a running copy was removed"; exit 1; }
rm "$running"
files=$(cd "$scratch/run" && find . -type f ! -name '*.lock')
[ -z "$files" ] || { echo "temporary files were left: $files"; exit 1; }
