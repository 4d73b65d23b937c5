#pragma once
// The cursor of a variable dragged out of the memory window: an arrow with the first four
// characters of the variable's name beside it, so the user sees what will land where the
// button is let go.

#include <QCursor>

#include "platform/byte_string.h"

namespace tav {

QCursor MakeDragCursor(const ByteString& name);

}  // namespace tav
