#pragma once
// An edit field that asks a filter about every typed character: the text the field would
// then hold (the selection replaced by the character) is accepted or refused with a
// beep. Control characters (backspace, Tab, Enter) pass untouched; pasting is not
// filtered. At most 13 characters can be typed.

#include <functional>

#include "platform/byte_string.h"

namespace tav {
namespace platform {
class DialogView;
}

using EditFilter = std::function<bool(const ByteString& text)>;

void AttachFilteredEdit(platform::DialogView* view, int id, EditFilter filter);

}  // namespace tav
