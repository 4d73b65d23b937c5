#pragma once
// The mouse on the turtle boxes of the graphics window: a left press on a slider's knob
// drags it, a press on its track steps the value at once, after 700 ms and then every
// 100 ms while the button stays down (the window's timer 4), and a double click on an
// editable box opens the box editor over it (core/services/editor_services.h). A value
// changed so (a knob moved, an edited text stored) is queued for `readkey` as a box
// event. Every mouse message also notes the pointer's area point for `getbox`.

#include "platform/message_queue.h"

namespace tav {

class LogoGraphWindow;

inline constexpr int kSliderTimer = 4;

// Handles the graphics window's mouse and timer messages that concern boxes, and its
// message that renders boxes whose variables changed; false when the message is left to
// the window's other handling.
bool HandleBoxMouse(LogoGraphWindow* window, const platform::Message& message);
// Forgets a press in progress (the window goes, or the turtles are reset).
void CancelBoxPress(LogoGraphWindow* window);
// Whether a slider's knob or track is held: the right button then does nothing.
bool BoxPressInProgress();

}  // namespace tav
