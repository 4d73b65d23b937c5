#pragma once
// Image operations that paint: recolouring, clearing, 3-D frames, rectangles, ellipses,
// lines, flood fills, text, and putting one picture on another (pictures of
// graphics/pictures/picture_canvas.h). Each works on a copy of the view and makes a new
// picture, or answers kUnchanged and makes nothing, as its comment says; kFailed when a
// bitmap cannot be made.
//
// Two colours take part: the drawing colour ("left": pens, text, fills, the colour
// replaced) and the background ("right": cleared and uncovered areas, the replacing
// colour, the inside of shapes). A colour's transparency goes into the mask: where it
// paints, the mask becomes transparent for a transparent colour and opaque for an opaque
// one. A picture without a mask gets an all-opaque one first whenever a transparent
// colour paints on it.

#include <cstdint>

#include "graphics/pictures/picture_canvas.h"
#include "platform/byte_string.h"
#include "platform/raster_font.h"

namespace tav {

// The settings of the painting operations that persist between calls of the image
// command.
struct PaintSettings {
  PaintColour left{Rgb(0, 0, 0), false};
  PaintColour right{Rgb(0, 0, 0), true};
  bool putTransparently = true;
  bool fillDiagonally = false;
  int penWidth = 1;    // 1..5
  int frameWidth = 2;  // 1..5
};

// The most points a flood fill keeps waiting; a pixel found while they are all taken is
// filled, but its neighbours are not looked at from it.
inline constexpr int kFillStackPoints = 16000;

// The pixels of the drawing colour (with its transparency, where there is a mask) take
// the background colour and its transparency. kUnchanged when the two colours are one.
PictureOutcome ReplaceColour(const PictureView& view, const PaintSettings& s, const PictureMakers& makers,
                             Picture* out);
// Every pixel the background colour.
bool ClearToBackground(const PictureView& view, const PaintSettings& s, const PictureMakers& makers, Picture* out);
// `frameWidth` nested frames along the edges: `light` along the top and left, `dark`
// along the right and bottom (a raised button; swapped, a pressed one). Opaque in the mask.
bool DrawButtonFrame(const PictureView& view, int frameWidth, ColorRef light, ColorRef dark,
                     const PictureMakers& makers, Picture* out);
// A rectangle or an ellipse in the box of `width` x `height` pixels from (x, y); a
// negative side takes the pixels that end at x (or y). The outline is in the drawing
// colour and the pen width, inside the box; the inside is filled with the background
// when putting transparently is off or the background is opaque and not black. An
// ellipse whose box is 1 pixel wide or high is a line; one whose pen takes half of it is
// filled with the drawing colour. kUnchanged when the box is empty or lies outside.
PictureOutcome DrawShape(const PictureView& view, int x, int y, int width, int height, bool ellipse,
                         const PaintSettings& s, const PictureMakers& makers, Picture* out);
// A line from (x, y) to (x + dx, y + dy), both ends included, in the drawing colour and
// the pen width.
bool DrawPictureLine(const PictureView& view, int x, int y, int dx, int dy, const PaintSettings& s,
                     const PictureMakers& makers, Picture* out);
// Fills the area of the seed pixel's colour (and transparency, where there is a mask)
// that reaches it through neighbours left, right, up and down, and diagonally when
// asked, with the drawing colour. kUnchanged for a seed outside or already of the
// drawing colour.
PictureOutcome FloodFillPicture(const PictureView& view, int x, int y, const PaintSettings& s,
                                const PictureMakers& makers, Picture* out);

// The pixel at the point: false outside the picture.
bool PictureColourAt(const PictureView& view, int x, int y, ColorRef* rgb, bool* transparent);

// Puts the upper picture on the lower one, hot spot on hot spot; the result has the
// lower one's size and hot spot. Putting transparently (with an upper mask) keeps the
// lower pixels where the upper picture is transparent: they are ANDed with the upper mask
// and the upper picture XORed over them; otherwise the upper pixels and mask are copied
// over. kUnchanged when the pictures do not meet.
PictureOutcome PutPicture(const PictureView& lower, const PictureView& upper, const PaintSettings& s,
                          const PictureMakers& makers, Picture* out);
// The same on a canvas grown to hold both pictures (at most 255 x 255), the new parts
// background; the lower picture and its hot spot move right and down as far as the
// upper one reaches left and up of it.
bool PutPictureEnlarging(const PictureView& lower, const PictureView& upper, const PaintSettings& s,
                         const PictureMakers& makers, Picture* out);

// The text in the font, in the drawing colour on the background, trimmed to its content;
// hot spot (0, 0). Its box is the text's extent and an eighth more of its height, each
// side at most 300. kEmpty when the box is empty or the two colours are one.
PictureOutcome TextPicture(const ByteString& text, const RasterFont& font, const PaintSettings& s,
                           const PictureMakers& makers, Picture* out);

}  // namespace tav
