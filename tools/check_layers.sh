#!/usr/bin/env bash
# Fails when a unit includes a header of a folder it may not use (ARCHITECTURE.md):
# every include of "folder/unit.h" must point into the unit's own folder or one below it.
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
may[tavrino]="$all_core frame graphics graphics/pictures workspace media media/audio"
may[imageeditor]="platform graphics/pictures"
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

# The table of ARCHITECTURE.md and the one above name the same folders.
if [ -f ARCHITECTURE.md ]; then
  documented=$(sed -n 's/^| \([a-z][a-z_/]*\)\/ |.*/\1/p' ARCHITECTURE.md | sort)
  checked=$(printf '%s\n' "${!may[@]}" | sort)
  while IFS= read -r f; do
    [ -n "$f" ] && fail "ARCHITECTURE.md: folder $f/ has no place in tools/check_layers.sh"
  done < <(comm -23 <(echo "$documented") <(echo "$checked"))
  while IFS= read -r f; do
    [ -n "$f" ] && fail "tools/check_layers.sh: folder $f/ has no row in ARCHITECTURE.md"
  done < <(comm -13 <(echo "$documented") <(echo "$checked"))
fi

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
  sed -n "s/^tav_library($1 LINKS \(.*\))$/\1/p" "$2"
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

if [ "$failures" -gt 0 ]; then
  echo "$failures fault(s) against the layer order" >&2
  exit 1
fi
echo "Layer order kept"
