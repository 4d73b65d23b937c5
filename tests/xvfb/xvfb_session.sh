# Sourced by the scripts that check the real program on a private X server:
#   xvfb_script_start NAME... -- "$@"
#                                   takes the script's arguments into the variables NAME...,
#                                   one each in turn (one of them `fonts`, FONTS_CONF; a
#                                   wrong count is a usage error), and starts the session
#   xvfb_session_start FONTS_CONF   starts Xvfb (1024 x 768 at 24 bits) and sets the
#                                   environment of the test suite's screen; exits 77 when
#                                   Xvfb or xdotool is missing (tools/packages.txt lists them)
#   xvfb_window_manager_start       starts openbox on the server (where stacking is tested) and
#                                   waits until it manages the screen; exits 77 when openbox
#                                   or xprop is missing
#   xvfb_program_start PROGRAM ARGS starts the program in the background, sets
#                                   `xvfb_program_pid` to its process and `window` to its
#                                   main window, or exits 1
#   xvfb_say LINE                   types LINE and Return into the focused window
#   xvfb_say_in WINDOW LINE         gives WINDOW the keyboard (through the window manager
#                                   when there is one), then types LINE and Return
#   xvfb_until SECONDS COMMAND...   runs COMMAND until it succeeds, for at most SECONDS;
#                                   returns 1 when it never did
#   xvfb_ended PID                  succeeds once process PID has ended
#   xvfb_program_ends               waits (at most 10 s) for the program to end by itself:
#                                   1 while it still runs; an end with a code other than 0
#                                   fails the test
#   xvfb_child_started PID [OLD]    waits (at most 5 s) for a child of process PID other than
#                                   OLD (the image editor a program starts), sets `paint` to
#                                   it; 1 when none came
#   xvfb_no_window TITLE            succeeds when no shown window's title matches TITLE
#                                   (a pattern), as after a window has closed
#   xvfb_fail MESSAGE               says MESSAGE, keeps the last picture, when there is
#                                   one ($scratch/shot.png), in TMPDIR under the script's
#                                   name and a part of its own (parallel runs of one script
#                                   keep their own pictures), says where, shows the
#                                   program's log and exits 1
# Everything started is ended, and the scratch folder `scratch` removed, on exit.
xvfb_script_start() {
  local xvfb_names=() xvfb_name
  while [ "$1" != -- ]; do
    xvfb_names+=("$1")
    shift
  done
  shift
  if [ "$#" -ne "${#xvfb_names[@]}" ]; then
    echo "usage: $(basename "$0") ${xvfb_names[*]^^}"
    exit 1
  fi
  for xvfb_name in "${xvfb_names[@]}"; do
    printf -v "$xvfb_name" '%s' "$1"
    shift
  done
  xvfb_session_start "$fonts"
}

xvfb_session_start() {
  local fonts=$1 tool display
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is not installed (tools/packages.txt lists it)"
      exit 77
    fi
  done
  scratch=$(mktemp -d)
  mkdir -m 700 "$scratch/run"
  xvfb_pids=()
  trap xvfb_session_end EXIT
  exec 3>"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
  xvfb_pids+=($!)
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
  done
  display=$(head -n1 "$scratch/display")
  if [ -z "$display" ]; then
    echo "Xvfb did not start"; cat "$scratch/xvfb.log"; exit 1
  fi
  export DISPLAY=":$display"
  export QT_QPA_PLATFORM=xcb FONTCONFIG_FILE=$fonts HOME=$scratch XDG_RUNTIME_DIR=$scratch/run
  unset QT_SCALE_FACTOR QT_FONT_DPI QT_QPA_PLATFORMTHEME QT_IM_MODULE XDG_CONFIG_HOME XDG_DATA_HOME
}

xvfb_window_manager_start() {
  local tool
  for tool in openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is not installed (tools/packages.txt lists it)"
      exit 77
    fi
  done
  openbox >"$scratch/openbox.log" 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "openbox did not start"; cat "$scratch/openbox.log"; exit 1
}

# Waits (at most 10 s) until the window manager has taken window $1 over (it has set the
# window's frame extents), then gives it the keyboard and waits (at most 10 s) until it
# has it, so that a line typed next is not lost to the manager's own start.
xvfb_wait_managed() {
  xvfb_until 10 xvfb_framed "$1"
  xvfb_until 10 xvfb_take_keyboard "$1"
}

xvfb_framed() {
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}

xvfb_take_keyboard() {
  xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

xvfb_session_end() {
  local pid
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}

xvfb_program_start() {
  local program=$1
  shift
  "$program" "$@" >"$scratch/program.log" 2>&1 &
  xvfb_program_pid=$!
  xvfb_pids+=($xvfb_program_pid)
  window=$(timeout 20 xdotool search --sync --onlyvisible --class "$(basename "$program")" | head -n1)
  if [ -z "$window" ]; then
    echo "the main window did not appear"; cat "$scratch/program.log"; exit 1
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

xvfb_say() {
  xdotool type --delay 10 "$1"
  xdotool key Return
}

xvfb_say_in() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool type --delay 5 "$2"
  xdotool key Return
}

# Runs the command again every 50 ms until it succeeds; 1 when $1 seconds pass first.
xvfb_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

xvfb_ended() {
  ! kill -0 "$1" 2>/dev/null
}

xvfb_program_ends() {
  local code
  xvfb_until 10 xvfb_ended "$xvfb_program_pid" || return 1
  wait "$xvfb_program_pid"
  code=$?
  [ "$code" -eq 0 ] || xvfb_fail "the program ended with code $code"
}

xvfb_child_started() {
  xvfb_until 5 xvfb_new_child "$1" "${2:-}"
}

xvfb_new_child() {
  paint=$(pgrep -P "$1" | grep -vx "$2" | head -n1)
  [ -n "$paint" ]
}

xvfb_no_window() {
  [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]
}

xvfb_fail() {
  local kept
  echo "$1"
  if [ -f "$scratch/shot.png" ] &&
    kept=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/$(basename "$0" .sh)-XXXXXX" 2>/dev/null) &&
    cp "$scratch/shot.png" "$kept" 2>/dev/null; then
    echo "picture kept as $kept"
  fi
  cat "$scratch/program.log" 2>/dev/null
  exit 1
}

# Waits (at most 10 s) for a shown window whose title holds $1 to have the keyboard, so
# that typing reaches it; prints the window, or nothing. A search may fail while a menu's
# window goes away meanwhile: it is tried again.
xvfb_wait_focused() {
  xvfb_until 10 xvfb_named_window_focused "$1" && echo "$xvfb_focused"
}

# Sets xvfb_focused to the first shown window whose title holds $1; true when it has the
# keyboard.
xvfb_named_window_focused() {
  xvfb_focused=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
  [ -n "$xvfb_focused" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$xvfb_focused" ]
}

# The image editor (process $1) opened on an image of many phases without a phase shows
# its phase list first: Return (OK) there takes the phase chosen. Prints the editor's
# window that follows, or nothing.
xvfb_paint_past_phase_list() {
  local list main
  list=$(timeout 10 xdotool search --sync --onlyvisible --pid "$1" | head -n1)
  [ -n "$list" ] || return 0
  xdotool windowactivate --sync "$list" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 100); do
    main=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$list" | head -n1)
    [ -n "$main" ] && break
    sleep 0.05
  done
  printf '%s\n' "$main"
}
