#!/usr/bin/env bash
# WIN.INI that is no plain file: a FIFO (which nothing ever writes to) and a device that
# never ends. The program starts at once with the defaults of its settings (the point as
# the decimal separator, the time of 24 hours), rather than waiting on the FIFO for ever
# or reading the device without end; a run that did not end within its time fails.
set -u
runner=$1
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch sf
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
printf 'print 1.5 + 1\n' > "$scratch/script.lgo"
mkdir -p "$scratch/config/tavrino"
settings=$scratch/config/tavrino/WIN.INI
# A program that read the device without end would take the machine's memory: the runs
# are under an address-space limit, where the program starts under one (the sanitizers'
# builds need far more address space to start).
run() {
  HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME= \
    timeout 30 "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
}
limit=4194304
(ulimit -v "$limit"; run) || limit=unlimited
for kind in fifo device; do
  rm -f "$settings"
  case $kind in
    fifo) mkfifo "$settings" ;;
    device) ln -s /dev/zero "$settings" ;;
  esac
  (ulimit -v "$limit"; run)
  code=$?
  [ "$code" -eq 0 ] || fail "with WIN.INI a $kind: exit code $code, $(tail -c 300 "$scratch/err")"
  grep -qx '2.5' "$scratch/out" || fail "with WIN.INI a $kind: $(cat "$scratch/out")"
done
[ "$failures" -eq 0 ]
