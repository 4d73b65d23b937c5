#pragma once
// The palette window: a small floating window that shows all 256 entries of the logical
// palette as a grid of 16 x 16 cells. A click with the left or right button puts a cell's
// colour into that button's slot; Ctrl and a click edits the cell's colour (an empty cell:
// adds one). The menu of the strip below the grid reorganises the extended colours
// (entries 16 and up): remove them all, sort them by brightness or by base colour, load,
// append and save palette files, and mark cells to delete by hand. Removing unused and
// similar colours and taking the system palette need a display with a palette, which
// ours is not: those items stay greyed.
//
// The operations on palettes are here without a window, so they can be checked alone.

#include <bitset>
#include <vector>

#include "imageeditor/document/colour_model.h"
#include "imageeditor/session/paint_session.h"
#include "platform/byte_string.h"

class QWidget;

namespace tav::paint {

// The commands of the palette window's menu (its S texts 83 to 91).
enum PaletteCommand : int {
  kPaletteBaseColours = 800,  // keep only the 16 base colours
  kPaletteDropUnused = 801,
  kPaletteSortByLightness = 802,
  kPaletteSortByBaseColours = 803,
  kPaletteOpen = 804,
  kPaletteSave = 805,
  kPaletteAppend = 806,
  kPaletteMark = 807,
  kPaletteMarkSimilar = 808,
  kPaletteGrabSystem = 810,  // also 804 with Alt and Ctrl held
  // The two buttons shown while colours are being marked.
  kPaletteConfirmMarks = 888,
  kPaletteCancelMarks = 889,
};

using MarkSet = std::bitset<kMaxPaletteEntries>;

// (a' - b')^2, where a value below 8 counts as 0 and any other as 8 less.
int ClippedSquareDiff(int a, int b);
// The sort keys of an extended entry: brightness, or the nearest base colour x 2^18 plus
// brightness.
uint32_t BrightnessKey(const PaletteEntry& e);
uint32_t BaseColourKey(const PaletteEntry& e);
// Sorts entries 16.. by ascending key (nothing with 17 colours or fewer).
void SortExtendedColours(LogicalPalette& palette, bool byBaseColour);
// The extended entries similar to another (squared clipped differences summing below
// `threshold`), taking away first the neighbours of the entry that has the most.
MarkSet SimilarColours(const LogicalPalette& palette, int threshold);
// The palette without the marked entries (base colours are never taken out).
LogicalPalette WithoutMarked(const LogicalPalette& palette, const MarkSet& marks);
// The colours of a palette file taken in: replacing starts from the base colours and
// takes at most 240 new ones; appending starts from the whole palette. Colours the
// palette holds already are skipped. False when nothing was added.
bool TakeFileColours(const LogicalPalette& current, const LogicalPalette& file, bool append, LogicalPalette* out);

// The palette becomes the session's: the slots take their colours from it again and the
// views that show it are drawn again.
void ChangePalette(PaintSession& session, const LogicalPalette& palette);

// Command 303: opens the window on the session's palette, or closes it when open.
void TogglePaletteWindow(QWidget* mainWindow, PaintSession& session);
void ClosePaletteWindow();
bool PaletteWindowOpen();
// Hides or shows the window (when open) while another dialog is open.
void ShowPaletteWindow(bool show);
// The window shows the colour of the cursor's pixel (the editing views).
void ShowColorInPalette(ColorRef colour);
// The window itself, for tests (null when closed).
QWidget* PaletteWindowWidget();
// What the info text shows.
ByteString PaletteInfoText();
// A command of the window's menu (800 ...), as if chosen (with Alt and Ctrl held, or not).
void PaletteWindowCommand(int command, bool altAndCtrl = false);
// A click on cell `cell` with the left or right button (Ctrl: edit).
void ClickPaletteCell(int cell, bool right, bool control);
// Whether the window's menu offers the command for the palette.
bool PaletteMenuItemEnabled(const LogicalPalette& palette, int command);

}  // namespace tav::paint
