#!/usr/bin/env bash
# Builds the Debian package in a build folder (cpack -G DEB) and checks it as a school's
# machine would take it: its contents and dependencies, that the dependencies resolve on
# this Debian (apt-get's simulation), that its desktop entries and description are valid,
# and, on a private X server with a fresh home, the programs unpacked from it
# (tests/install/installed_program.sh: files saved with bare names land in the user's
# folders, a project opens by its file type, nothing of the installed tree is written).
# Usage: tools/check_package.sh BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
scratch=$(mktemp -d /tmp/packageXXXXXX)
xvfb=
finish() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT
fail() {
  echo "PACKAGE CHECK FAILED: $*"
  exit 1
}

rm -f "$build"/tavrino_*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
packages=("$build"/tavrino_*_amd64.deb)
[ "${#packages[@]}" -eq 1 ] && [ -s "${packages[0]}" ] || fail "cpack made no tavrino_VERSION_amd64.deb"
deb=${packages[0]}
echo "package: $(basename "$deb"), $(du -h "$deb" | cut -f1)"

dpkg-deb -c "$deb" >"$scratch/contents"
for path in ./usr/bin/tavrino ./usr/bin/tavpaint ./usr/lib/tavrino/tavrino ./usr/lib/tavrino/tavpaint \
            ./usr/lib/tavrino/installed ./usr/lib/tavrino/modules/video.so ./usr/lib/tavrino/tavrino.hlp \
            ./usr/share/tavrino/demo/ ./usr/share/applications/tavrino.desktop \
            ./usr/share/applications/tavpaint.desktop ./usr/share/mime/packages/tavrino.xml \
            ./usr/share/icons/hicolor/48x48/apps/tavrino.png ./usr/include/tavrino_library.h \
            ./usr/share/doc/tavrino/README.md; do
  grep -q " $path\( \|$\)" "$scratch/contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6gui6 libqt6widgets6 libqt6multimedia6 libfluidsynth3 libsndfile1 libpulse0 \
              gstreamer1.0-plugins-good gstreamer1.0-libav timgm6mb-soundfont fonts-liberation2; do
  grep -Eq "(^|, |\| )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed"
done
apt-get install --simulate "$deb" >"$scratch/simulate.log" 2>&1 || { cat "$scratch/simulate.log"; fail "its dependencies do not resolve"; }
grep -q "^Inst tavrino " "$scratch/simulate.log" || { cat "$scratch/simulate.log"; fail "apt would not install it"; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for entry in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$(basename "$entry") is not valid"
done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "the metainfo is not valid"

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 200); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; fail "Xvfb did not start"; }
DISPLAY=":$(head -n1 "$scratch/display")" QT_QPA_PLATFORM=xcb TAVRINO_AUDIO=null \
  bash "$here/tests/install/installed_program.sh" "$build" "$build/tests/run_logo" "$deb" ||
  fail "the installed programs"
