/*
 * Holds the checks and follow-up steps shared by the editing commands. A command asks
 * NeedsSelection first, makes its change, then brings the window up to date.
 */
#include "imageeditor/commands/edit_steps.h"

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"

namespace tav::paint {

bool SelectionTool(const PaintSession& session) { return session.tools.Tool() == kToolSelection; }

// With any other tool this is true, since the command then works without a selection.
bool NeedsSelection(PaintSession& session) {
  if (SelectionTool(session) && session.tools.Selection().Empty()) {
    ShowMessage(P(kMessageSelectFirst));
    return false;
  }
  return true;
}

void CropPicture(Picture p, const DrawSlot& background) {
  ContentRect r;
  // When no content is found, the picture keeps its size.
  if (FindContentRect(p, background, &r)) ResizePicture(p, r.left, r.top, r.right, r.bottom, background);
}

void AfterPhaseChange(CommandContext& c, bool resize) {
  c.window.RefreshViews(resize);
  c.window.ShowImageSize();
  c.session.document.ShowHotSpotText();
}

void ShowSelectionSize(CommandContext& c) {
  const FloatingSelection& selection = c.session.tools.Selection();
  // An empty selection is shown as 0 x 0.
  if (selection.Empty()) c.window.ShowShapeSize(0, 0);
  else c.window.ShowShapeSize(selection.Width(), selection.Height());
}

}  // namespace tav::paint
