#pragma once
// Trying two cursors out as the mouse cursor, as the image-file dialog offers for
// `setmousecursor`: the first is the cursor, the second while the left button is held.
// The mouse moves and its left button works as usual; a key, a right or middle button, or
// a press on the button that started the trial ends it, and so does STOP. Other input is
// dropped meanwhile. The cursor in force before comes back at the end.

#include <QCursor>

class QWidget;

namespace tav {

void TryCursors(const QCursor& normal, const QCursor& pressed, QWidget* endButton);

}  // namespace tav
