#!/usr/bin/env bash
# The main window's drawing commands in the real program, as its menu sends them: the
# drawing saved into a BMP file of the screen folder (201) and loaded from it (200), put
# onto the clipboard (214) and taken back (215); a name with a blank and brackets is
# written as it is; a file that is no picture reports error 538 with its short name and
# keeps the drawing; a screen added to a project that does not exist reports 1050; the
# demonstrations with an empty demo folder report 40.
# Compares the text window and the dialogs with drawing_commands.out, and checks the
# file written.
set -u
runner=$1
expected=${0%.sh}.out
source "$(dirname "$0")/../e2e_scratch.sh"
e2e_scratch dc
echo 'not a picture' > "$work/screen/broken.bmp"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
cat > "$scratch/script.lgo" <<'LOGO'
setgs [300 200]
fd 40
<Menu 201>
pic
print "saved
<Menu 201>
my [pic]
clean
print dotcolour
<Menu 200>
pic
print dotcolour
<Menu 200>
broken.bmp
clean
<Menu 215>
print dotcolour
clean
setpc 4 fd 40
<Menu 214>
clean
<Menu 215>
print dotcolour
<Menu 201>
nosuch.lgp
print "next
<Menu 998>
print "done
LOGO
HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= \
  timeout 120 "$runner" "$scratch/script.lgo" "-i$work/" > "$scratch/out" 2> "$scratch/err"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(head -c 2 "$work/screen/pic.bmp" 2>/dev/null)" = "BM" ] || fail "no BMP file pic.bmp in the screen folder"
# A name with a blank and brackets is a name, not Logo text.
[ "$(head -c 2 "$work/screen/my [pic].bmp" 2>/dev/null)" = "BM" ] || fail "no BMP file \"my [pic].bmp\""
sed -i "s|${scratch##*/}|dcXXXXXX|g" "$scratch/out"
if ! diff -u "$expected" "$scratch/out"; then
  fail "output differs; standard error:"
  cat "$scratch/err"
fi
[ "$failures" -eq 0 ]
