/*
 * Lays out the paint window's bars from fixed item numbers, offsets and picture names.
 * MakeToolBars creates five bars, fills four of them and presses the starting toggle in two;
 * LayoutColorCells fills the bar its caller passes. A filler places its bar first and then adds
 * the items in order. Most x values are gaps from the item before, so adding, removing or
 * reordering a call shifts the items that follow.
 */
#include "imageeditor/tool_bar_layout.h"

namespace tav::paint {

void FillMainBar(ToolBar& b, bool linked) {
  b.PlaceToolbar(0, 0, 631, 28);
  b.AddPushButton(401, 0, 3, 3, "help");
  b.AddPushButton(204, 0, 5, 0, "save");
  b.AddPushButton(202, 0, 0, 0, "open");
  b.AddToggle(464, 0, 10, 0, "rect1", "rect2");
  b.AddPushButton(231, 0, 5, 0, "cut");
  b.AddPushButton(232, 0, 0, 0, "copy");
  b.AddPushButton(233, 0, 0, 0, "paste");
  b.AddPushButton(230, 0, 5, 0, "undo");
  b.AddField(450, 455, 382, 6, 25, 14, true);
  b.AddField(451, -1, 34, 0, 25, 14, true);
  b.AddPushButton(452, 0, 353, 3, "left");
  b.AddPushButton(453, 0, 37, 0, "right");
  b.AddPushButton(205, 0, 40, 0, "cont");
  b.AddPushButton(212, 0, 5, 0, "insb");
  b.AddPushButton(213, 0, 0, 0, "insa");
  b.AddPushButton(214, 0, 10, 0, "delete");
  // Added last, so that the other items keep their places when it is left out.
  if (linked) b.AddPushButton(301, 0, 15, 0, "quit");
}

namespace {

void FillToolBar(ToolBar& b) {
  // 350 + 281 gives 631, the width of the main and status bars, so the right edges line up;
  // FillSlotBar uses the same two values.
  b.PlaceToolbar(350, 31, 281, 57);
  b.AddToggle(462, 0, 3, 3, "pen1", "pen2");
  b.AddToggle(463, 0, 0, 0, "fill1", "fill2");
  b.AddPushButton(246, 0, 5, 0, "text");
  b.AddToggle(465, 0, 5, 0, "line1", "line2");
  b.AddToggle(466, 0, 0, 0, "square1", "square2");
  b.AddToggle(467, 0, 0, 0, "fsquare1", "fsquare2");
  b.AddToggle(468, 0, 0, 0, "ellipse1", "ellipse2");
  b.AddToggle(469, 0, 0, 0, "fellipse1", "fellipse2");
  b.AddPushButton(208, 0, 10, 0, "anim");
  b.AddPushButton(480, 0, 0, 0, "photo");
  // The y of 30 opens the second row; the items after it pass 0 and stay on that row.
  b.AddPushButton(241, 0, 3, 30, "stretch");
  b.AddPushButton(227, 0, 0, 0, "minsize");
  b.AddPushButton(244, 0, 5, 0, "flipv");
  b.AddPushButton(245, 0, 0, 0, "fliph");
  b.AddPushButton(242, 0, 5, 0, "rotl");
  b.AddPushButton(243, 249, 0, 0, "rotr");
  b.AddPushButton(249, 0, 0, 0, "rot");
  b.AddPushButton(250, 0, 0, 0, "sink");
  b.AddPushButton(247, 0, 10, 0, "buttonu");
  b.AddPushButton(248, 0, 0, 0, "buttond");
}

void FillSlotBar(ToolBar& b) {
  b.PlaceToolbar(350, 362, 281, 50);
  b.AddColorCell(103, 0, 106, 7, 15, 31, 18);
  b.AddPushButton(460, 105, 3, 0, "change");
  b.AddColorCell(104, -1, 107, 3, 0, 31, 18);
  b.AddPushButton(303, 0, 7, 0, "palette");
  static const char* const kPictures[5][2] = {{"pixel1", "pixel1p"}, {"pixel2", "pixel2p"}, {"pixel3", "pixel3p"},
                                              {"pixel4", "pixel4p"}, {"pixel5", "pixel5p"}};
  for (int i = 0; i < 5; ++i) b.AddToggle(471 + i, 0, i == 0 ? 7 : 0, 0, kPictures[i][0], kPictures[i][1]);
}

void FillStatusBar(ToolBar& b) {
  b.PlaceToolbar(0, 413, 631, 21);
  b.AddField(300, 0, 3, 3, 290, 12, false);
  b.AddField(224, 0, 5, 0, 70, 12, false);
  b.AddField(441, -1, 5, 0, 70, 12, false);
  b.AddField(454, -1, 5, 0, 90, 12, false);
  b.AddField(225, 226, 5, 0, 73, 12, false);
}

}  // namespace

PaintBars MakeToolBars(QWidget* parent, bool linked) {
  PaintBars bars{new ToolBar(parent), new ToolBar(parent), new ToolBar(parent), new ToolBar(parent),
                 new ToolBar(parent)};
  FillMainBar(*bars.main, linked);
  FillToolBar(*bars.tools);
  FillSlotBar(*bars.colourSlots);
  FillStatusBar(*bars.status);
  // The toggles 462 and 471 are added by the fill functions, so pressing them has to wait until
  // those have run.
  bars.tools->PressInGroup(462);
  bars.colourSlots->PressInGroup(471);
  return bars;
}

void LayoutColorCells(ToolBar& b, bool extended, int bottom) {
  const int zoomHeight = extended ? 296 : 321;
  // The bar gets what zoomHeight leaves of 371: 75 when extended, otherwise 50.
  b.PlaceToolbar(3, bottom + 3, 329, 371 - zoomHeight);
  const int w = extended ? 20 : 26, h = extended ? 13 : 18, wide = extended ? 26 : 31;
  const int first = extended ? 2 : 3;
  // Adds eight cells numbered upwards from `from` and, unless `extra` is 0, a wider cell with that
  // number. Only the first cell passes y; the others pass 0 and stay on its row.
  auto row = [&](int y, int from, int extra) {
    b.AddColorCell(101, from, 102, 3, y, w, h);
    for (int c = from + 1; c < from + 8; ++c) b.AddColorCell(101, c, 102, 2, 0, w, h);
    if (extra != 0) b.AddColorCell(101, extra, 102, 7, 0, wide, h);
  };
  row(first, 0, -1);
  row(first + h + 5, 8, -2);
  if (extended) {
    // Rows lie 18 apart here: 2, then 2 + 13 + 5 = 20, then 38 and 56. The two added rows raise
    // the cells numbered from 0 up from 16 to 32.
    row(38, 16, 0);
    b.AddPushButton(108, 0, 7, 0, "palup");
    row(56, 24, 0);
    b.AddPushButton(109, 0, 7, 0, "paldn");
  }
}

}  // namespace tav::paint
