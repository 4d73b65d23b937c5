#pragma once
// The mouse in the graphics window, apart from the turtle boxes (graphics/box_mouse.h):
//   - presses, moves and releases of the left button are queued for `readkey` and `key?`
//     (core/names/click_input.h) while the button went down over the window: at most two
//     events, the older first, merged so that a program that reads late still sees a
//     whole click;
//   - Shift with the right button drags the turtle under the pointer; it moves with its
//     pen lifted and, when dropped, draws one line from where it started with its pen;
//   - Ctrl with the right button pans the drawing area, the view following the pointer;
//   - the right button alone opens the popup menu (graphics/graph_popup_menu.h) for the
//     turtle under the pointer, the pressed turtle, whose pen its commands switch or
//     which they let the user move: after "move", the next press of either button picks
//     the turtle to drag (a press on empty paper gives up).
// Every mouse message notes the pointer's area point and the buttons held, which `mouse`,
// `touched` and `mousestate` read.
//
// Capture is our own flag: Qt keeps sending a widget the moves of a button pressed on it
// (its implicit grab), and the flag says which of them belong to a press of ours. No
// global grab is ever taken.
//
// The dragged turtle is kept by name, so that a collection that moves or frees it while
// the button is down loses nothing.

#include <cstdint>

#include "graphics/graph_mouse_state.h"
#include "platform/byte_string.h"
#include "platform/message_queue.h"

namespace tav {

class LogoGraphWindow;

// Notes the point and buttons of every mouse message, then handles the message unless it
// is a box's; answers whether it was a mouse message.
bool HandleGraphMouse(LogoGraphWindow* window, const platform::Message& message);

// The reader's view of the window (turtle coordinates of area points, forgetting the
// press); installed with the window, taken away when it goes.
void InstallGraphMouse(LogoGraphWindow* window);
void RemoveGraphMouse();

// The popup menu's turtle commands, which the main window hands back: the pressed
// turtle's pen between up and down, and picking the turtle to move with the next press.
// Its first item opens the turtle-making chooser at the menu's point
// (core/services/turtle_chooser_services.h).
void SwitchPressedTurtlePen();
void BeginMoveTurtle(LogoGraphWindow* window);

}  // namespace tav
