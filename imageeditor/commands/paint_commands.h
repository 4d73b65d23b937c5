#pragma once
// The names of the editor's command numbers, made from the rows of the command table
// (commands/command_rows.inc), and the numbers of the tool bars' fields.

namespace tav::paint {

enum PaintCommand : int {
#define PAINT_COMMAND(name, number, ...) name = number,
#include "imageeditor/commands/command_rows.inc"
#undef PAINT_COMMAND
};

// The tools' commands, in the order of Tool (tools/drawing_tools.h), and the pen widths'
// commands, width 1 first.
inline constexpr int kToolCommands[] = {kPaintPenTool,       kPaintFillTool,      kPaintSelectionTool,
                                        kPaintLineTool,      kPaintRectangleTool, kPaintFilledRectangleTool,
                                        kPaintEllipseTool,   kPaintFilledEllipseTool};
inline constexpr int kPenWidthCommands[] = {kPaintPenWidth1, kPaintPenWidth2, kPaintPenWidth3, kPaintPenWidth4,
                                            kPaintPenWidth5};

// The fields of the tool bars and the status line. A field whose number is a command's
// posts that command when clicked: the image's size opens the size dialog, the hot spot
// the hot-spot dialog (a right click: its tool), the hint field the About box.
enum PaintField : int {
  kFieldImageSize = kPaintImageSize,
  kFieldHotSpot = kPaintHotSpot,
  kFieldHint = kPaintAbout,
  kFieldShapeSize = 441,
  kFieldPhase = 450,
  kFieldPhaseCount = 451,
  kFieldPosition = 454,
};

}  // namespace tav::paint
