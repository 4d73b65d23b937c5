#pragma once
// The steps of the File commands that the window's close decision and start take too.

#include "imageeditor/commands/command_table.h"

namespace tav::paint {

// The image into its file by the file's kind (through the save dialog when it has no
// name): true when it was written whole. A picture or icon file keeps one phase, so an
// image of several stays changed; a program or library is never written: the image goes
// into an .lgw file beside it.
bool SaveCurrentFile(CommandContext& c);

// Before a changed image goes: the question (its caption P `caption`, its text
// kMessageSaveChanges); Yes saves, No drops the changes, Cancel keeps the image. True
// when it may go: a save that did not complete keeps it.
bool AskToKeepChanges(CommandContext& c, int caption);

// After the phase list was accepted: its phases become the image (one blank phase when
// every phase was deleted) and the current phase the chosen one.
void TakePhaseListChoice(ImageDocument& doc);

}  // namespace tav::paint
