#pragma once
// Painting the editor control: the rows of text in the fixed font, one character cell per
// character from the first visible column, the selection in the system highlight colours,
// and, with highlighting on, the names of primitives in RGB(0,128,128). Words are looked
// up at every paint, so the colouring follows the workspace. Everything outside the text
// (the margins, the strip below the last whole row, the rest of a row after its text,
// rows past the last line) is the window colour.

#include <QImage>
#include <QRect>
#include <vector>

#include "workspace/editor_words.h"

namespace tav {

class EditorModel;

inline constexpr uint32_t kPrimitiveNameColour = 0x008080;

// Draws every row that meets `area` (client pixels) into `image` (device pixels at
// `scale`); answers the client rectangles it drew, which may reach beyond `area`.
std::vector<QRect> PaintEditorArea(QImage& image, int scale, EditorModel& e, const QRect& area,
                                   const PrimitiveNameTest& namesPrimitive);

}  // namespace tav
