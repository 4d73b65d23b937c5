#pragma once
// The geometry of the drawing area (its record: graphics/area_geometry.h) and the two
// operations every motion ends in.
//
// Turtle coordinates are pixels from `AreaCentre`, y upwards; headings are degrees, 0 up,
// clockwise. Turtle point (x, y) lies on area pixel (AreaCentreX + round(x),
// AreaCentreY - round(y)), halves rounding to the even neighbour.
//
// - Window mode (flags bit 0 clear): a turtle goes anywhere, even far outside the area;
//   lines outside simply do not show.
// - Wrap mode: a turtle stays within its wrap bounds (the area's, or its own rectangle's);
//   a move that crosses an edge is cut there and goes on from the opposite edge, piece by
//   piece, letting messages through between pieces so that STOP ends a long one.
//
// The extents and bounds below follow the graphics window's area size; they are brought
// up to date by ComputeAreaExtents and ComputeWrapBounds.

#include <cmath>
#include <cstdint>

#include "core/heap/value.h"
#include "graphics/area_geometry.h"
#include "platform/raster/raster_colour.h"

namespace tav {

class Region;

// From the graphics window's area size (a 1 x 1 area without a window).
void ComputeAreaExtents();
// From the extents; also drops every turtle's own clip region, made for the old area.
void ComputeWrapBounds();

// In wrap mode, brings the turtle's position into its bounds, each coordinate modulo its
// span (a point on an edge stays). Nothing in window mode.
void WrapPosition(Value turtle);
// Moves the turtle to (x, y), drawing with its pen unless it is up. The caller has
// marked the turtle dirty and places it afterwards. May let messages through.
void MoveWithPen(Value turtle, long double x, long double y);
// The colour the turtle's pen draws with: the background colour for the erase pen.
ColorRef PenLineColour(Value turtle);
// A line of area pixels on the window and the paper with the given pen; the end pixel is
// drawn too when the width is 1 or the line has no length. Lines reaching far beyond the
// area are cut in floating point first, so that their visible part keeps its direction.
void DrawPenLine(long double x1, long double y1, long double x2, long double y2, ColorRef colour, int width,
                 int pattern, bool reverse, const Region* clip);

// The nearest integer, halves to the even neighbour: the unit's own rounding, which is
// never changed, and much cheaper than nearbyint's saving of the exception flags.
inline long double RoundToEven(long double v) { return std::rint(v); }

// The area pixel of a turtle coordinate (not cut to anything).
long double AreaPixelX(long double x);
long double AreaPixelY(long double y);

// The turtle's own clip region, made now when its state is 1; null without an own
// rectangle.
const Region* OwnClipRegion(Value turtle);
// Deletes the own clip region, if one was made (state 2 back to 1).
void DropOwnClipRegion(Value turtle);

// The rectangle argument of `window` and `wrap`, in area pixels. False with the error
// set (3074 with the whole list, or the error of the integer check). Allocates.
bool ParseAreaRect(int& left, int& top, int& right, int& bottom, Value list);

}  // namespace tav
