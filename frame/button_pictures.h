#pragma once
// The pictures of picture buttons. A button shows a picture of two phases: the face it
// shows when up and the one it shows while pressed. A picture is built from an image, an
// image variable or an image file; parts that the image's masks leave transparent take
// the grey of a button's face (RGB 192, 192, 192), since a face is copied, never drawn
// through a mask.
//
// Invariant of a built picture: exactly two phases, neither with a mask, each with its
// hot spot at 0, 0 (the two may be one phase twice).

#include <QFont>
#include <memory>
#include <set>

#include "core/heap/value.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

// Builds the picture into `*picture` (rooted by the caller). `source` is empty (the
// image in `*picture` is used), a variable name with a leading colon, or an .lgw file
// name; `phases` are chosen phase numbers 1..250 (may be empty: phases 1 and 2). False
// with the error set: 3 no such variable, 1794 a value that is no image, 6146 an empty
// image, or the error of reading the file. Allocates.
bool MakeButtonPicture(const ByteString& source, const std::set<int>& phases, Value* picture);

// The raised and pressed 3-D faces of the picture's first phase as a new picture of two
// phases; null when there is no first phase or no face can be made. Allocates.
Value MakeRaisedAndPressedPicture(Value picture);

// Copies of the picture's phase bitmaps for a button's faces (phase 1 up, phase 2
// pressed; `pressed` stays null for a picture of one phase).
void CopyPictureFaces(Value picture, std::unique_ptr<Bitmap>* face, std::unique_ptr<Bitmap>* pressed);
// A picture of the faces again (copies of the bitmaps, one phase when there is no pressed
// face). Allocates.
Value PictureOfFaces(const Bitmap& face, const Bitmap* pressed);

// The program's system font, in which the buttons show their captions.
QFont ButtonCaptionFont();

}  // namespace tav
