/*
 * Paints each face into a bitmap of its own: grey ground, then the centred picture, then frame and
 * bevel on top. MakeButtonFaces first settles the picture's extent and the faces' size, and
 * MakeFace uses the same size for both, so the two come out equally large.
 */
#include "graphics/button_faces.h"

#include <algorithm>

#include "core/heap/graphic_objects.h"
#include "platform/raster/raster_device.h"
#include "platform/raster/raster_rop.h"

namespace tav {
namespace {

constexpr ColorRef kLightGrey = 0x00C0C0C0;
constexpr ColorRef kGrey = 0x00808080;
constexpr ColorRef kWhite = 0x00FFFFFF;
constexpr ColorRef kBlack = 0x00000000;

void Lines(DeviceContext& dc, ColorRef colour, std::initializer_list<RasterPoint> points) {
  dc.SelectPen(Pen(kPsSolid, 1, colour));
  dc.Polyline(std::vector<RasterPoint>(points));
}

std::unique_ptr<Bitmap> MakeFace(int k, int w, int h, const Bitmap& picture, int pw, int ph) {
  std::unique_ptr<Bitmap> face = CreateCompatibleBitmapRetry(w, h);
  if (!face) return nullptr;
  face->Fill(kLightGrey);
  DeviceContext dc(face.get());
  DeviceContext source(const_cast<Bitmap*>(&picture));
  // A picture 32 wide on a face 41 wide starts at (41 - 32) / 2 = 4, or at 6 when pressed. The
  // lines follow the copy, so a picture larger than the face cannot cover the frame.
  dc.BitBlt((w - pw) / 2 + 2 * k, (h - ph) / 2 + 2 * k, pw, ph, source, 0, 0, kSrcCopy);
  Lines(dc, kBlack, {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
  const ColorRef light = k == 0 ? kWhite : kGrey;
  const ColorRef dark = k == 0 ? kGrey : kWhite;
  Lines(dc, light, {{1, h - 3}, {1, 1}, {w - 1, 1}});
  Lines(dc, light, {{2, h - 3}, {2, 2}, {w - 1, 2}});
  Lines(dc, dark, {{1, h - 2}, {w - 2, h - 2}, {w - 2, 1}});
  if (k == 0) Lines(dc, dark, {{2, h - 3}, {w - 3, h - 3}, {w - 3, 2}});
  dc.SelectBitmap(nullptr);
  return face;
}

}  // namespace

void MakeButtonFaces(int* width, int* height, std::unique_ptr<Bitmap> faces[2], const Bitmap& picture,
                     int pictureWidth, int pictureHeight, bool both) {
  pictureWidth = std::clamp(pictureWidth, 0, picture.width());
  pictureHeight = std::clamp(pictureHeight, 0, picture.height());
  // Only a defaulted size is capped: a picture 300 wide gives 255, not 309, and loses both its
  // sides.
  if (*width <= 0) *width = std::min(pictureWidth + kButtonFaceMargin, kMaxButtonFaceSide);
  if (*height <= 0) *height = std::min(pictureHeight + kButtonFaceMargin, kMaxButtonFaceSide);
  for (int k = 0; k < (both ? 2 : 1); ++k) faces[k] = MakeFace(k, *width, *height, picture, pictureWidth, pictureHeight);
}

}  // namespace tav
