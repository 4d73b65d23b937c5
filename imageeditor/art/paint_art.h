#pragma once
// The editor's own pictures, drawn by the program: its icon (a turtle with a pencil), the
// larger picture of its about box, and the faces of the about box's two picture buttons.
// Hard edges only, no smoothing, so they stay clear at 96 dpi.

#include <QImage>

namespace tav::paint {

// The icon at `side` pixels (32 for the window's icon).
QImage EditorIcon(int side);
// The about box's picture ("LOGOA").
QImage AboutPicture();
// The face of about button `which` (1 or 2), pressed or not.
QImage InfoButtonFace(int which, bool pressed);

}  // namespace tav::paint
