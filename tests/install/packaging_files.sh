#!/usr/bin/env bash
# The desktop's files of the installation, as the desktop's own tools read them: the two
# desktop entries are valid (desktop-file-validate, warnings too), the software centres'
# description is valid (appstreamcli), every file type that an entry opens is one the
# file types define, and every icon that an entry or a file type names was drawn at every
# size of the hicolor theme.
#   packaging_files.sh PACKAGING_SOURCE ICONS
set -u
if [ "$#" -ne 2 ]; then
  echo "usage: $(basename "$0") PACKAGING_SOURCE ICONS"
  exit 1
fi
source=$1 icons=$2
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (tools/packages.txt lists its package)"
    exit 77
  fi
done
failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}
sizes=(16 22 24 32 48 64 128 256)
has_icon() {
  local size
  for size in "${sizes[@]}"; do
    [ -s "$icons/${size}x${size}/$1/$2.png" ] || fail "icon $2 is missing at ${size}x${size} ($1)"
  done
}

defined=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$source/tavrino-mime.xml")
for entry in "$source"/*.desktop; do
  report=$(desktop-file-validate "$entry" 2>&1) || fail "$(basename "$entry") is not valid: $report"
  grep -Eq "error|warning" <<<"$report" && fail "$(basename "$entry"): $report"
  has_icon apps "$(sed -n 's/^Icon=//p' "$entry")"
  for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
    grep -qx "$type" <<<"$defined" || fail "$(basename "$entry") opens $type, which the file types do not define"
  done
done
for type in $defined; do
  icon=$(sed -n "/<mime-type type=\"${type//\//\\/}\"/,/<\/mime-type>/s/.*<icon name=\"\([^\"]*\)\".*/\1/p" \
           "$source/tavrino-mime.xml")
  [ -n "$icon" ] || fail "file type $type names no icon"
  has_icon mimetypes "$icon"
done
for metainfo in "$source"/*.metainfo.xml; do
  report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
    fail "$(basename "$metainfo") is not valid: $report"
  launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
  [ -f "$source/$launchable" ] || fail "$(basename "$metainfo") launches $launchable, which is no entry here"
  grep -q "<summary xml:lang=\"lt\">" "$metainfo" || fail "$(basename "$metainfo") has no Lithuanian summary"
  grep -q "<p xml:lang=\"lt\">" "$metainfo" || fail "$(basename "$metainfo") has no Lithuanian description"
done
[ "$failures" -eq 0 ] || exit 1
echo "the desktop entries, the file types, the icons and the description agree and are valid"
