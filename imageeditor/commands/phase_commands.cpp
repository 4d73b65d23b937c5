// The Phase commands and the main bar's phase buttons: the phase as it was stored, the
// previous and the next phase, a blank phase before or after this one, and deleting it.

#include "imageeditor/commands/command_handlers.h"

namespace tav::paint {
namespace {

// The views show the phase the image now stands on, and its size.
void ShowPhase(CommandContext& c) {
  c.window.RefreshViews(true);
  c.window.ShowImageSize();
}

}  // namespace

namespace commands {

void RevertPhase(CommandContext& c) {
  c.session.document.ReloadPhase();
  ShowPhase(c);
}

void PreviousPhase(CommandContext& c) {
  if (c.session.document.PreviousPhase()) ShowPhase(c);
}

void NextPhase(CommandContext& c) {
  if (c.session.document.NextPhase()) ShowPhase(c);
}

void InsertPhaseBefore(CommandContext& c) {
  c.session.document.InsertPhase(false);
  ShowPhase(c);
}

void InsertPhaseAfter(CommandContext& c) {
  c.session.document.InsertPhase(true);
  ShowPhase(c);
}

void DeletePhase(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  // The only phase goes by a new image, the colours kept.
  if (!doc.DeletePhase()) doc.NewImage(kNewImageSide, kNewImageSide);
  ShowPhase(c);
}

}  // namespace commands
}  // namespace tav::paint
