#!/usr/bin/env bash
# Every writer of the program past the process's file-size limit: each write fails as on
# a full disk and is reported, the old file stays as it was, no temporary is left, and
# the session goes on (the program itself turns the limit's signal into a failed write).
# Compares what the text window and the dialogs showed with
# writes_past_the_file_size_limit.out (the work folder written as @).
set -u
runner=$1
here=$(dirname "$0")
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch fs
cp "$here/three_phases.lgw" "$work/image/three.lgw"
printf 'print "old\r\n' > "$work/project/ws.lgo"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
cat > "$scratch/script.lgo" <<'LOGO'
repeat 100 [define word "p repcount [[] [print [a line of some length to fill the saved file past its limit]]]]
save "ws
append "ws
printto "out
repeat 100 [print [a line of some length to fill the printed file past its limit]]
printto []
(savelibrary "lib)
make "p loadimage "three []
repeat 6 [make "p word :p :p]
(saveimage "copy :p)
savescreen "drawing
<F2>
proj
print "still.here
LOGO
(
  ulimit -f 4
  HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
    "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
)
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(cat "$work/project/ws.lgo")" = $'print "old\r' ] || fail "the old file was changed"
left=$(cd "$work" && find . -type f ! -path ./image/three.lgw ! -path ./project/ws.lgo)
[ -z "$left" ] || fail "files were left: $left"
left=$(cd "$scratch/run" && find . -type f ! -name '*.lock')
[ -z "$left" ] || fail "temporary files were left: $left"
shown=$(printf '%s' "$work" | sed 's|/|\\\\|g')
sed -e "s|$shown|@|g" -e "s|$work|@|g" "$scratch/out" > "$scratch/shown"
if ! diff -u "$expected" "$scratch/shown"; then
  fail "output differs; standard error:"
  cat "$scratch/err"
fi
[ "$failures" -eq 0 ]
