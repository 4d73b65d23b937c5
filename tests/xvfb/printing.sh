#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) and prints into PDF files, the only
# printer there is: the memory window's selected procedure through its Project menu's
# print item, the print dialog and the file's name typed into the save dialog; then the
# drawing with `printgraphics []` (at once on the default printer, which asks for the
# file too), and the command window's lines with `printtext []`.
#   printing.sh TAVRINO FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino fonts -- "$@"
mkdir -p "$scratch/work/project"
xvfb_program_start "$tavrino" -m -i"$scratch/work/"

# A window whose name matches, once it is shown.
await_window() {
  timeout 10 xdotool search --sync --onlyvisible --name "$1" >/dev/null
}
# A PDF file of one page, once written.
await_pdf() {
  for _ in $(seq 100); do
    [ -s "$1" ] && head -c 5 "$1" | grep -q "%PDF-" && break
    sleep 0.1
  done
  head -c 5 "$1" 2>/dev/null | grep -q "%PDF-" || return 1
  [ "$(grep -a -c "/Type /Page$" "$1")" = 1 ]
}

xvfb_say "to square :n"
xvfb_say "repeat 4 [fd :n rt 90]"
xvfb_say "end"
xdotool key F4
await_window "^Atmintis$" || xvfb_fail "F4 showed no memory window"
xdotool key alt+p
xdotool key s
await_window "Spausdinti atminties" || xvfb_fail "the memory window's print item showed no print dialog"
xdotool key Return
await_window "Spausdinti į bylą" || xvfb_fail "printing into a PDF file asked for no file name"
xdotool type --delay 10 "$scratch/work/memory.pdf"
xdotool key Return
await_pdf "$scratch/work/memory.pdf" || xvfb_fail "the memory printout did not write a PDF file of one page"

xdotool key F4
xdotool windowfocus --sync "$window" 2>/dev/null || true
xvfb_say "square 100"
xvfb_say "printgraphics []"
await_window "Spausdinti į bylą" || xvfb_fail "printgraphics asked for no file name"
xdotool type --delay 10 "$scratch/work/drawing.pdf"
xdotool key Return
await_pdf "$scratch/work/drawing.pdf" || xvfb_fail "printgraphics did not write a PDF file of one page"
# The command window's lines, as text on a page of their own.
xvfb_say "printtext []"
await_window "Spausdinti į bylą" || xvfb_fail "printtext asked for no file name"
xdotool type --delay 10 "$scratch/work/text.pdf"
xdotool key Return
await_pdf "$scratch/work/text.pdf" || xvfb_fail "printtext did not write a PDF file of one page"
echo "the memory window, printgraphics and printtext print into PDF files"
