#pragma once
// The steps the editing commands share: whether the selection tool is current, the check
// that a command has a selection to work on, a change of the floating selection, and what
// follows a change of the whole phase.

#include "imageeditor/commands/command_table.h"
#include "imageeditor/tools/bitmap_operations.h"

namespace tav::paint {

bool SelectionTool(const PaintSession& session);

// The selection tool with nothing selected: P24, and false (the command does nothing).
bool NeedsSelection(PaintSession& session);

// Crops a picture to the pixels that differ from the background.
void CropPicture(Picture p, const DrawSlot& background);

// The views, the size field and the hot spot's text after the phase changed.
void AfterPhaseChange(CommandContext& c, bool resize);

// The status line's shape size follows the floating selection's.
void ShowSelectionSize(CommandContext& c);

// A change of the floating selection, which takes no undo copy of its own. Turns,
// stretches and crops change the selection's size: the status line says the new one.
template <typename Operation>
void OnSelection(CommandContext& c, Operation operation) {
  PaintSession& s = c.session;
  FloatingSelection& selection = s.tools.Selection();
  selection.Transform(s.document.work, SlotOf(s.colours.right), s.settings.keepTransparent, operation);
  s.tools.SetSelectionCommands(!selection.Empty());
  ShowSelectionSize(c);
  c.window.RefreshViews(false);
}

}  // namespace tav::paint
