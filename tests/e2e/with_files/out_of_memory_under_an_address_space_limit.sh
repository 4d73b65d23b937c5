#!/usr/bin/env bash
# Out of memory under an address-space limit (ulimit -v), at limits from the least the
# program starts with up by steps: a program that fills the heap gets the out-of-memory
# error where it is caught, the session goes on and its memory can be freed; a limit too
# tight to go on (or to start) ends the program with its message and exit code 99, never
# an abort or a crash.
# A print without memory for its page fails as a print out of memory and the session goes
# on. A project file larger than the memory left is refused with error 26. The least limit
# is found first (in 4 MB steps); a build whose start needs far more address space (the
# sanitizers') has nothing to test here.
# Below the least, the libraries' own start-up may fail before the runner's `main` (a
# library that cannot be mapped, a static set-up that throws); no code of the program has
# run then. The runner marks on descriptor 3 that its `main` was entered, as the first
# thing it does: a death without the mark is passed over, wherever the steps land, and
# any death with it fails the test.
set -u
runner=$1
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch om
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
printf 'print 1 + 1\n' > "$scratch/least.lgo"
cat > "$scratch/full.lgo" <<'LOGO'
make "w "x repeat 11 [make "w word :w :w]
make "l [] catch "error [repeat 100000000 [make "l fput (word repcount :w) :l]] print first error
print "still.here
make "l []
print "freed
print 1 + 1
LOGO
# run LIMIT SCRIPT: one session under the limit (kB); its exit code in $code, and in
# $entered whether the runner's `main` was entered.
run() {
  (
    ulimit -v "$1"
    HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= RUN_LOGO_ENTERED_FD=3 \
      "$runner" "$2" "-i$work/" > "$scratch/out" 2> "$scratch/err" 3> "$scratch/entered"
  )
  code=$?
  entered=false
  if grep -qx entered "$scratch/entered"; then entered=true; fi
}
# Whether the last run died before the runner's `main` was entered.
died_before_main() {
  [ "$code" -gt 128 ] && ! $entered
}
# (Once the program runs, a start without room ends with its message, never a signal.)
least=0
for ((limit = 65536; limit <= 1048576; limit += 4096)); do
  run "$limit" "$scratch/least.lgo" 2> /dev/null
  if died_before_main; then continue; fi
  if [ "$code" -gt 128 ]; then fail "at $limit kB, before the least: ended by signal $((code - 128)) after main was entered"; fi
  if [ "$code" -eq 0 ] && grep -q '^2$' "$scratch/out"; then
    least=$limit
    break
  fi
done
if [ "$least" -eq 0 ]; then
  echo "the program does not start under 1 GB of address space: nothing to test"
  exit 0
fi
# A run that gets as far as the program marks it; without the mark no death could count.
$entered || fail "the runner did not mark that its main was entered"
recovered=0
for ((limit = least; limit <= least + 65536; limit += 2048)); do
  run "$limit" "$scratch/full.lgo"
  if died_before_main; then continue; fi
  if grep -q "terminate called\|bad_alloc" "$scratch/err"; then fail "at $limit kB: $(grep -m1 'terminate\|bad_alloc' "$scratch/err")"; fi
  case $code in
    0)
      grep -q '^9$' "$scratch/out" || fail "at $limit kB: no out-of-memory error"
      grep -q '^still.here$' "$scratch/out" || fail "at $limit kB: the session did not go on"
      if grep -q '^freed$' "$scratch/out" && grep -q '^2$' "$scratch/out"; then recovered=$((recovered + 1)); fi
      ;;
    99)
      [ -s "$scratch/err" ] || fail "at $limit kB: exit 99 without its message"
      ;;
    *)
      fail "at $limit kB: exit code $code"
      tail -3 "$scratch/err"
      ;;
  esac
done
[ "$recovered" -gt 0 ] || fail "no session freed its memory and went on"
# A print whose page or PDF stream cannot have its memory fails as a print out of memory,
# said and with no file left behind, and the session goes on; with room it writes the file.
printf '%s\n' 'fd 50' 'printgraphics []' 'drawing.pdf' 'print "still.here' > "$scratch/print.lgo"
printed=0
for ((limit = least; limit <= least + 98304; limit += 8192)); do
  rm -f "$work/project/"drawing.pdf*
  run "$limit" "$scratch/print.lgo"
  if died_before_main; then continue; fi
  if [ "$code" -ne 0 ] || ! grep -q '^still.here$' "$scratch/out"; then
    fail "printing at $limit kB: exit code $code, $(tail -c 200 "$scratch/err")"
  elif [ -s "$work/project/drawing.pdf" ]; then
    printed=$((printed + 1))
  elif ! grep -q 'trūksta atminties' "$scratch/out"; then
    fail "printing at $limit kB: no file and no out-of-memory message"
  fi
  if compgen -G "$work/project/drawing.pdf?*" > /dev/null; then fail "printing at $limit kB left $(ls "$work/project")"; fi
done
[ "$printed" -gt 0 ] || fail "no print had room to write its file"
rm -f "$work/project/"drawing.pdf*
# A project file larger than the memory left is one that cannot be read (error 26).
truncate -s 1G "$work/project/big.lgp"
printf '%s\n' 'catch "error [loadlibrary "big] print first error' 'print "still.here' > "$scratch/big.lgo"
run $((least + 32768)) "$scratch/big.lgo"
[ "$code" -eq 0 ] && grep -q '^26$' "$scratch/out" && grep -q '^still.here$' "$scratch/out" ||
  fail "a file too large for the memory: exit code $code, $(tail -c 200 "$scratch/out")"
[ "$failures" -eq 0 ]
