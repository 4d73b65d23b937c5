#pragma once
// The command numbers of the editor's menus, accelerators and tool-bar buttons, and the
// numbers of the tool bars' fields: one name for each number that the window's Command,
// the bars (tool_bar_layout) and the status line's hints (HintText) share. Some are read
// as ranges: the tools from kPaintFirstTool in the order of the Tool values
// (drawing_tools.h), the pen widths from kPaintPenWidth1, the hints in the order of their
// texts.

namespace tav::paint {

enum PaintCommand : int {
  // The colour cells and slots of the palette bar.
  kPaintColourCellLeft = 101,   // a colour cell clicked with the left button
  kPaintColourCellRight = 102,  // ... with the right button
  kPaintLeftSlot = 103,
  kPaintRightSlot = 104,
  kPaintSwapSlots = 105,
  kPaintFillWithLeft = 106,   // a right click on a slot fills the phase with its colour
  kPaintFillWithRight = 107,
  kPaintColourPageUp = 108,
  kPaintColourPageDown = 109,
  // File.
  kPaintNewImage = 201,
  kPaintOpen = 202,
  kPaintSave = 203,
  kPaintSaveAs = 204,
  kPaintPhaseList = 205,
  kPaintOpenOther = 206,
  kPaintDesktopIcon = 207,
  kPaintAnimation = 208,
  // Phase.
  kPaintRevertPhase = 211,
  kPaintInsertPhaseBefore = 212,
  kPaintInsertPhaseAfter = 213,
  kPaintDeletePhase = 214,
  kPaintFillPhaseWithRight = 215,
  // Settings.
  kPaintOptions = 220,
  kPaintImageSize = 224,
  kPaintHotSpot = 225,
  kPaintHotSpotTool = 226,
  kPaintCrop = 227,
  // Edit.
  kPaintUndo = 230,
  kPaintCut = 231,
  kPaintCopy = 232,
  kPaintPaste = 233,
  kPaintDelete = 234,
  kPaintPasteBmp = 240,
  // Change.
  kPaintStretch = 241,
  kPaintRotateLeft = 242,
  kPaintRotateRight = 243,
  kPaintFlipUpsideDown = 244,
  kPaintMirror = 245,
  kPaintTextTool = 246,
  kPaintRaisedButton = 247,
  kPaintSunkenButton = 248,
  kPaintTurnByAngle = 249,
  kPaintShear = 250,
  // The window's own.
  kPaintAbout = 300,
  kPaintSaveAndReturn = 301,
  kPaintDisplayInfo = 302,  // Ctrl+Shift+F1
  kPaintPaletteWindow = 303,
  kPaintBarOptions = 304,  // the options, from a double click beside the main bar's buttons
  kPaintZoom = 306,
  // Help.
  kPaintHelpContents = 401,
  kPaintHelpSearch = 402,
  kPaintHelpOnHelp = 403,
  kPaintHelpNow = 404,
  // The phase buttons.
  kPaintPreviousPhase = 452,
  kPaintNextPhase = 453,
  kPaintPhaseAsStored = 455,  // a right click on the phase number
  kPaintReplaceColour = 460,
  // The tools, in the order of Tool: pen, fill, selection, line, rectangle, filled
  // rectangle, ellipse, filled ellipse.
  kPaintPenTool = 462,
  kPaintFillTool = 463,
  kPaintSelectionTool = 464,
  kPaintLineTool = 465,
  kPaintRectangleTool = 466,
  kPaintFilledRectangleTool = 467,
  kPaintEllipseTool = 468,
  kPaintFilledEllipseTool = 469,
  kPaintFirstTool = kPaintPenTool,
  kPaintLastTool = kPaintFilledEllipseTool,
  // The pen widths 1 to 5.
  kPaintPenWidth1 = 471,
  kPaintPenWidth5 = 475,
  kPaintScreenCapture = 480,
  // Commands the window handles itself besides those of the menus.
  kCommandExit = 24340,
};

// The fields of the tool bars and the status line.
enum PaintField : int {
  kFieldImageSize = 224,
  kFieldHotSpot = 225,
  kFieldHint = 300,
  kFieldShapeSize = 441,
  kFieldPhase = 450,
  kFieldPhaseCount = 451,
  kFieldPosition = 454,
};

}  // namespace tav::paint
