#pragma once
// The handlers of the command table's rows (commands/command_rows.inc), by the file that
// holds them. Each runs on its context's session and window; the table has already taken
// the tool back to the pen where the row says so.

#include "imageeditor/commands/command_context.h"

namespace tav::paint::commands {

// file_commands.cpp: the File pop-up, and pasting a picture file.
void NewImage(CommandContext& c);
void Open(CommandContext& c);
void OpenOther(CommandContext& c);
void Save(CommandContext& c);
void SaveAs(CommandContext& c);
void PhaseList(CommandContext& c);
void Animation(CommandContext& c);
void DesktopIcon(CommandContext& c);
void PasteBmp(CommandContext& c);

// edit_commands.cpp: the Edit and Change pop-ups and the tool bar's changes; the text
// tool and the photo tool, whose pictures are pasted as a selection.
void Undo(CommandContext& c);
void Cut(CommandContext& c);
void Copy(CommandContext& c);
void Paste(CommandContext& c);
void Delete(CommandContext& c);
void RotateLeft(CommandContext& c);
void RotateRight(CommandContext& c);
void TurnByAngle(CommandContext& c);
void FlipUpsideDown(CommandContext& c);
void Mirror(CommandContext& c);
void Shear(CommandContext& c);
void Stretch(CommandContext& c);
void Crop(CommandContext& c);
void RaisedButton(CommandContext& c);
void SunkenButton(CommandContext& c);
void TextTool(CommandContext& c);
void ScreenCapture(CommandContext& c);

// colour_commands.cpp: the tools, the pen widths and the colours.
void ChooseTool(CommandContext& c);
void ChoosePenWidth(CommandContext& c);
void ChooseLeftColour(CommandContext& c);
void ChooseRightColour(CommandContext& c);
void SwapSlots(CommandContext& c);
void FillWithLeft(CommandContext& c);
void FillWithRight(CommandContext& c);
void ColourPageUp(CommandContext& c);
void ColourPageDown(CommandContext& c);
void ReplaceColour(CommandContext& c);
// A click on a slot, which does nothing.
void Nothing(CommandContext& c);

// phase_commands.cpp: the Phase pop-up and the main bar's phase buttons.
void RevertPhase(CommandContext& c);
void PreviousPhase(CommandContext& c);
void NextPhase(CommandContext& c);
void InsertPhaseBefore(CommandContext& c);
void InsertPhaseAfter(CommandContext& c);
void DeletePhase(CommandContext& c);

// window_commands.cpp: the Settings and Help pop-ups, the window's own and its close.
void Options(CommandContext& c);
void ImageSize(CommandContext& c);
void HotSpot(CommandContext& c);
void HotSpotTool(CommandContext& c);
void Zoom(CommandContext& c);
void HelpContents(CommandContext& c);
void HelpSearch(CommandContext& c);
void HelpOnHelp(CommandContext& c);
void HelpNow(CommandContext& c);
void About(CommandContext& c);
void DisplayInfo(CommandContext& c);
void PaletteWindow(CommandContext& c);
void SaveAndReturn(CommandContext& c);
void Exit(CommandContext& c);

}  // namespace tav::paint::commands
