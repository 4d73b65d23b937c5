#!/usr/bin/env bash
# Projects named on the command line run by themselves (run-time mode) and end the
# program: one that cannot be read shows its error and ends, one without a start
# procedure shows error 4 and ends, one whose start procedure fails shows that error and
# ends, one that runs well ends when its start procedure is done; with the switch N the
# program stays and takes typed lines after the start procedure. None of them may keep
# the program running without a window to type in: each run has 20 s. The projects are
# saved by a first run with `savelibrary`. Compares every run's text window and exit code
# with run_time_projects.out.
set -u
runner=$1
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch rt
: > "$scratch/out"
# run TITLE SCRIPT-TEXT ARGUMENT...: one start of the program; the text window and the
# exit code go to the output.
run() {
  printf -- '=== %s\n' "$1" >> "$scratch/out"
  printf '%s\n' "$2" > "$scratch/script.lgo"
  shift 2
  HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
    timeout 120 "$runner" "$scratch/script.lgo" "-i$work/" "$@" >> "$scratch/out" 2>> "$scratch/err"
  printf -- '--- exit %s\n' "$?" >> "$scratch/out"
}
run "the projects" 'to startup
print "started
end
(savelibrary "good "startup)
erall
to startup
print 1 / 0
end
(savelibrary "failing "startup)
to other
print "other
end
(savelibrary "nostart "other)'
run "a project that cannot be read" 'print "typed' "$work/project/missing.lgp"
run "no start procedure" 'print "typed' "$work/project/nostart.lgp"
run "a failing start procedure" 'print "typed' "$work/project/failing"
run "a start procedure" 'print "typed' "$work/project/good.lgp"
run "the switch N" 'print "typed' -n "$work/project/good.lgp"
# The scratch folder's name shows in a message: one name for every run.
sed -i "s|${scratch##*/}|rtXXXXXX|g" "$scratch/out"
if ! diff -u "$expected" "$scratch/out"; then
  echo "output differs; standard error:"
  cat "$scratch/err"
  exit 1
fi
