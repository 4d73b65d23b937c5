#!/usr/bin/env bash
# Starts the real program on a private X server (Xvfb) and prints into PDF files, the only
# printer there is: the memory window's selected procedure through its Project menu's
# print item, the print dialog and the file's name typed into the save dialog; then the
# drawing with `printgraphics []` (at once on the default printer, which asks for the
# file too), and the command window's lines with `printtext []`.
#   printing.sh TAVRINO SCREEN_CHECK FONTS_CONF
set -u
source "$(dirname "$0")/xvfb_session.sh"
xvfb_script_start tavrino screen_check fonts -- "$@"
mkdir -p "$scratch/work/project"
xvfb_program_start "$tavrino" -m -i"$scratch/work/"
# A line typed before the prompt comes up may be lost.
xvfb_prompt_shown "$screen_check"

# Waits until a shown window whose name matches has the keyboard, for keys typed next.
await_window() {
  [ -n "$(xvfb_wait_focused "$1")" ]
}
# A PDF file of one page, once written.
pdf_written() {
  head -c 5 "$1" 2>/dev/null | grep -q "%PDF-" && [ "$(grep -a -c "/Type /Page$" "$1")" = 1 ]
}
await_pdf() {
  xvfb_until "$xvfb_wait" pdf_written "$1"
}

xvfb_say "to square :n"
xvfb_say "repeat 4 [fd :n rt 90]"
xvfb_say "end"
xdotool key F4
memory=$(xvfb_wait_focused "^Atmintis$")
[ -n "$memory" ] || xvfb_fail "F4 showed no memory window"
xvfb_menu_key alt+p
xdotool key s
await_window "Spausdinti atminties" || xvfb_fail "the memory window's print item showed no print dialog"
xdotool key Return
await_window "Spausdinti į bylą" || xvfb_fail "printing into a PDF file asked for no file name"
xdotool type --delay 10 "$scratch/work/memory.pdf"
xdotool key Return
await_pdf "$scratch/work/memory.pdf" || xvfb_fail "the memory printout did not write a PDF file of one page"

# F4 in the memory window closes it.
xvfb_until "$xvfb_wait" xvfb_take_keyboard "$memory" || xvfb_fail "the memory window did not get the keyboard back"
xdotool key F4
xvfb_until "$xvfb_wait" xvfb_ended_window "$memory" || xvfb_fail "F4 did not close the memory window"
xvfb_say_in "$window" "square 100"
xvfb_say_in "$window" "printgraphics []"
await_window "Spausdinti į bylą" || xvfb_fail "printgraphics asked for no file name"
xdotool type --delay 10 "$scratch/work/drawing.pdf"
xdotool key Return
await_pdf "$scratch/work/drawing.pdf" || xvfb_fail "printgraphics did not write a PDF file of one page"
# The command window's lines, as text on a page of their own.
xvfb_say_in "$window" "printtext []"
await_window "Spausdinti į bylą" || xvfb_fail "printtext asked for no file name"
xdotool type --delay 10 "$scratch/work/text.pdf"
xdotool key Return
await_pdf "$scratch/work/text.pdf" || xvfb_fail "printtext did not write a PDF file of one page"
echo "the memory window, printgraphics and printtext print into PDF files"
