#include "imageeditor/commands/command_bars.h"

#include <algorithm>
#include <vector>

#include "imageeditor/commands/command_table.h"
#include "imageeditor/views/window_layout.h"

namespace tav::paint {
namespace {

// The fields of the bars, at their places (their top-left corners) on their bars: a field
// of alternative -1 never posts; one of 0 posts its own number, a command's where it has
// one (commands/paint_commands.h); another posts that alternative on a right click.
struct Field {
  int number;
  Bar bar;
  int x, y, width, height;
  bool bold;
  int alternative;
};

// The status fields are as tall as the letters of the field font need: in Liberation Sans
// at 11 pixels the caron over a capital takes the 11th row above the baseline and the
// ogonek under a small letter the 2nd below it, 14 rows in all. That is as much as the
// bar's 21 pixels hold below the fields' top at 3, with their sunken edges.
constexpr int kStatusFieldHeight = 14;

constexpr Field kFields[] = {
    {kFieldPhase, Bar::kMain, 382, 6, 25, 14, true, kPaintPhaseAsStored},
    {kFieldPhaseCount, Bar::kMain, 443, 6, 25, 14, true, -1},
    {kFieldHint, Bar::kStatus, 3, 3, kHintFieldWidth, kStatusFieldHeight, false, 0},
    {kFieldImageSize, Bar::kStatus, 300, 3, 70, kStatusFieldHeight, false, 0},
    {kFieldShapeSize, Bar::kStatus, 377, 3, 70, kStatusFieldHeight, false, -1},
    {kFieldPosition, Bar::kStatus, 454, 3, 90, kStatusFieldHeight, false, -1},
    {kFieldHotSpot, Bar::kStatus, 551, 3, 73, kStatusFieldHeight, false, kPaintHotSpotTool},
};

// The items of the table's rows and the fields that stand on the bar, at their places, in
// rows from the top and from the left in each: where two buttons touch, the one on the
// right draws the column they share, and the left one takes the clicks there.
void FillBar(ToolBar& b, Bar bar, bool linked) {
  struct Item {
    int y, x;
    const CommandRow* row;  // or a field
    const Field* field;
  };
  std::vector<Item> items;
  for (const CommandRow& row : CommandRows())
    if (row.bar.bar == bar && (!row.bar.linkedOnly || linked)) items.push_back({row.bar.y, row.bar.x, &row, nullptr});
  for (const Field& f : kFields)
    if (f.bar == bar) items.push_back({f.y, f.x, nullptr, &f});
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  for (const Item& item : items) {
    if (const Field* f = item.field) {
      b.AddField(f->number, f->alternative, f->x, f->y, f->width, f->height, f->bold);
      continue;
    }
    const int command = item.row->command;
    const BarPlace& place = item.row->bar;
    switch (place.item) {
      case BarItem::kButton: b.AddPushButton(command, place.alternative, place.x, place.y, place.picture); break;
      case BarItem::kToggle:
        b.AddToggle(command, place.alternative, place.x, place.y, place.picture, place.pressed);
        break;
      case BarItem::kSlot:
        b.AddColorCell(command, place.cell, place.alternative, place.x, place.y, place.width, place.height);
        break;
      case BarItem::kNone: break;
    }
  }
}

void Place(ToolBar& b, const QRect& pane) { b.PlaceToolbar(pane.x(), pane.y(), pane.width(), pane.height()); }

}  // namespace

void FillMainBar(ToolBar& b, bool linked) {
  Place(b, kMainBarPane);
  FillBar(b, Bar::kMain, linked);
}

PaintBars MakeToolBars(QWidget* parent, const ColourModel& colours, bool linked) {
  PaintBars bars{new ToolBar(parent, colours), new ToolBar(parent, colours), new ToolBar(parent, colours),
                 new ToolBar(parent, colours), new ToolBar(parent, colours)};
  FillMainBar(*bars.main, linked);
  Place(*bars.tools, kToolBarPane);
  FillBar(*bars.tools, Bar::kTools, linked);
  Place(*bars.colourSlots, kSlotBarPane);
  FillBar(*bars.colourSlots, Bar::kColourSlots, linked);
  Place(*bars.status, kStatusBarPane);
  FillBar(*bars.status, Bar::kStatus, linked);
  bars.tools->PressInGroup(kPaintPenTool);
  bars.colourSlots->PressInGroup(kPaintPenWidth1);
  return bars;
}

void LayoutColorCells(ToolBar& b, bool extended, int bottom) {
  const int zoomHeight = ZoomHeight(extended);
  const QRect pane = ColourCellPane(zoomHeight);
  b.PlaceToolbar(pane.x(), bottom + 3, pane.width(), pane.height());
  const int w = extended ? 20 : 26, h = extended ? 13 : 18, wide = extended ? 26 : 31;
  const int first = extended ? 2 : 3;
  auto row = [&](int y, int from, int extra) {
    b.AddColorCell(kPaintColourCellLeft, from, kPaintColourCellRight, 3, y, w, h);
    for (int c = from + 1; c < from + 8; ++c) {
      b.AddColorCell(kPaintColourCellLeft, c, kPaintColourCellRight, 2, 0, w, h);
    }
    if (extra != 0) b.AddColorCell(kPaintColourCellLeft, extra, kPaintColourCellRight, 7, 0, wide, h);
  };
  row(first, 0, -1);
  row(first + h + 5, 8, -2);
  if (extended) {
    row(38, 16, 0);
    b.AddPushButton(kPaintColourPageUp, 0, 7, 0, "palup");
    row(56, 24, 0);
    b.AddPushButton(kPaintColourPageDown, 0, 7, 0, "paldn");
  }
}

}  // namespace tav::paint
