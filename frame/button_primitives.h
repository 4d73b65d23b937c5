#pragma once
// The user buttons as Logo programs reach them: `setbuttons`, `buttons`, `showbuttons`,
// `hidebuttons`, `setbuttonssize` and `buttonssize` (core/services/desk_window_services.h),
// and the main window's F10, which shows or hides the window. Without a buttons window
// (before the main window is made) they act as the service's stand-in does.
//
// `setbuttons` with one list sets buttons 1 to n from its n items and puts the rest back
// to their defaults; with a number and a list it sets that button alone; with no input
// it puts them all back. An error stops it at the failing item: the buttons before keep
// what they got.

namespace tav {

void InstallButtonsWindow();

// The primitives, with their inputs on the operand stack (taken).
void SetButtonsPrimitive(int inputs);
class Value;
Value ButtonsListPrimitive(int inputs);

}  // namespace tav
