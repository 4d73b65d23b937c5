#pragma once
// Image operations that move pixels: mirroring, turning, shearing and scaling a picture
// (graphics/pictures/picture_canvas.h). Each reads the view and makes a new picture, or
// answers kUnchanged and makes nothing, as its comment says; kFailed when a bitmap cannot
// be made. Masks move with their pictures. Angles are in degrees, clockwise.
//
// Rounding to whole pixels is to the nearest, halves to even, everywhere.

#include "graphics/pictures/picture_canvas.h"

namespace tav {

// Top to bottom (row y to row height - 1 - y) and left to right (column x to width - 1 -
// x); the hot spot is mirrored with the picture.
bool MirrorTopToBottom(const PictureView& view, const PictureMakers& makers, Picture* out);
bool MirrorLeftToRight(const PictureView& view, const PictureMakers& makers, Picture* out);

// Turns the picture clockwise and trims the result to its content against the
// background; the hot spot stays as it was. The angle is first brought into 0..360;
// within 0.1 of 0 (or of 360) nothing changes. Within 0.1 of 90, 180 or 270 the picture
// is turned by quarter turns, pixel for pixel. Any other angle turns it inside a square
// whose side is the diagonal, rounded up: each pixel of the square takes the source pixel
// it falls on, or the background outside the picture.
PictureOutcome TurnPicture(const PictureView& view, long double degrees, const PaintColour& background,
                           const PictureMakers& makers, Picture* out);

// Shears the picture: each row is shifted right by its distance from the bottom row
// times tan(angle) (angles from 45 to 180 count as 45, from 180 to 315 as 315), on a
// picture widened to hold every row, then trims it. kUnchanged when the width would not
// change. The hot spot stays as it was.
PictureOutcome ShearPicture(const PictureView& view, long double degrees, const PaintColour& background,
                            const PictureMakers& makers, Picture* out);

// Stretches the picture to the size, dropping or repeating rows and columns; the hot
// spot scales with it, and a pixel stays transparent only where the stretched colour is
// pure black or pure white. Sides are cut to 255. kEmpty for a side of 0, kUnchanged for
// the picture's own size.
PictureOutcome ScalePicture(const PictureView& view, int width, int height, const PictureMakers& makers,
                            Picture* out);
// The size of a picture scaled by the factor: each side |factor| x side, rounded.
void ScaledSize(const PictureView& view, long double factor, int* width, int* height);

}  // namespace tav
