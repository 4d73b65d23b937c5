#!/usr/bin/env bash
# The main window's project commands in the real program, through their keys: Save as
# (F2) writes a project, Open (F3) replaces the workspace with it, Save (Shift+F2) writes
# the current project again, Shift+F3 opens it without running its start procedure; a
# save as into a path that cannot be written reports error 282 and writes nothing. Compares the text window and the dialogs with project_commands.out.
set -u
runner=$1
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch pc
echo 'not a folder' > "$work/project/plain"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
cat > "$scratch/script.lgo" <<'LOGO'
to sq :n
output :n * :n
end
to startup
print "started
end
make "v [a b]
<F2>
saved
show (dir)
erall
print defined? "sq
<F3>
saved.lgp
print sq 4
show :v
make "w 1
<Shift+F2>
erall
<Shift+F3>
saved
show :w
<F2>
plain\x
show (dir)
LOGO
HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  timeout 120 "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
# The scratch folder's name shows in the dialogs: one name for every run.
sed -i "s|${scratch##*/}|pcXXXXXX|g" "$scratch/out"
if ! diff -u "$expected" "$scratch/out"; then
  fail "output differs; standard error:"
  cat "$scratch/err"
fi
[ "$failures" -eq 0 ]
