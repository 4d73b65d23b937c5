# Sourced by the scripts that check the real program on a private X server:
#   xvfb_script_start NAME... -- "$@"
#                                   takes the script's arguments into the variables NAME...,
#                                   one each in turn (one of them `fonts`, FONTS_CONF; a
#                                   wrong count is a usage error), and starts the session
#   xvfb_session_start FONTS_CONF   starts Xvfb (1024 x 768 at 24 bits) and sets the
#                                   environment of the test suite's screen; exits 77 when
#                                   Xvfb or xdotool is missing (tools/packages.txt lists them)
#   xvfb_window_manager_start       starts openbox on the server (where stacking is tested) and
#                                   waits until it has finished its start; exits 77 when
#                                   openbox or xprop is missing
#   xvfb_program_start PROGRAM ARGS starts the program in the background, sets
#                                   `xvfb_program_pid` to its process and `window` to its
#                                   main window, once shown (and, under the window manager,
#                                   framed) and holding the keyboard, or exits 1
#   xvfb_prompt_shown SCREEN_CHECK  waits until the main program shows its prompt's look
#                                   (screen_check idle): keys typed before it may be lost
#   xvfb_say LINE                   types LINE and Return into the focused window
#   xvfb_say_in WINDOW LINE         gives WINDOW the keyboard (through the window manager
#                                   when there is one) and waits until it has it, then types
#                                   LINE and Return
#   xvfb_until SECONDS COMMAND...   runs COMMAND until it succeeds, for at most SECONDS;
#                                   returns 1 when it never did
#   xvfb_ended PID                  succeeds once process PID has ended
#   xvfb_program_ends               waits (at most $xvfb_wait s) for the program to end by
#                                   itself: 1 while it still runs; an end with a code other
#                                   than 0 fails the test
#   xvfb_child_started PID [OLD]    waits (at most $xvfb_wait s) for a child of process PID
#                                   other than OLD (the image editor a program starts), sets
#                                   `paint` to it; 1 when none came
#   xvfb_no_window TITLE            succeeds when no shown window's title matches TITLE
#                                   (a pattern), as after a window has closed
#   xvfb_ended_window WINDOW        succeeds once window WINDOW is no longer shown
#   xvfb_take_keyboard WINDOW       asks for the keyboard for WINDOW (through the window
#                                   manager when there is one); succeeds once it has it
#   xvfb_has_keyboard WINDOW        succeeds while WINDOW has the keyboard
#   xvfb_wait_dialog_focused        waits until a dialog of the program (a shown window other
#                                   than its main one) has the keyboard; prints it
#   xvfb_window_covers WINDOW X Y   succeeds when shown window WINDOW covers the point (X, Y)
#   xvfb_menu_key KEY               presses KEY and waits until a menu opens for it
#   xvfb_fail MESSAGE               says MESSAGE, keeps the last picture, when there is
#                                   one ($scratch/shot.png), in TMPDIR under the script's
#                                   name and a part of its own (parallel runs of one script
#                                   keep their own pictures), says where, shows the
#                                   program's log and exits 1
# Everything started is ended, and the scratch folder `scratch` removed, on exit.
#
# Every wait polls what the screen, the window system or a file shows, up to a deadline:
# `xvfb_wait` seconds for what should come at once. A loaded machine can take seconds over
# one step; a passing test never waits the deadline out, so it is generous.
xvfb_wait=30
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
  xvfb_until "$xvfb_wait" test -s "$scratch/display"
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
  xvfb_window_manager=1
  xvfb_until "$xvfb_wait" xvfb_window_manager_started && return 0
  echo "openbox did not start"; cat "$scratch/openbox.log"; exit 1
}

# openbox names itself the window manager (_NET_SUPPORTING_WM_CHECK) early in its start;
# a window mapped between then and the end of its start is never managed and stays
# unmapped. The end shows in the root window's last properties: the work area, the theme
# and the (empty) list of clients.
xvfb_window_manager_started() {
  local root
  root=$(xprop -root 2>/dev/null)
  grep -q '^_NET_SUPPORTING_WM_CHECK(WINDOW): window id' <<<"$root" && grep -q '^_NET_WORKAREA(' <<<"$root" &&
    grep -q '^_OB_THEME(' <<<"$root" && grep -q '^_NET_CLIENT_LIST(' <<<"$root"
}

# Waits until the window manager has taken window $1 over (it has set the window's frame
# extents), then gives it the keyboard and waits until it has it, so that a line typed
# next is not lost to the manager's own start; either not coming fails the test.
xvfb_wait_managed() {
  xvfb_until "$xvfb_wait" xvfb_framed "$1" || xvfb_fail "the window manager did not frame window $1"
  xvfb_until "$xvfb_wait" xvfb_take_keyboard "$1" || xvfb_fail "window $1 did not get the keyboard"
}

xvfb_framed() {
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}

xvfb_take_keyboard() {
  xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  xvfb_has_keyboard "$1"
}

xvfb_has_keyboard() {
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
  window=$(timeout "$xvfb_wait" xdotool search --sync --all --onlyvisible --pid "$xvfb_program_pid" --class "$(basename "$program")" | head -n1)
  if [ -z "$window" ]; then
    echo "the main window did not appear"
    xdotool search --name . 2>/dev/null | while read -r w; do echo "  window $w: $(xdotool getwindowname "$w" 2>/dev/null)"; done
    cat "$scratch/openbox.log" "$scratch/program.log" 2>/dev/null
    exit 1
  fi
  if [ -n "${xvfb_window_manager:-}" ]; then
    xvfb_wait_managed "$window"
  else
    xvfb_until "$xvfb_wait" xvfb_take_keyboard "$window" || xvfb_fail "the main window did not get the keyboard"
  fi
}

xvfb_prompt_shown() {
  "$1" idle "$scratch/shot.png" || xvfb_fail "the program did not come to its prompt"
}

xvfb_say() {
  xdotool type --delay 10 "$1"
  xdotool key Return
}

xvfb_say_in() {
  xvfb_until "$xvfb_wait" xvfb_take_keyboard "$1" || xvfb_fail "window $1 did not get the keyboard to type '$2'"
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
  xvfb_until "$xvfb_wait" xvfb_ended "$xvfb_program_pid" || return 1
  wait "$xvfb_program_pid"
  code=$?
  [ "$code" -eq 0 ] || xvfb_fail "the program ended with code $code"
}

xvfb_child_started() {
  xvfb_until "$xvfb_wait" xvfb_new_child "$1" "${2:-}"
}

xvfb_new_child() {
  paint=$(pgrep -P "$1" | grep -vx "$2" | head -n1)
  [ -n "$paint" ]
}

xvfb_no_window() {
  [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]
}

# Succeeds once window $1 is no longer shown.
xvfb_ended_window() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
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

# Waits for a shown window whose title holds $1 to have the keyboard, so that typing
# reaches it; prints the window, or nothing. A search may fail while a menu's window goes
# away meanwhile: it is tried again.
xvfb_wait_focused() {
  xvfb_until "$xvfb_wait" xvfb_named_window_focused "$1" && echo "$xvfb_focused"
}

# Sets xvfb_focused to the first shown window whose title holds $1; true when it has the
# keyboard.
xvfb_named_window_focused() {
  xvfb_focused=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
  [ -n "$xvfb_focused" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$xvfb_focused" ]
}

# Waits for a shown window of the program other than its main window (a dialog it has
# opened) to have the keyboard; prints the window, or nothing.
xvfb_wait_dialog_focused() {
  xvfb_until "$xvfb_wait" xvfb_dialog_focused && echo "$xvfb_focused"
}

xvfb_dialog_focused() {
  xvfb_focused=$(xdotool getwindowfocus 2>/dev/null)
  [ -n "$xvfb_focused" ] && [ "$xvfb_focused" != "$window" ] &&
    xdotool search --onlyvisible --pid "$xvfb_program_pid" 2>/dev/null | grep -qx "$xvfb_focused"
}

# Presses KEY (a menu's Alt key, or Right to the next menu) and waits until a menu of the
# program opens, a shown window other than those before; keys pressed before it opened
# would go to the window under it. Fails the test when none opened.
xvfb_menu_key() {
  local before
  before=$(xdotool search --onlyvisible --pid "$xvfb_program_pid" 2>/dev/null | sort)
  xdotool key "$1"
  xvfb_until "$xvfb_wait" xvfb_new_window_shown "$before" || xvfb_fail "$1 opened no menu"
}

# Whether the program shows a window not in the list $1.
xvfb_new_window_shown() {
  [ -n "$(comm -13 <(printf '%s\n' "$1") <(xdotool search --onlyvisible --pid "$xvfb_program_pid" 2>/dev/null | sort))" ]
}

# Whether shown window $1 covers the screen point ($2, $3), as a click there needs.
xvfb_window_covers() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  [ -n "${WIDTH:-}" ] && [ "$X" -le "$2" ] && [ "$2" -lt $((X + WIDTH)) ] && [ "$Y" -le "$3" ] && [ "$3" -lt $((Y + HEIGHT)) ]
}

# The image editor (process $1) opened on an image of many phases without a phase shows
# its phase list first: Return (OK) there, once the list has the keyboard, takes the phase
# chosen. Prints the editor's window that follows, or nothing.
xvfb_paint_past_phase_list() {
  local list
  list=$(timeout "$xvfb_wait" xdotool search --sync --onlyvisible --pid "$1" | head -n1)
  [ -n "$list" ] || return 0
  xvfb_until "$xvfb_wait" xvfb_take_keyboard "$list" || return 0
  xdotool key Return
  xvfb_until "$xvfb_wait" xvfb_other_window_of "$1" "$list" && printf '%s\n' "$xvfb_other_window"
}

# Sets xvfb_other_window to a shown window of process $1 other than window $2; true when
# there is one.
xvfb_other_window_of() {
  xvfb_other_window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$2" | head -n1)
  [ -n "$xvfb_other_window" ]
}
