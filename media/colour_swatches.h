#pragma once
// The drawing of the colour lists of the colour choosers: each item a square of one of
// the 16 base colours on the window colour, the chosen one framed in black.

#include <QColor>
#include <QRect>

class QPainter;

namespace tav {

// Base colour 0 to 15 (taken modulo 16).
QColor BaseQColour(int index);
// The one-pixel black frame along the item's edges.
void DrawSelectionFrame(QPainter& painter, const QRect& item);
// Item `index` of a 16-colour list: the window colour, a square inset by 3 pixels in base
// colour `index`, the frame when selected.
void DrawColourItem(QPainter& painter, const QRect& item, int index, bool selected);

}  // namespace tav
