#!/usr/bin/env bash
# Every demonstration of the program's demo folder opens and runs without an error: each
# project is loaded into a fresh workspace and its procedures are run, those that would
# run for long with fewer steps. A demonstration without its row here fails the check, so
# a new one cannot go untested.
#   check_demos.sh RUN_LOGO DEMO_FOLDER
set -u
runner=$1
demos=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
work=$scratch/work
mkdir -p "$work"/{demo,image,problem,project,wave,screen}
declare -A runs=(
  [spiral]='startup'
  [flower]='startup'
  [tree]='startup'
  [snowflake]='startup'
  [dance]='cs ht dancers dance 12'
  [animation]='makeframes setshape :frames setframemode "true st animate 16'
  [game]='startup|repeat 6 [fd 20 check]|caught|newgame|hidebuttons'
  [clock]='face showtime tick'
  [tune]='cs tune [4c 4d 8e]'
)
script=$scratch/demos.lgo
count=0
for project in "$demos"/*.lgp; do
  name=$(basename "$project" .lgp)
  if [ -z "${runs[$name]:-}" ]; then
    echo "the demonstration $name has no row in $0"; exit 1
  fi
  cp "$project" "$work/project/"
  {
    echo "erall"
    echo "loadlibrary \"$name"
    echo "if not equal? imagesize :icon [32 32] [print [$name has no picture]]"
    tr '|' '\n' <<< "${runs[$name]}"
    echo "print [$name ran]"
  } >> "$script"
  count=$((count + 1))
done
if [ "$count" -lt 8 ]; then
  echo "only $count demonstrations in $demos"; exit 1
fi
HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= TAVRINO_AUDIO=null \
  "$runner" "$script" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
source "$(dirname "$0")/failures.sh"
failed=0
if report_failures "$scratch/out"; then failed=1; fi
if grep -q "^[a-z]* has no picture$" "$scratch/out"; then grep "^[a-z]* has no picture$" "$scratch/out"; failed=1; fi
ran=$(grep -c "^[a-z]* ran$" "$scratch/out")
if [ "$ran" -ne "$count" ]; then echo "$ran of $count demonstrations ran to their end"; failed=1; fi
if [ "$failed" -ne 0 ] || [ "$code" -ne 0 ]; then
  echo "exit code $code; standard error:"; cat "$scratch/err"; exit 1
fi
echo "$count demonstrations opened and ran"
