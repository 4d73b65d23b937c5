/*
 * Fills the frame's picture service with functions that hand bitmaps, image values, cursors and
 * shape names to code outside the graphics unit. Image files are read under a name set for the
 * moment, and both faces of a button come from one picture. An image phase becomes either a cursor
 * or its two planes; both functions answer false, their outputs untouched, when that can't be
 * done.
 */
#include "graphics/frame_pictures.h"

#include <algorithm>

#include "core/data/image_phases.h"
#include "core/services/image_file_services.h"
#include "frame/picture_service.h"
#include "graphics/bitmap_files.h"
#include "core/heap/graphic_objects.h"
#include "graphics/pictures/button_faces.h"
#include "graphics/image_cursor.h"
#include "graphics/image_files.h"
#include "graphics/mouse_cursors.h"
#include "graphics/pictures/lgw_format.h"
#include "core/primitives/file_names.h"

namespace tav {
namespace {

Value ReadNamedImageFile(const ByteString& name, int first, int count) {
  // The name of the image file in use stays what the program made it.
  const ByteString kept = LgwFileName();
  // ReadImageFile takes no name, so the wanted one is lent to the shared file name and the
  // program's own put back straight after.
  SetLgwFileName(name);
  Value image = ReadImageFile(first, count);
  SetLgwFileName(kept);
  return image;
}

ByteString ReadShapeName(const ByteString& name) {
  BinaryFile file;
  if (!file.OpenRead(HostFileName(name))) return ByteString();
  LgwReader reader(file, ProgramBmpReadOptions());
  uint16_t count = 0;
  if (!reader.ReadCount(&count) || count == 0 || !reader.Skip(count)) return ByteString();
  // The name follows the images: the reader skips all of them, and plain reading goes on from its
  // place.
  file.Seek(reader.Place());
  uint8_t bytes[kMaxShapeName] = {};
  const size_t got = file.Read(bytes, std::min<uint64_t>(file.Remaining(), kMaxShapeName));
  ByteString shape;
  // The name ends at a zero byte, or after kMaxShapeName bytes when there is none.
  for (size_t i = 0; i < got && bytes[i] != 0; ++i) shape.push_back(bytes[i]);
  return shape;
}

void Faces(const Bitmap& picture, int width, int height, std::unique_ptr<Bitmap>* raised,
           std::unique_ptr<Bitmap>* pressed) {
  PictureMakers makers;
  makers.colour = [](int w, int h) { return CreateCompatibleBitmapRetry(w, h); };
  makers.mono = [](int w, int h) { return CreateBitmapRetry(w, h, 1); };
  const Bitmap* const pictures[2] = {&picture, &picture};
  std::unique_ptr<Bitmap> faces[2];
  int w = 0, h = 0;
  // A null raised face tells the caller that the faces could not be made.
  if (!MakeButtonFaces(&w, &h, pictures, width, height, true, makers, faces)) faces[0].reset();
  *raised = std::move(faces[0]);
  *pressed = std::move(faces[1]);
}

bool CursorOf(Value phase, QCursor* cursor) {
  std::optional<QCursor> made = CursorOfPhase(phase);
  if (!made) return false;
  *cursor = *made;
  return true;
}

bool PlanesOf(Value phase, std::unique_ptr<Bitmap>* andPlane, std::unique_ptr<Bitmap>* xorPlane) {
  const Bitmap* colour = PhaseColourBitmap(phase);
  if (colour == nullptr) return false;
  const PhaseFields f = ReadPhaseFields(phase);
  CursorPlanes planes = MakeCursorFromBitmaps(f.hotX, f.hotY, *colour, PhaseMaskBitmap(phase));
  if (!planes) return false;
  *andPlane = std::move(planes.andPlane);
  *xorPlane = std::move(planes.xorPlane);
  return true;
}

const PictureService kService = {LoadBitmapFrom, ReadNamedImageFile, ReadShapeName, Faces, CursorOf, PlanesOf};

}  // namespace

void InstallFramePictures() { InstallPictureService(&kService); }

}  // namespace tav
