#pragma once
// The drawing as it was at the start, for `draw` and for the reset of the whole system
// (`erall`, New, opening a project or a demonstration). It stands above the turtle list,
// the mouse and the shapes, since it puts back what each of them keeps.

namespace tav {

// In this order: the main window maximised without its background; every turtle gone
// and a new first turtle "0" told alone (so nothing a program left moving goes on); the
// default drawing-area size; split screen; a white background and a cleared paper with
// the turtle at home; image mode 0; the options showturtle and polygon off; the main
// caption and icon as at the start; the graphics window's mouse cursor 0 and its
// recording of the mouse ended. Allocates.
void ResetGraphics();

// The reset of the whole system: the default turtle's shape is loaded again (a shape set
// while nobody was told goes), then ResetGraphics. Allocates.
void ReloadShapeAndResetGraphics();

}  // namespace tav
