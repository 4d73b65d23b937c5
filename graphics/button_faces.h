#pragma once
// The raised and the pressed face of a picture button: the picture on a light grey field
// with a black frame and a bevel, white above and left and grey below and right when
// raised, the other way round and the picture 2 pixels lower and to the right when
// pressed. A face is the picture's size and 9 more each way, at most 255, unless a size
// is given.

#include <memory>

#include "platform/raster/raster_bitmap.h"

namespace tav {

inline constexpr int kButtonFaceMargin = 9;
inline constexpr int kMaxButtonFaceSide = 255;

// faces[0] raised and, with `both`, faces[1] pressed, from the top-left `pictureWidth` x
// `pictureHeight` of the picture. `*width` and `*height` give the faces' size (0: the
// default) and receive it. A face that cannot be made stays null.
void MakeButtonFaces(int* width, int* height, std::unique_ptr<Bitmap> faces[2], const Bitmap& picture,
                     int pictureWidth, int pictureHeight, bool both);

}  // namespace tav
