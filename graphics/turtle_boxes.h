#pragma once
// Turtle boxes: a turtle that shows, in place of its shape, the global variable of its
// own name as a picture of text or as a slider (graphics/box_render.h draws it). The
// variable's name record carries the mark kNameShownInBox while a box shows it; every
// change of a marked variable (make, procedure inputs and their end, the debugger, the
// memory window, the box editor, a slider) renders the box again.
//
// The turtles serve the rest of the program through three services installed here: the
// box editor and the memory window's drop (core/services/turtle_box_services.h), the
// refresh of a changed variable (core/services/turtle_selection.h, through
// UpdateVariableBox below) and `printto` of a box variable
// (core/primitives/redirection.h).

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"
#include "platform/window_messages.h"

namespace tav {

class LogoWindow;

// Turns the turtle's box mode on or off; a kind other than 0 also chooses the kind of a
// box (a kind-5 box asked for kind 4 stays 5). `ownBatch`: the change is flushed here.
// Allocates.
void SetTurtleBoxMode(Value turtle, uint8_t kind, bool ownBatch, bool on);
// After the variable of the record changed: its box is rendered again at the next turtle
// primitive or message of the graphics window, whichever comes first; the mark goes when
// no box shows the variable any more. Does not allocate: the interpreter changes
// variables while it holds references that a collection would move.
void RefreshVariableBox(Value record);
// Renders the boxes whose variables changed since the last call. Allocates.
void RenderChangedBoxes();
// The boxes post kRenderBoxesMessage (graphics/graph_window.h) to run RenderChangedBoxes.
// Gives the variable the value as the box editor and sliders do: the memory window
// hears of it at once while the interpreter is idle, and the box is rendered again.
// Allocates.
void SetBoxVariableValue(const ByteString& name, Value value);
// A variable dropped onto the drawing area at the area point: the turtle of its name is
// made (again) there as a box showing it. Errors are cleared. Allocates.
void MakeVariableBox(const ByteString& name, int areaX, int areaY);
// The name record of the variable a double click on the box may edit, or 0. While a
// batch is open the message is sent again after its flush, and the answer is 0.
Value BoxEditTarget(Value turtle, LogoWindow* window, uint32_t code, intptr_t wParam, intptr_t lParam);

// Installs the services above and the box primitives' variables; InitBoxes draws the
// knobs once the Qt application exists.
void InstallTurtleBoxes();

}  // namespace tav
