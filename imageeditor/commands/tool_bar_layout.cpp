/*
 * Lays out the editor's tool bars: which command, picture and place each button, field and colour
 * cell gets. The calls run from left to right, and their order matters: an item with y 0 follows
 * the one before it after a gap of x pixels, while an item with its own y starts at that place in
 * the bar. MakeToolBars creates five bars and fills four of them; the colour cells are laid out by
 * LayoutColorCells, whose arrangement depends on the palette setting.
 */
#include "imageeditor/commands/tool_bar_layout.h"

#include "imageeditor/commands/paint_commands.h"

namespace tav::paint {

void FillMainBar(ToolBar& b, bool linked) {
  b.PlaceToolbar(0, 0, 631, 28);
  b.AddPushButton(kPaintHelpContents, 0, 3, 3, "help");
  b.AddPushButton(kPaintSaveAs, 0, 5, 0, "save");
  b.AddPushButton(kPaintOpen, 0, 0, 0, "open");
  b.AddToggle(kPaintSelectionTool, 0, 10, 0, "rect1", "rect2");
  b.AddPushButton(kPaintCut, 0, 5, 0, "cut");
  b.AddPushButton(kPaintCopy, 0, 0, 0, "copy");
  b.AddPushButton(kPaintPaste, 0, 0, 0, "paste");
  b.AddPushButton(kPaintUndo, 0, 5, 0, "undo");
  // The two number fields come first, with a start of their own at 382; the buttons then start
  // again at 353. The gaps of 37 and 40 before the next two buttons step over the 25 pixel wide
  // fields, so moving a field means adjusting those gaps as well.
  b.AddField(kFieldPhase, kPaintPhaseAsStored, 382, 6, 25, 14, true);
  b.AddField(kFieldPhaseCount, -1, 34, 0, 25, 14, true);
  b.AddPushButton(kPaintPreviousPhase, 0, 353, 3, "left");
  b.AddPushButton(kPaintNextPhase, 0, 37, 0, "right");
  b.AddPushButton(kPaintPhaseList, 0, 40, 0, "cont");
  b.AddPushButton(kPaintInsertPhaseBefore, 0, 5, 0, "insb");
  b.AddPushButton(kPaintInsertPhaseAfter, 0, 0, 0, "insa");
  b.AddPushButton(kPaintDeletePhase, 0, 10, 0, "delete");
  // Our pictures are 22 pixels wide: after a gap of 15 the return button would run 5
  // pixels past the bar's right edge, so the gap is what the bar has room for.
  if (linked) b.AddPushButton(kPaintSaveAndReturn, 0, 8, 0, "quit");
}

namespace {

void FillToolBar(ToolBar& b) {
  b.PlaceToolbar(350, 31, 281, 57);
  b.AddToggle(kPaintPenTool, 0, 3, 3, "pen1", "pen2");
  b.AddToggle(kPaintFillTool, 0, 0, 0, "fill1", "fill2");
  b.AddPushButton(kPaintTextTool, 0, 5, 0, "text");
  b.AddToggle(kPaintLineTool, 0, 5, 0, "line1", "line2");
  b.AddToggle(kPaintRectangleTool, 0, 0, 0, "square1", "square2");
  b.AddToggle(kPaintFilledRectangleTool, 0, 0, 0, "fsquare1", "fsquare2");
  b.AddToggle(kPaintEllipseTool, 0, 0, 0, "ellipse1", "ellipse2");
  b.AddToggle(kPaintFilledEllipseTool, 0, 0, 0, "fellipse1", "fellipse2");
  b.AddPushButton(kPaintAnimation, 0, 10, 0, "anim");
  b.AddPushButton(kPaintScreenCapture, 0, 0, 0, "photo");
  // The y of 30 starts the second row of buttons; the ones after it follow on that row.
  b.AddPushButton(kPaintStretch, 0, 3, 30, "stretch");
  b.AddPushButton(kPaintCrop, 0, 0, 0, "minsize");
  b.AddPushButton(kPaintFlipUpsideDown, 0, 5, 0, "flipv");
  b.AddPushButton(kPaintMirror, 0, 0, 0, "fliph");
  b.AddPushButton(kPaintRotateLeft, 0, 5, 0, "rotl");
  // The second number is the command of a right click, here the turn by a free angle.
  b.AddPushButton(kPaintRotateRight, kPaintTurnByAngle, 0, 0, "rotr");
  b.AddPushButton(kPaintTurnByAngle, 0, 0, 0, "rot");
  b.AddPushButton(kPaintShear, 0, 0, 0, "sink");
  b.AddPushButton(kPaintRaisedButton, 0, 10, 0, "buttonu");
  b.AddPushButton(kPaintSunkenButton, 0, 0, 0, "buttond");
}

void FillSlotBar(ToolBar& b) {
  b.PlaceToolbar(350, 362, 281, 50);
  b.AddColorCell(kPaintLeftSlot, 0, kPaintFillWithLeft, 7, 15, 31, 18);
  b.AddPushButton(kPaintReplaceColour, kPaintSwapSlots, 3, 0, "change");
  b.AddColorCell(kPaintRightSlot, -1, kPaintFillWithRight, 3, 0, 31, 18);
  b.AddPushButton(kPaintPaletteWindow, 0, 7, 0, "palette");
  static const char* const kPictures[5][2] = {{"pixel1", "pixel1p"}, {"pixel2", "pixel2p"}, {"pixel3", "pixel3p"},
                                              {"pixel4", "pixel4p"}, {"pixel5", "pixel5p"}};
  // The commands are counted up from kPaintPenWidth1, so the five width commands must keep
  // consecutive numbers. The gap of 7 stands only before the first toggle.
  for (int i = 0; i < 5; ++i) {
    b.AddToggle(kPaintPenWidth1 + i, 0, i == 0 ? 7 : 0, 0, kPictures[i][0], kPictures[i][1]);
  }
}

// The status fields are as tall as the letters of the field font need: in Liberation Sans
// at 11 pixels the caron over a capital takes the 11th row above the baseline and the
// ogonek under a small letter the 2nd below it, 14 rows in all. That is as much as the
// bar's 21 pixels hold below the fields' top at 3, with their sunken edges.
constexpr int kStatusFieldHeight = 14;

// Gaps and field widths add up to 3 + 290 + 5 + 70 + 5 + 70 + 5 + 90 + 5 + 73 = 616 of the bar's
// 631 pixels, so there is little room to widen a field.
void FillStatusBar(ToolBar& b) {
  b.PlaceToolbar(0, 413, 631, 21);
  b.AddField(kFieldHint, 0, 3, 3, 290, kStatusFieldHeight, false);
  b.AddField(kFieldImageSize, 0, 5, 0, 70, kStatusFieldHeight, false);
  b.AddField(kFieldShapeSize, -1, 5, 0, 70, kStatusFieldHeight, false);
  b.AddField(kFieldPosition, -1, 5, 0, 90, kStatusFieldHeight, false);
  b.AddField(kFieldHotSpot, kPaintHotSpotTool, 5, 0, 73, kStatusFieldHeight, false);
}

}  // namespace

PaintBars MakeToolBars(QWidget* parent, bool linked) {
  PaintBars bars{new ToolBar(parent), new ToolBar(parent), new ToolBar(parent), new ToolBar(parent),
                 new ToolBar(parent)};
  FillMainBar(*bars.main, linked);
  FillToolBar(*bars.tools);
  FillSlotBar(*bars.colourSlots);
  FillStatusBar(*bars.status);
  // The toggles must exist before they can be pressed, so this follows the filling: the pen and
  // width 1 are shown as chosen at the start.
  bars.tools->PressInGroup(kPaintPenTool);
  bars.colourSlots->PressInGroup(kPaintPenWidth1);
  return bars;
}

// Places the colour cells below `bottom`. The plain form has two rows in a bar 371 - 321 = 50
// pixels high; the extended one has smaller cells and four rows in 371 - 296 = 75.
void LayoutColorCells(ToolBar& b, bool extended, int bottom) {
  const int zoomHeight = extended ? 296 : 321;
  b.PlaceToolbar(3, bottom + 3, 329, 371 - zoomHeight);
  const int w = extended ? 20 : 26, h = extended ? 13 : 18, wide = extended ? 26 : 31;
  const int first = extended ? 2 : 3;
  // Adds eight cells with values counting up from `from`, then a wider cell of value `extra`; 0
  // means no such cell. The values -1 and -2 are the two transparent colours.
  auto row = [&](int y, int from, int extra) {
    b.AddColorCell(kPaintColourCellLeft, from, kPaintColourCellRight, 3, y, w, h);
    for (int c = from + 1; c < from + 8; ++c) {
      b.AddColorCell(kPaintColourCellLeft, c, kPaintColourCellRight, 2, 0, w, h);
    }
    if (extra != 0) b.AddColorCell(kPaintColourCellLeft, extra, kPaintColourCellRight, 7, 0, wide, h);
  };
  row(first, 0, -1);
  row(first + h + 5, 8, -2);
  // The first two extended rows start at 2 and 2 + 13 + 5 = 20; 38 and 56 go on in the same step
  // of 18. Cells 16 to 31 are palette colours, with the paging buttons at the ends of their rows.
  if (extended) {
    row(38, 16, 0);
    b.AddPushButton(kPaintColourPageUp, 0, 7, 0, "palup");
    row(56, 24, 0);
    b.AddPushButton(kPaintColourPageDown, 0, 7, 0, "paldn");
  }
}

}  // namespace tav::paint
