#!/usr/bin/env bash
# The runtime folder is unusable (a link, or a folder another user made): the program
# refuses to start with a box and a line on standard error, and exit code 1, not the
# internal error's 99. Compares what it showed with runtime_folder_of_another_user.out.
set -u
runner=$1
expected=${0%.sh}.out
scratch=$(mktemp -d /tmp/rfXXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/home" "$scratch/elsewhere"
echo 'print "started' > "$scratch/script.lgo"
failures=0
# attempt TEMP-FOLDER: one start without XDG_RUNTIME_DIR, so the folder in TEMP is used.
attempt() {
  env -u XDG_RUNTIME_DIR HOME="$scratch/home" TMPDIR="$1" XDG_CONFIG_HOME= XDG_DATA_HOME= \
    "$runner" "$scratch/script.lgo" > "$scratch/out" 2> "$scratch/err"
  code=$?
  printf -- '--- exit %s\n' "$code" >> "$scratch/out"
  if ! diff -u "$expected" "$scratch/out"; then
    echo "FAIL with $1; standard error:"
    cat "$scratch/err"
    failures=$((failures + 1))
  fi
  grep -q 'Programos nepavyko paleisti' "$scratch/err" || { echo "FAIL: nothing on standard error"; failures=$((failures + 1)); }
}
uid=$(id -u)
mkdir "$scratch/linked"
ln -s "$scratch/elsewhere" "$scratch/linked/tavrino-$uid"
attempt "$scratch/linked"
if [ "$uid" -eq 0 ]; then
  # Only root can give a folder to another user.
  mkdir -m 700 -p "$scratch/taken/tavrino-0"
  chown 65534 "$scratch/taken/tavrino-0"
  attempt "$scratch/taken"
fi
[ "$failures" -eq 0 ]
