#!/usr/bin/env bash
# Every demonstration of the program's demo folder opens and runs without an error. A
# project whose start procedure ends soon is opened as the user opens one (the Open
# command, which runs the start procedure); one that runs for long or for ever is loaded
# as a library and its procedures are run with fewer steps. Then the lines of its row
# run. A demonstration without its row here fails the check, so a new one cannot go
# untested.
#   check_demos.sh RUN_LOGO DEMO_FOLDER
set -u
runner=$1
demos=$2
source "$(dirname "$0")/run_in_scratch.sh"
make_scratch
# How each is opened ("open" or "load"), then its lines, separated by "|".
declare -A runs=(
  [spiral]='open'
  [flower]='open'
  [tree]='open'
  [snowflake]='open'
  [game]='open|repeat 6 [fd 20 check]|caught|newgame|hidebuttons'
  [dance]='load|cs ht dancers dance 12'
  [animation]='load|makeframes setshape :frames setframemode "true st animate 16'
  [clock]='load|face showtime tick'
  [tune]='load|cs tune [4c 4d 8e]'
)
script=$scratch/demos.lgo
count=0
for project in "$demos"/*.lgp; do
  name=$(basename "$project" .lgp)
  if [ -z "${runs[$name]:-}" ]; then
    echo "the demonstration $name has no row in $0"; exit 1
  fi
  cp "$project" "$work/project/"
  how=${runs[$name]%%|*}
  lines=
  [ "$how" != "${runs[$name]}" ] && lines=${runs[$name]#*|}
  {
    echo "erall"
    if [ "$how" = open ]; then
      # Open, its file dialog takes the name.
      echo "<Menu 211>"
      echo "$name.lgp"
    else
      echo "loadlibrary \"$name"
    fi
    echo "if not equal? imagesize :icon [32 32] [print [$name has no picture]]"
    [ -n "$lines" ] && tr '|' '\n' <<< "$lines"
    echo "print [$name ran]"
  } >> "$script"
  count=$((count + 1))
done
if [ "$count" -lt 8 ]; then
  echo "only $count demonstrations in $demos"; exit 1
fi
run_script "$runner" "$script"
failed=0
if report_failures "$scratch/out"; then failed=1; fi
if grep -q "^[a-z]* has no picture$" "$scratch/out"; then grep "^[a-z]* has no picture$" "$scratch/out"; failed=1; fi
ran=$(grep -c "^[a-z]* ran$" "$scratch/out")
if [ "$ran" -ne "$count" ]; then echo "$ran of $count demonstrations ran to their end"; failed=1; fi
if [ "$failed" -ne 0 ] || [ "$code" -ne 0 ]; then
  echo "exit code $code; standard error:"; cat "$scratch/err"; exit 1
fi
echo "$count demonstrations opened and ran"
