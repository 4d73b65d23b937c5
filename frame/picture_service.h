#pragma once
// What the frame's windows need of the picture files and image values, which the
// graphics unit owns: the lesson window's pictures and image lines, and the faces of
// the user buttons. The graphics sit above the frame, so they install this service when
// the program starts. Until then (the frame's own tests) no picture can be read: BMP
// files read as nothing, image files fail with the error of a file that cannot be
// opened, and faces are the picture on a plain grey field.

#include <QCursor>
#include <memory>

#include "core/heap/value.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

struct PictureService {
  // The picture of a BMP file (a full name); null when there is none. May collect.
  std::unique_ptr<Bitmap> (*loadBitmap)(const ByteString& name);
  // `count` phases after the first `first` of the image file `name` (completed against
  // the image folder with ".lgw" when it has no folder) as an image value; null with the
  // error set. The name of the image file in use is left as it was. Allocates.
  Value (*readImageFile)(const ByteString& name, int first, int count);
  // The shape name that the image file `name` (a full name) carries behind its phases;
  // empty when it has none or cannot be read.
  ByteString (*readShapeName)(const ByteString& name);
  // The raised and the pressed face of a picture button from a phase's colour bitmap
  // (`width` x `height` of it); null faces when they cannot be made.
  void (*makeButtonFaces)(const Bitmap& picture, int width, int height, std::unique_ptr<Bitmap>* raised,
                          std::unique_ptr<Bitmap>* pressed);
  // The mouse cursor made of a phase (its colour, its mask and its hot spot); false when
  // none can be made of it.
  bool (*phaseCursor)(Value phase, QCursor* cursor);
  // The two planes of cursor size that the mouse cursor of a phase is made of (1 in the
  // AND plane keeps the screen, 1 in the XOR plane inverts it); false when they cannot
  // be made.
  bool (*cursorPlanes)(Value phase, std::unique_ptr<Bitmap>* andPlane, std::unique_ptr<Bitmap>* xorPlane);
};

// Null puts the stand-in back.
void InstallPictureService(const PictureService* service);
const PictureService& Pictures();

}  // namespace tav
