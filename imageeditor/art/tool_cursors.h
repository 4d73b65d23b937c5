#pragma once
// The drawing tools' mouse cursors, drawn by the program: a cross for the shapes and the
// selection, a hand over the selection, a pencil, a paint can, the corner of the
// real-size view's frame and a target for the hot spot. Each is black with a white rim,
// so it shows on any colour, and its hot spot is the point that draws.

#include <QCursor>

namespace tav::paint {

enum class ToolCursor { Cross, Hand, Pen, Fill, Corner, HotSpot };

const QCursor& CursorOf(ToolCursor cursor);

}  // namespace tav::paint
