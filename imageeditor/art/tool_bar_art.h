#pragma once
// The pictures of the tool bars' buttons, drawn by the program itself: 22 x 20 pixels
// (the palette's page buttons 16 x 13), simple shapes in a few strong colours on
// the bar's grey, so that each reads at 96 dpi; drawn again at the screen's scale for
// high-density screens. A toggle's pressed picture ("pen2", "pixel3p") is its picture
// on white.

#include <QImage>

namespace tav::paint {

inline constexpr int kToolPictureWidth = 22;
inline constexpr int kToolPictureHeight = 20;

// The picture of that name at `scale` screen pixels a pixel (its device pixel ratio);
// an unknown name gives a plain grey picture.
QImage ToolPicture(const char* name, int scale);

}  // namespace tav::paint
