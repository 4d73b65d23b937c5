#pragma once
// The list of lessons (dialog 101, main-window command 995): every lesson file that
// matches a pattern, listed by its caption (frame/lesson_text.h) in sorted order, the
// first one selected. A double click is OK; OK without a selection only beeps.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// `path` holds the pattern (a folder, "\" and a pattern of names, say "*.txt"); after
// OK (answer 1) it is the chosen file: the pattern's folder, the base name and the
// pattern's extension. 2 when cancelled.
int ChooseLesson(LogoWindow* parent, ByteString* path);

}  // namespace tav
