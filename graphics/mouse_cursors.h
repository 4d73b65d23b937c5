#pragma once
// The graphics window's mouse cursor, which `setmousecursor` chooses: one of 16 numbered
// cursors (0 the window's own arrow, 1..10 the system's wait, cross, text beam, icon,
// the four sizing arrows and the up arrow, 11..15 the program's empty, second arrow,
// question, help and pen cursors), or cursors made from an image: its first phase, and
// its second, when it has one, while the left button is down. The cursor is taken into
// use at once and whenever the left button goes down or up.

#include <QCursor>
#include <optional>

#include "core/heap/value.h"

namespace tav {

class LogoGraphWindow;

// A number outside 0..15 counts as 0; the number in force changes nothing.
void SetMouseCursorNumber(int number);
// The image's first two phases; false when no cursor could be made of them.
bool SetImageCursor(Value image);
// Shows the normal cursor, or the button-down one, on the window; while a turtle is
// being picked to move, the move cursor.
void ShowMouseCursor(LogoGraphWindow* window, bool leftDown);
// The cursor made of a phase; none when it cannot be made.
std::optional<QCursor> CursorOfPhase(Value phase);
// The number in force; -1 for an image's cursor.
int MouseCursorNumber();

// `setmousecursor`: a number, [] (cursor 0), the empty image (cursor 11), an image or
// the name of an image file.
void SetMouseCursorCommand(Value input);

}  // namespace tav
