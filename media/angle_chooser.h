#pragma once
// The angle chooser (template CHANGLE): a dial with the four directions and the diagonals
// drawn and labelled, a red pointer at the chosen angle, and a field for typing it. The
// user drags on the dial, or types an angle from -360 to 360. Headings are as the turtle
// has them: 0 up, growing clockwise. Farther than 48 pixels from the centre a drag snaps
// to steps of 45 degrees.
//
// For a turn, the dial's 0 stands at the turtle's heading and the angle grows clockwise
// (`right`) or anticlockwise (`left`); for a heading, 0 stands up.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

struct AngleRequest {
  long double base = 0;   // the heading at which the dial's 0 stands
  long double angle = 0;  // the angle shown first
  int direction = 1;      // +1 clockwise, -1 anticlockwise
  // Which of Do it and Insert the caller offers; without Do it the dial starts at 0 with
  // its 0 up, whatever it was given.
  bool doItAllowed = false;
  bool insertAllowed = false;
};

// Runs the chooser over `owner`; after Do it (107) or Insert (1) `text` holds the angle as
// FormatAngle writes it. Cancelled: 2, and the text stays.
int RunAngleChooser(LogoWindow* owner, ByteString* text, const AngleRequest& request);

// An absolute heading, starting from `heading`, with Do it only.
int ChooseHeading(LogoWindow* owner, ByteString* text, long double heading);

// Three decimals, then trailing zeros and a trailing point dropped (90, 12.5, 0).
ByteString FormatAngle(long double angle);

}  // namespace tav
