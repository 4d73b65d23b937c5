#pragma once
// An edit field that asks a filter about every typed character: the text the field would
// then hold (the selection replaced by the character) is accepted or refused with a
// beep. Control characters (backspace, Tab, Enter) pass untouched; pasting is not
// filtered. At most 13 characters can be typed.

#include <QChar>
#include <QString>
#include <functional>
#include <optional>

#include "platform/byte_string.h"

class QEvent;
class QObject;

namespace tav {
namespace platform {
class DialogView;
}

using EditFilter = std::function<bool(const ByteString& text)>;

void AttachFilteredEdit(platform::DialogView* view, int id, EditFilter filter);

// A key press in a line edit that types one character (no control character): the
// character and the text the field would then hold, the selection replaced by it.
struct TypedCharacter {
  QChar typed;
  QString text;
};
std::optional<TypedCharacter> CharacterTyped(QObject* watched, QEvent* event);

}  // namespace tav
