#!/usr/bin/env bash
# The print module in the real program: a run that never prints loads none of Qt Print
# Support (the loader's list of the files it maps says so), and a run that prints loads it
# with the module at the first job. The drawing and the text window printed at once on the
# default printer (the "PDF file" printer, as no print queue is set up here) ask for the
# file and write one PDF file each; the text window shows print_module.out. Without the
# print module beside the program (a link of the runner in a folder of its own) the same
# lines print the same files with the same output, as "PDF file" needs no module, and
# the program says on standard error why there are no queues.
set -u
runner=$1
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch pm
cat > "$scratch/script.lgo" <<'LOGO'
fd 50
printgraphics []
drawing.pdf
printtext []
text.pdf
print "done
LOGO
: > "$scratch/empty.lgo"

# run RUNNER SCRIPT: the run's text window into $scratch/out (the work folder, which the
# file dialog shows, written WORK), the loader's list of the files it maps and the
# program's standard error into $scratch/err; answers its exit code.
run() {
  HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= LD_DEBUG=files \
    timeout 120 "$1" "$2" "-i$work/" > "$scratch/out" 2> "$scratch/err"
  local code=$?
  sed -i "s|$work|WORK|g" "$scratch/out"
  return $code
}
# check_pdfs: both files written, each a PDF file; then removed for the next run.
check_pdfs() {
  local name
  for name in drawing text; do
    head -c 5 "$work/project/$name.pdf" 2>/dev/null | grep -q "%PDF-" || { echo "$1: no $name.pdf written"; exit 1; }
  done
  rm -f "$work/project/drawing.pdf" "$work/project/text.pdf"
}

run "$runner" "$scratch/empty.lgo" || { echo "the empty run failed:"; grep -v "^ *[0-9]*:" "$scratch/err"; exit 1; }
if grep -q "libQt6PrintSupport" "$scratch/err"; then
  echo "a run that prints nothing loaded Qt Print Support:"
  grep "libQt6PrintSupport" "$scratch/err"
  exit 1
fi

run "$runner" "$scratch/script.lgo"
e2e_check_run "$expected" $?
grep -q "libQt6PrintSupport" "$scratch/err" || { echo "printing loaded no Qt Print Support"; exit 1; }
check_pdfs "with the module"

# The runner is linked into a folder without the print module: its program folder is
# where the link is.
mkdir "$scratch/bare"
if ln "$runner" "$scratch/bare/run_logo" 2>/dev/null; then
  run "$scratch/bare/run_logo" "$scratch/script.lgo"
  e2e_check_run "$expected" $?
  check_pdfs "without the module"
  grep -q "print module cannot be loaded" "$scratch/err" || { echo "no reason given:"; grep -v "^ *[0-9]*:" "$scratch/err"; exit 1; }
  if grep -q "libQt6PrintSupport" "$scratch/err"; then
    echo "without the module Qt Print Support was loaded all the same"
    exit 1
  fi
fi
