# Shared by the timing scripts of bench/, sourced after they set `work` (a scratch
# folder), `runs` and a `die` function:
#   bench_start_xvfb   starts a virtual X server on a free display, sets `display` to it
#                      and ends it (and removes `work`) when the script exits
#   fastest COMMAND    milliseconds of the fastest of `runs` runs of the command

xvfb_pid=
bench_cleanup() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap bench_cleanup EXIT

bench_start_xvfb() {
  # The server writes the display's number when it is ready.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
  done
  [[ -s $work/display ]] || die "the virtual X server did not start"
  display=:$(head -n1 "$work/display")
}

bench_now() { date +%s%N; }

fastest() {
  local best= start end elapsed
  for _ in $(seq "$runs"); do
    start=$(bench_now)
    "$@" || return 1
    end=$(bench_now)
    elapsed=$(((end - start) / 1000000))
    if [[ -z $best ]] || ((elapsed < best)); then best=$elapsed; fi
  done
  echo "$best"
}
