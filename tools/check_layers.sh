#!/usr/bin/env bash
# Fails when a unit includes a header of a folder it may not use (ARCHITECTURE.md):
# every include of "folder/unit.h" must point into the unit's own folder or one below it.
# Each rule of ARCHITECTURE.md is one check below, down to the sub-folders:
#   - every file lies in a folder of the layer order, and the table there names the same
#     folders and grants the same "May use" as the one here;
#   - no include points upwards (so the interpreter includes nothing above core/; the
#     frame includes none of graphics/, workspace/, media/; those three never include each
#     other; no folder includes imageeditor/; the shared pictures use only the platform
#     layer, and tavpaint's rooms only it, the shared pictures and the rooms below them);
#   - the interpreter declares no class of a folder above it but LogoWindow;
#   - the libraries of the shared pictures and of tavpaint link only what they may;
#   - no new mutable global in a header (tools/extern_globals.txt), nor new mutable state
#     at a unit's file scope or in a function's static that it hands out
#     (tools/unit_state.txt);
#   - the error state's fields are written only by its owners;
#   - the rules the bullets state between single units (one unit reaches another only
#     through a face or a hook: "The units' own rules" below);
#   - every state record of the table is declared in the header its row names, and the
#     truth records' cache is named only by its owner;
#   - no new include circle between units (tools/include_cycles_allowed.txt).
# Usage: tools/check_layers.sh [source-root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The interpreter's layer folders, lowest first; core/ itself (the start-up) sits on top.
core_layers=(codes heap services data texts names syntax eval primitives libraries)

# The folders that each folder may include besides itself. A folder of core/ may use the
# core layers below it; platform/raster/ builds on platform/, never the other way.
declare -A may
below="platform"
for layer in "${core_layers[@]}"; do
  may[core/$layer]=$below
  below="$below core/$layer"
done
may[core]=$below
# The public header of extension libraries stands alone; the libraries' unit speaks it.
may[sdk]=""
may[core/libraries]="${may[core/libraries]} sdk"
all_core="$below core"
may[platform]=""
may[platform/raster]="platform"
may[graphics/pictures]="platform"
may[frame]="$all_core"
may[graphics]="$all_core frame graphics/pictures"
may[workspace]="$all_core frame"
may[media/audio]="platform"
may[media]="$all_core frame media/audio"
may[media/video]="media"
may[media/print]="media"
may[tavrino]="$all_core frame graphics graphics/pictures workspace media media/audio"
# tavpaint's rooms, lowest first; the program's folder itself holds only its main.
may[imageeditor/art]="platform"
may[imageeditor/texts]="platform"
may[imageeditor/boxes]="imageeditor/art imageeditor/texts platform"
may[imageeditor/document]="imageeditor/texts platform"
may[imageeditor/tools]="imageeditor/document imageeditor/texts platform"
may[imageeditor/session]="imageeditor/tools imageeditor/document imageeditor/texts platform"
may[imageeditor/files]="imageeditor/session imageeditor/tools imageeditor/document imageeditor/boxes imageeditor/texts imageeditor/art graphics/pictures platform"
may[imageeditor/link]="imageeditor/files imageeditor/session imageeditor/document imageeditor/boxes imageeditor/texts platform"
may[imageeditor/dialogs]="imageeditor/files imageeditor/session imageeditor/tools imageeditor/document imageeditor/boxes imageeditor/texts platform"
may[imageeditor/views]="imageeditor/session imageeditor/tools imageeditor/document imageeditor/texts imageeditor/art platform"
may[imageeditor/commands]="imageeditor/views imageeditor/dialogs imageeditor/files imageeditor/session imageeditor/tools imageeditor/document imageeditor/boxes imageeditor/texts platform"
may[imageeditor/app]="imageeditor/commands imageeditor/views imageeditor/dialogs imageeditor/link imageeditor/files imageeditor/session imageeditor/tools imageeditor/document imageeditor/boxes imageeditor/texts imageeditor/art platform"
may[imageeditor]="imageeditor/app"
# platform/raster/ is part of the platform layer for every folder above it.
for f in "${!may[@]}"; do
  [[ " ${may[$f]} " == *" platform "* ]] && [ "$f" != platform/raster ] && may[$f]="${may[$f]} platform/raster"
done

# The folder a path belongs to, into $folder: the folder that holds it, down to the
# sub-folders, so that a file in a sub-folder the table does not name has no place.
folder_of() {
  if [[ $1 == */* ]]; then
    folder=${1%/*}
  else
    folder=$1
  fi
}

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# Stand-ins in core/services/ act for a subsystem above the interpreter until it installs
# itself, and may use any folder of the interpreter below its start-up; their headers
# may not.
allowed() {
  local from=$1 file=$2 to=$3 f
  [ "$from" = "$to" ] && return 0
  if [ "$from" = core/services ] && [[ $file == *.cpp ]] && [[ $to == core/* ]] && [ "$to" != core ]; then
    return 0
  fi
  for f in ${may[$from]}; do
    [ "$f" = "$to" ] && return 0
  done
  return 1
}

tops=()
for top in platform sdk core frame graphics workspace media tavrino imageeditor; do
  [ -d "$top" ] && tops+=("$top")
done

while IFS= read -r file; do
  folder_of "$file"
  [ -n "${may[$folder]+set}" ] ||
    fail "$file: folder $folder has no place in the layer order (tools/check_layers.sh, ARCHITECTURE.md)"
done < <(find "${tops[@]}" -name '*.h' -o -name '*.cpp' -o -name '*.inc')

# Fails once for each line that only the sorted list $1 holds and once for each that only
# the sorted list $2 holds; $3 and $4 are the messages, %s standing for the line.
fail_on_differences() {
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && fail "$(printf "$3" "$line")"
  done < <(comm -23 <(echo "$1") <(echo "$2"))
  while IFS= read -r line; do
    [ -n "$line" ] && fail "$(printf "$4" "$line")"
  done < <(comm -13 <(echo "$1") <(echo "$2"))
}

# The table of ARCHITECTURE.md and the one above name the same folders.
if [ -f ARCHITECTURE.md ]; then
  documented=$(sed -n 's/^| \([a-z][a-z_/]*\)\/ |.*/\1/p' ARCHITECTURE.md | sort)
  checked=$(printf '%s\n' "${!may[@]}" | sort)
  fail_on_differences "$documented" "$checked" \
    "ARCHITECTURE.md: folder %s/ has no place in tools/check_layers.sh" \
    "tools/check_layers.sh: folder %s/ has no row in ARCHITECTURE.md"
fi

# --- The "May use" column -------------------------------------------------------------
# The folders a row of ARCHITECTURE.md's table names in its last column, and the table
# above, grant the same: every folder a row names (before a remark in brackets, and not
# after "never" or "except") is one the check lets the folder use, and a row that lists
# its folders one by one (no "the above", "every", "everything") grants no more than it
# names. "core/" stands for every folder of the interpreter, "platform/" for the platform
# layer with platform/raster/.
named_folders() {
  local column=$1 word
  column=${column%%(*}
  column=${column%%never*}
  column=${column%%except*}
  for word in $column; do
    word=${word%,}
    [[ $word == */ ]] && echo "${word%/}"
  done
}
check_may_use_column() {
  [ -f ARCHITECTURE.md ] || return 0
  local folder column f g granted listed
  while IFS='|' read -r _ folder _ column _; do
    folder=${folder// /}
    folder=${folder%/}
    [ -n "${may[$folder]+set}" ] || continue
    granted=" ${may[$folder]} "
    listed=" "
    for f in $(named_folders "$column"); do
      if [ "$f" = core ]; then
        listed="$listed core ${all_core} "
      elif [ "$f" = platform ]; then
        listed="$listed platform platform/raster "
      else
        listed="$listed $f "
      fi
      [ "$f" = "$folder" ] && continue
      [[ $granted == *" $f "* ]] ||
        fail "ARCHITECTURE.md: $folder/ may use $f/ by its table, but tools/check_layers.sh does not let it"
    done
    [[ $column == *"the above"* || $column == *every* ]] && continue
    for g in ${may[$folder]}; do
      [[ $listed == *" $g "* ]] ||
        fail "tools/check_layers.sh: $folder/ may use $g/, which its row in ARCHITECTURE.md does not name"
    done
  done < <(grep -E '^\| [a-z][a-z_/]*/ \|' ARCHITECTURE.md)
}
check_may_use_column

# Every include of ours, as file:line:path.
while IFS=: read -r file line include; do
  folder_of "$file"
  from=$folder
  [ -n "${may[$from]+set}" ] || continue
  folder_of "$include"
  to=$folder
  [ -n "${may[$to]+set}" ] || continue  # not one of ours (a generated or test header)
  allowed "$from" "$file" "$to" || fail "$file:$line: $from may not include $include"
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/[^"]*"' "${tops[@]}" |
         sed -E 's/^([^:]*):([0-9]+):[^"]*"([^"]*)".*/\1:\2:\3/' | sort)

# The interpreter names no class of the windows above it; it passes the frame's window
# base along as an opaque pointer only (the error report and the error dialog).
while IFS= read -r hit; do
  fail "$hit: the interpreter declares a class of a folder above it"
done < <(grep -rnE '^[[:space:]]*(class|struct)[[:space:]]+[A-Za-z_]+;' core platform |
         grep -vE ':[[:space:]]*(class|struct)[[:space:]]+LogoWindow;' |
         while IFS= read -r decl; do
           name=$(sed -E 's/.*(class|struct)[[:space:]]+([A-Za-z_]+);.*/\2/' <<<"$decl")
           grep -rqE "^(class|struct)[[:space:]]+$name\b[^;]*$" frame graphics workspace media tavrino 2>/dev/null &&
             echo "${decl%%:*}:$(cut -d: -f2 <<<"$decl")"
         done)

# The shared pictures are one library that both programs link, and tavpaint links only it
# and the platform layer: their libraries may name no other library of ours.
links_of() {
  sed -n "s/^tav_library($1\( DIRS [^L]*\)\{0,1\} LINKS \(.*\))$/\2/p" "$2"
}
check_links() {
  local target=$1 file=$2 allowed=$3 lib
  for lib in $(links_of "$target" "$file"); do
    case $lib in
      Qt6::*) ;;
      *) [[ " $allowed " == *" $lib "* ]] || fail "$file: $target may not link $lib" ;;
    esac
  done
}
[ -f graphics/pictures/CMakeLists.txt ] && check_links tavpictures graphics/pictures/CMakeLists.txt "tavplatform"
[ -f imageeditor/CMakeLists.txt ] && check_links tavimageeditor imageeditor/CMakeLists.txt "tavpictures tavplatform"

# No header declares a mutable global that tools/extern_globals.txt does not list: a
# subsystem's state lives in a record of its own (or in its .cpp), so a new `extern`
# variable in a header fails here. The list holds the ones left from before; it may only
# shrink, so an entry whose global is gone fails too, until its line is removed.
extern_globals_in_headers() {
  # Every `extern` variable of a header, as "header: Name". Skipped: extern "C", constants
  # (a line naming const or constexpr) and functions.
  find "${tops[@]}" -name '*.h' -print0 | sort -z | xargs -0 perl -ne '
    s{//.*}{};
    while (/\bextern\s+(?!"C")([^;]*);/g) {
      my $decl = $1;
      next if $decl =~ /\b(const|constexpr|constinit)\b/;
      if ($decl =~ /\(\s*\*\s*(\w+)\s*\)/) { print "$ARGV: $1\n"; next; }  # a function pointer
      next if $decl =~ /\(/;
      1 while $decl =~ s/<[^<>]*>//;
      $decl =~ s/\[[^\]]*\]//g;
      for my $d (split /,/, $decl) { print "$ARGV: $1\n" if $d =~ /(\w+)\s*$/; }
    }
  '
}
check_extern_globals() {
  local list=tools/extern_globals.txt
  [ -f "$list" ] || { fail "$list is missing"; return; }
  local allowed found
  allowed=$(grep -v '^#' "$list" | sed '/^[[:space:]]*$/d' | sort)
  found=$(extern_globals_in_headers | sort)
  fail_on_differences "$found" "$allowed" \
    "%s: a new mutable global in a header; keep the state in its subsystem's record (the list $list may only shrink)" \
    "$list: \"%s\" is declared no more; remove its line"
}
check_extern_globals

# Nor may a unit keep new mutable state of its own outside a record: every variable at
# file scope that is no constant, and every function that hands out a mutable reference to
# a static of its own (tools/mutable_state.pl finds both), is listed in
# tools/unit_state.txt, a list that may only shrink like the one above. The definitions of
# the headers' globals are that list's, not this one's.
check_unit_state() {
  local list=tools/unit_state.txt
  [ -f "$list" ] || { fail "$list is missing"; return; }
  local allowed found declared
  allowed=$(grep -v '^#' "$list" | sed '/^[[:space:]]*$/d' | sort)
  declared=" $(extern_globals_in_headers | sed 's/.*: //' | sort -u | tr '\n' ' ') "
  found=$(find "${tops[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 perl tools/mutable_state.pl |
          while IFS= read -r line; do
            [[ $line == "global "*.cpp:* && $declared == *" ${line##*: } "* ]] || echo "$line"
          done | sort)
  fail_on_differences "$found" "$allowed" \
    "%s: new mutable state of a unit; keep it in its subsystem's record (the list $list may only shrink)" \
    "$list: \"%s\" is there no more; remove its line"
}
check_unit_state

# The error state (core/heap/error_state.h) changes through its named operations: only
# they and the evaluator's error path, which moves an error into the last error's fields,
# write its fields. Any other unit that writes one fails here.
check_error_state_writes() {
  local owners=" core/heap/error_state.h core/heap/error_state.cpp core/eval/error_recovery.cpp core/eval/error_report.cpp "
  local hit
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    [[ $owners == *" ${hit%%:*} "* ]] && continue
    fail "$hit: writes a field of ErrorState; use the operations of core/heap/error_state.h"
  done < <(find "${tops[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | xargs -0 perl -ne '
    s{//.*}{};
    print "$ARGV:$.\n" if /\bErrorState\.\w+\s*(=(?!=)|[-+|&^]=|\+\+|--)|\bErrorState\.\w+\.(clear|assign|append|swap)\(|\bErrorState\s*=(?!=)|[(,=]\s*&\s*ErrorState\.\w+/;
    close ARGV if eof;
  ')
}
check_error_state_writes

# --- The units' own rules -------------------------------------------------------------
# Inside a folder the table allows everything, so the rules that ARCHITECTURE.md's bullets
# state between single units are checked here, one a line:
#   units  forbidden includes  allowed among them  the rule
# (fields split by ";": extended regular expressions on the including file's path, on the
# included path, and on "file>include" for the exceptions, "-" for none).
unit_rules=(
  "^media/video/;^media/;>media/media_control\\.h\$;the video module speaks only media/media_control.h"
  "^media/print/;^media/;>media/print_queues\\.h\$;the print module speaks only media/print_queues.h"
  "^frame/debug_window\\.;^frame/debugger\\.h\$;-;the debug window includes nothing of the debugger"
  "^frame/;^frame/main_window\\.h\$;^frame/main_window\\.[a-z]+>;the main window's windows, dialogs and parts reach it through frame/main_window_handle.h or frame/main_window_host.h"
  "^frame/run_look\\.;^frame/debugger\\.h\$;-;the run look asks the debugger through the hook the main window installs"
  "^frame/text_window_view\\.;^frame/text_window\\.h\$;-;the text window view reaches its window through frame/text_window_input.h"
  "^graphics/graph_window\\.;^graphics/(turtle_graphics|turtle_boxes|graph_mouse|picker_overlay|distance_ruler|box_[a-z]+)\\.h\$;-;the graphics window asks its parts only through GraphWindowParts"
  "^graphics/graph_window_view\\.;^graphics/graph_window\\.h\$;-;the graphics window view asks its window only through graphics/graph_view_source.h"
  "^workspace/editor_view\\.;^workspace/(logo_proc_window|file_editor|item_editor|box_editor|editor_environment|editor_commands)\\.h\$;-;the editor view includes none of its window"
  "^workspace/;^workspace/memory_window\\.h\$;^workspace/(memory_window|workspace_unit)\\.[a-z]+>;the memory window's parts reach it through workspace/memory_window_host.h"
  "^workspace/item_view\\.;^workspace/container_pane\\.h\$;-;an item view reaches its pane through workspace/item_view_pane.h"
  "^workspace/(item_editor|box_editor)\\.;^workspace/item_view\\.h\$;-;an item editor reaches its view through workspace/item_editor_anchor.h"
  "^core/data/values\\.;^core/data/;>core/data/values\\.h\$;the value classes know nothing of the rest of core/data/"
  "^core/data/input_checks\\.;^core/data/word_joins\\.h\$;-;joining words sits above the input checks"
  "^core/eval/debug_run\\.;^core/eval/(evaluator|debug_steps)\\.h\$;-;the debug run sits below the evaluator and the debugger's steps"
  "^core/eval/evaluator\\.;^core/eval/debug_steps\\.h\$;-;the debugger's steps run the evaluator from above"
  "^core/libraries/library_services\\.;^core/libraries/library_table\\.h\$;-;the library services reach a primitive through the library group's dispatcher"
  "^core/primitives/workspace_erasing\\.;^core/primitives/(workspace_primitives|system_reset)\\.h\$;-;the erasing of workspace items sits below the workspace primitives and the reset"
  "^core/services/environment_services\\.;^core/primitives/text_io\\.h\$;-;the windowless close keeps the printto file through the hook text_io installs"
  "^platform/message_queue\\.;^platform/timers\\.h\$;-;the timers sit above the message queue"
  "^platform/raster/raster_bitmap\\.;^platform/raster/raster_device\\.h\$;-;a bitmap tells its device context of its end through BitmapHolder"
)
check_unit_rules() {
  local rule units forbidden except text file line include
  while IFS=: read -r file line include; do
    for rule in "${unit_rules[@]}"; do
      IFS=';' read -r units forbidden except text <<<"$rule"
      [[ $file =~ $units ]] || continue
      [[ $include =~ $forbidden ]] || continue
      [ "$except" != - ] && [[ "$file>$include" =~ $except ]] && continue
      fail "$file:$line: includes $include, but $text (ARCHITECTURE.md)"
    done
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/[^"]*"' "${tops[@]}" |
           sed -E 's/^([^:]*):([0-9]+):[^"]*"([^"]*)".*/\1:\2:\3/' | sort)
}
check_unit_rules

# --- State records --------------------------------------------------------------------
# Every record of ARCHITECTURE.md's table "State records" is declared in the header its row
# names (a header given by its file name alone lies in the folder of the one before it),
# so that the table says truly who owns what. The cache of the truth records is written
# only by core/names/primitive_name_records.cpp: no other unit names `gTruth`.
check_state_records() {
  local records headers name header found dir h
  while IFS='|' read -r records headers; do
    dir=
    local -a paths=()
    for h in ${headers//,/ }; do
      [[ $h == */* ]] && dir=${h%/*} || h=$dir/$h
      [ -f "$h" ] || { fail "ARCHITECTURE.md: the state record header $h does not exist"; continue; }
      paths+=("$h")
    done
    for name in ${records//,/ }; do
      found=0
      for header in "${paths[@]}"; do
        grep -qE "^[[:space:]]*(extern[[:space:]].*[^A-Za-z0-9_]$name[[:space:]]*;|(struct|class)[[:space:]]+$name\b)" "$header" && found=1
      done
      [ "$found" = 1 ] || fail "ARCHITECTURE.md: the state record $name is declared in none of ${paths[*]}"
    done
  done < <(sed -n '/^## State records/,/^## /p' ARCHITECTURE.md |
           sed -nE 's/^\| (`[^|]*) \| ([^|]*) \|.*/\1|\2/p' | tr -d '`')
  while IFS= read -r hit; do
    fail "$hit: names gTruth, which only core/names/primitive_name_records.cpp writes"
  done < <(grep -rnw --include='*.h' --include='*.cpp' gTruth "${tops[@]}" |
           grep -vE '^core/names/primitive_name_records\.(h|cpp):')
}
check_state_records

# --- Include circles ------------------------------------------------------------------
# A unit is a file pair (x.h and x.cpp), named by its path without the extension. No units
# may include each other, directly or around a circle, within a folder or across folders:
# a unit that names one above it only by pointer or reference declares it, one that needs
# a small part of a window's class includes a header of just that part, and a lower unit
# calls a higher one through a service header that the higher one installs into. The
# circles still standing are listed in tools/include_cycles_allowed.txt, one circle a
# line; the list can only shrink: a circle that is not within one of its lines fails, and
# so does a unit on it that is in no circle any more.
cycles_allowed=tools/include_cycles_allowed.txt

# Every include of one unit by another, as "from to" (units of ours that exist only).
unit_includes() {
  grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' \
      '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/[^"]*"' "${tops[@]}" |
    sed -E 's/^([^:]*):[0-9]+:[^"]*"([^"]*)".*/\1 \2/; s/\.(h|cpp|inc) / /; s/\.(h|cpp|inc)$//'
}

# The strongly connected components of more than one unit of the "from to" edges on
# stdin, one a line, each with its units sorted (Tarjan's algorithm).
include_circles() {
  awk '
    FNR == NR { unit[$1] = 1; next }
    ($2 in unit) && $1 != $2 && !(($1, $2) in seen) { seen[$1, $2] = 1; adj[$1] = adj[$1] " " $2 }
    function strong(v,   n, i, w, ws, comp, size) {
      idx[v] = low[v] = counter++
      stack[++sp] = v
      onstack[v] = 1
      n = split(adj[v], ws, " ")
      for (i = 1; i <= n; i++) {
        w = ws[i]
        if (!(w in idx)) {
          strong(w)
          if (low[w] < low[v]) low[v] = low[w]
        } else if (onstack[w] && idx[w] < low[v]) {
          low[v] = idx[w]
        }
      }
      if (low[v] != idx[v]) return
      comp = ""
      size = 0
      do {
        w = stack[sp--]
        onstack[w] = 0
        comp = comp " " w
        size++
      } while (w != v)
      if (size > 1) print substr(comp, 2)
    }
    END { for (u in unit) if (!(u in idx)) strong(u) }
  ' <(find "${tops[@]}" -name '*.h' -o -name '*.cpp' -o -name '*.inc' | sed -E 's/\.(h|cpp|inc)$//' | sort -u) - |
    while read -r -a members; do
      printf '%s\n' "${members[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
      echo
    done | sort
}

check_include_circles() {
  local circles allowed circle line unit found
  circles=$(unit_includes | include_circles)
  allowed=""
  [ -f "$cycles_allowed" ] && allowed=$(grep -vE '^[[:space:]]*(#|$)' "$cycles_allowed" || true)
  while IFS= read -r circle; do
    [ -n "$circle" ] || continue
    found=""
    while IFS= read -r line; do
      [ -n "$line" ] || continue
      found=yes
      for unit in $circle; do
        [[ " $line " == *" $unit "* ]] || { found=""; break; }
      done
      [ -n "$found" ] && break
    done <<<"$allowed"
    [ -n "$found" ] || fail "these units include each other around a circle: $circle"
  done <<<"$circles"
  # A unit the allow list names must still be in a circle: the list only shrinks.
  local in_circles=" "$(tr '\n' ' ' <<<"$circles")" "
  for unit in $allowed; do
    [[ $in_circles == *" $unit "* ]] ||
      fail "$cycles_allowed: $unit is in no include circle any more; take it off the list"
  done
}
check_include_circles

if [ "$failures" -gt 0 ]; then
  echo "$failures fault(s) against the layer order" >&2
  exit 1
fi
echo "Layer order kept"
