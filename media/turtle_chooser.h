#pragma once
// The turtle-making chooser of the graphics window's popup menu (template CHMAKETURTLE):
// the name, place and heading of the turtle under the menu's point, or of a new turtle
// there, its four switches (pen down, shown, told, phase mode) and a preview of its
// shape. Do it makes or changes the turtle at once, as `maketurtle` would; a failure is
// reported as an error of `maketurtle` over the main window. Cancel changes nothing.
//
// The three number fields take a minus sign, a point and digits, and only as far as the
// text still reads as a number (or is empty or a lone "-", both 0); anything else beeps.
// A new turtle needs a name without blanks. An existing turtle keeps its name, and a told
// one stays told.
//
// Shape takes a shape from the image-file dialog: a file (named short against the image
// folder) or a variable with all its phases, or only the phases chosen, which then wait
// in the buried variable intern.shape. A double click on the preview edits the shape in
// an item editor (not for a box turtle, which shows its variable); a changed image waits
// in intern.shape too. The turtle gets the shape when it is made.
// Heading opens the angle chooser at the heading typed, and puts the chosen one there.
//
// Installed as the chooser of core/services/turtle_chooser_services.h.

#include <cstdint>

#include "core/services/turtle_chooser_services.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

void InstallTurtleMakingChooser();

// The same dialog as the chooser of `maketurtle`'s inputs: `text` names the turtle on
// entry (an existing one is shown as it is, another name is a new turtle at 0, 0) and
// holds the inputs after Do it (107) or Insert (1), such as 12 [10 20 90 st tell];
// cancelled: 2 with the text empty. Do it and Insert as the chooser's caller allows.
int MakeTurtleText(LogoWindow* owner, ByteString* text);

// The number as the fields show it: two decimals, then trailing zeros and a trailing
// point dropped (12.5, 3, 0.25, -7.1).
ByteString FormatRealShort(long double value);
// A field's text as a number: empty or "-" is 0.
long double ReadRealField(const ByteString& text);

}  // namespace tav
