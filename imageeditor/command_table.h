#pragma once
// The editing commands of the main window: choosing tools and pen widths, the clipboard
// edits of the selection, and the transforms, which work on the selection while the
// selection tool is current and on the whole phase otherwise. The window's own commands
// (files, phases, options, undo) stay with the window; it hands every other number here.
//
// A command that needs a selection, given with the selection tool and nothing selected,
// shows P24 and does nothing else.

namespace tav::paint {

class PaintWindow;
class ImageDocument;

// Carries out the command; false for a number that is not an editing command.
bool RunEditCommand(PaintWindow& window, int command);
// Whether the command starts by going back to the pen (a selection is committed first).
bool StartsWithPenTool(int command);
// Commits a selection and makes the pen the tool.
void ResetToPenTool(ImageDocument& doc);

}  // namespace tav::paint
