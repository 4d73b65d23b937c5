#!/usr/bin/env bash
# readfrom and printto against real files made around the runs: FIFOs, a folder, links,
# a name with a NUL, lines ended by a lone CR, a run killed in the middle of printto,
# and writes that fail (a file size limit). Compares what the text window showed with
# readfrom_printto_targets.out (the scratch folder written as @) and checks what became
# of the files.
set -u
runner=$1
expected=${0%.sh}.out
scratch=$(mktemp -d /tmp/rpXXXXXX)
trap '[ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run" "$scratch/home"
w=$scratch/w
mkdir "$w"
typed=$(printf '%s' "$w" | sed 's|/|\\\\\\\\|g')  # as typed in Logo: each / is \\
shown=$(printf '%s' "$w" | sed 's|/|\\\\|g')      # as the program prints it: \
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# run SCRIPT-LINES...: one session; its output is appended to $scratch/out, its exit
# code left in $code.
session() {
  printf '%s\n' "$@" | sed "s|@|$typed|g" > "$scratch/script.lgo"
  HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
    "$runner" "$scratch/script.lgo" 2>> "$scratch/err" | cat >> "$scratch/out"
  code=${PIPESTATUS[0]}
  printf '\n--- exit %s\n' "$code" >> "$scratch/out"
}

printf 'print "one\rprint "two\r' > "$w/cr.txt"
mkfifo "$w/pipe.lgo" "$w/outpipe.lgo"
printf 'secret\r\n' > "$w/plain"
mkdir "$w/folder.d"
ln -s "$w/nowhere.lgo" "$w/dangling.lgo"

# Lines ended by a lone CR; names that are no regular file; what printto wrote kept at
# the end of the input.
session 'readfrom "@\\cr.txt' 'show readlist' 'show readlist' 'print eof?' 'readfrom []' \
  'readfrom "@\\pipe' 'readfrom word "@\\plain char 0' 'printto word "@\\plain char 0' \
  'printto "@\\outpipe' 'printto "@\\folder.d' 'printto "@\\dangling' \
  'printto "@\\kept.txt' 'print "kept'
[ "$(cat "$w/kept.txt" 2>/dev/null)" = $'kept\r' ] || fail "what printto wrote was not kept at the end"
[ -p "$w/outpipe.lgo" ] || fail "the FIFO was replaced"
[ -L "$w/dangling.lgo" ] || fail "the dangling link was replaced"
[ -z "$(ls -A "$w/folder.d")" ] || fail "something was written into the folder"

# A run killed while printto is open leaves its unfinished file; the next start removes it.
printf '%s\n' "printto \"$typed\\\\\\\\victim.txt" 'print "partial' 'wait 65535' > "$scratch/killed.lgo"
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  "$runner" "$scratch/killed.lgo" > /dev/null 2>&1 &
victim=$!
# Killed once the unfinished file is there and its note in the runtime folder names it
# (the note is written just after the file is made), or once the run has waited 40 s for
# them: a loaded machine may take seconds to start it.
deadline=$((SECONDS + 40))
until compgen -G "$w/.victim.txt.*.new" > /dev/null && grep -rqs 'victim\.txt\..*\.new' "$scratch/run"; do
  [ "$SECONDS" -lt "$deadline" ] || break
  sleep 0.05
done
kill -9 "$victim"
wait "$victim" 2> /dev/null
compgen -G "$w/.victim.txt.*.new" > /dev/null || fail "the killed run left no unfinished file to clean"
session 'print "fresh'
compgen -G "$w/.victim.txt.*.new" > /dev/null && fail "the unfinished file of the killed run stayed"
[ -e "$w/victim.txt" ] && fail "the killed run's file appeared"

# Writes that fail: bye says so and the program goes on; at the end of the input the
# loss is reported and the exit code tells.
big='repeat 300 [print "abcdefghijklmnopqrstuvwxyz]'
limited() { (ulimit -f 4; session "$@"); }
limited 'printto "@\\big.txt' "$big" 'bye' 'print "still.here'
limited 'printto "@\\big.txt' "$big"
[ -e "$w/big.txt" ] && fail "a failed write left a file"

# The NUL of a name is shown as "#" here, to keep the comparison to text.
sed -e "s|$typed|@|g" -e "s|$shown|@|g" "$scratch/out" | tr '\000' '#' > "$scratch/shown"
if ! diff -u "$expected" "$scratch/shown"; then
  fail "output differs; standard error:"
  cat "$scratch/err"
fi
[ "$failures" -eq 0 ]
