#pragma once
// The faces of a picture button: the picture on a light grey button, raised (its edges
// lit from the top left) and pressed (the light from the bottom right, the picture two
// pixels lower and to the right), in a black frame.

#include <memory>

#include "graphics/pictures/picture_canvas.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

// The room a face gives its picture by default: the picture's size and this much more.
inline constexpr int kButtonFaceMargin = 9;

// Makes the raised face of pictures[0] into faces[0] and, with `both`, the pressed face
// of pictures[1] into faces[1]. A width or height of 0 is the picture's and the margin
// more, at most 255; both come back as used. The pictures stay the caller's. False when
// a face cannot be made.
bool MakeButtonFaces(int* width, int* height, const Bitmap* const pictures[2], int pictureWidth, int pictureHeight,
                     bool both, const PictureMakers& makers, std::unique_ptr<Bitmap> faces[2]);

}  // namespace tav
