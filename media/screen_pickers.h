#pragma once
// The screen pickers: small captioned windows above the graphics window's top-right
// corner that take a turtle primitive's inputs from where the user points in the graphics
// window. The distance picker (`forward`, `back`) reads the distance ruler along the
// first told turtle's heading; the coordinate picker (`setpos`, `setxy`) the point in
// turtle coordinates; the rectangle picker (`getimage`, `window`, `wrap`, `inside?`,
// `outside?`) a rectangle by two corners, or for `getimage` the margins around the turtle.
//
// The picker takes the mouse and the keys: the arrow keys move the pointer a pixel (ten
// with Ctrl), a click or Enter accepts, Escape cancels, and so does the activation going
// to a window outside the program's main window. Where the desktop lets no program move
// the pointer (Wayland) the arrow keys move a cross drawn over the graphics window
// instead. STOP cancels.
//
// Texts: the distance as one whole number; the point as "x y"; a rectangle as
// "[x1 y1 w h]" (w = x2 - x1, h = y1 - y2), after Tab as "[x1 y1 [x2 y2]]", and for
// `getimage` as "[left top right bottom]", the distances from the turtle to the edges.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// Each runs its picker until it closes; true when the pick was accepted, `text` then
// holding the picked text (the distance picker empties it first). False when cancelled,
// or when there is no graphics window to pick in.
bool RunDistancePicker(LogoWindow* owner, int direction, ByteString* text);
bool RunCoordinatePicker(LogoWindow* owner, ByteString* text);
bool RunRectanglePicker(LogoWindow* owner, uint16_t code, ByteString* text);

// The texts, as the pickers write them.
ByteString PointText(int x, int y);
// How the rectangle picker writes its rectangle; Tab switches between the first two.
enum RectangleMode : int {
  kRectangleCornerAndSize = 0,  // the first corner and the width and height
  kRectangleTwoCorners = 1,     // the two corners
  kRectangleMargins = 2,        // getimage's margins around the turtle at tx, ty
};
// `known` false while the second corner is not yet picked ("?" stands for it).
ByteString RectangleText(RectangleMode mode, int x1, int y1, int x2, int y2, int tx, int ty, bool known);

}  // namespace tav
