/*
 * Settles the size of the button first, then paints one bitmap for each face asked for. Each face
 * is built in layers: grey ground, picture, black frame, lit edges, shaded edges. A later layer
 * covers an earlier one, so a picture as large as its button loses its border to the edges.
 */
#include "graphics/pictures/button_faces.h"

#include <algorithm>

#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr ColorRef kFace = Rgb(0xC0, 0xC0, 0xC0);
constexpr ColorRef kLight = Rgb(0xFF, 0xFF, 0xFF);
constexpr ColorRef kShadow = Rgb(0x80, 0x80, 0x80);
constexpr ColorRef kFrame = Rgb(0, 0, 0);

// Joins the points in order with one pen; the list must hold at least one point, since the first
// is read unchecked.
void Lines(DeviceContext& dc, ColorRef colour, std::initializer_list<RasterPoint> points) {
  dc.SelectPen(Pen(kPsSolid, 1, colour));
  auto p = points.begin();
  dc.MoveTo(p->x, p->y);
  for (++p; p != points.end(); ++p) dc.LineTo(p->x, p->y);
}

std::unique_ptr<Bitmap> MakeFace(int w, int h, const Bitmap& picture, int pictureWidth, int pictureHeight,
                                 bool pressed, const PictureMakers& makers) {
  std::unique_ptr<Bitmap> face = makers.Colour(w, h);
  if (!face) return nullptr;
  face->Fill(kFace);
  const int k = pressed ? 1 : 0;
  // A picture 24 wide on a face 33 wide starts at 4 when raised and at 6 when pressed. A picture
  // larger than the face gives a negative start, and the loops below then show only its middle
  // part.
  const int left = (w - pictureWidth) / 2 + 2 * k, top = (h - pictureHeight) / 2 + 2 * k;
  // The view is held to the bitmap's real size, so a bitmap smaller than the stated size leaves
  // grey where it has no pixels.
  PictureReader in(PictureView{&picture, nullptr, 0, 0, std::min(pictureWidth, picture.width()),
                               std::min(pictureHeight, picture.height())});
  for (int y = std::max(0, top); y < std::min(h, top + in.height()); ++y) {
    uint32_t* row = face->ColourRow(y);
    for (int x = std::max(0, left); x < std::min(w, left + in.width()); ++x) row[x] = in.Pixel(x - left, y - top);
  }
  DeviceContext dc(face.get());
  Lines(dc, kFrame, {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
  const ColorRef lit = pressed ? kShadow : kLight, shade = pressed ? kLight : kShadow;
  Lines(dc, lit, {{1, h - 3}, {1, 1}, {w - 1, 1}});
  Lines(dc, lit, {{2, h - 3}, {2, 2}, {w - 1, 2}});
  Lines(dc, shade, {{1, h - 2}, {w - 2, h - 2}, {w - 2, 1}});
  if (!pressed) Lines(dc, shade, {{2, h - 3}, {w - 3, h - 3}, {w - 3, 2}});
  dc.SelectBitmap(nullptr);
  return face;
}

}  // namespace

bool MakeButtonFaces(int* width, int* height, const Bitmap* const pictures[2], int pictureWidth, int pictureHeight,
                     bool both, const PictureMakers& makers, std::unique_ptr<Bitmap> faces[2]) {
  // The limit applies only to a size worked out here: a width of 250 gives 255, not 259, while a
  // nonzero size from the caller is used as it is.
  if (*width == 0) *width = std::min(pictureWidth + kButtonFaceMargin, kMaxPictureSide);
  if (*height == 0) *height = std::min(pictureHeight + kButtonFaceMargin, kMaxPictureSide);
  for (int k = 0; k < (both ? 2 : 1); ++k) {
    if (!pictures[k]) return false;
    faces[k] = MakeFace(*width, *height, *pictures[k], pictureWidth, pictureHeight, k == 1, makers);
    if (!faces[k]) return false;
  }
  return true;
}

}  // namespace tav
